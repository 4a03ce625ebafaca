// A careless client and a changing host, driven by a byte stream: brushes, target lists, tangent
// spaces and RBFs made and deleted; targets added, removed and added again; every field a client may
// write written (counts, modes, radius, falloff, view type, mouse, anchor), per-target arrays and
// triangle meshes replaced by the client's own; the host's meshes moved, grown and shrunk between
// calls; picks, weights, box drags, selections, tool events in every mode, undo, save and load.
// Each ray-cast pick must find what the plain walk over the current data finds, bit for bit.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "brush_pick_oracle.h"
#include "fuzz_support.h"
#include "fuzz_targets.h"
#include "model/mesh.h"
#include "model/scene_file.h"
#include "model/tools.h"

namespace vfuzz {

namespace {

constexpr const char *kKey = "FuzzClient";
constexpr int32_t kDataId = 2;
constexpr int kMeshes = 3;

// What a client owns and must free itself: arrays put into a brush, its own triangle meshes.
struct ClientBlocks {
    std::vector<std::unique_ptr<int32_t[]>> flags;
    std::vector<std::unique_ptr<double[]>> weights;
    std::vector<TriangleMesh *> meshes;
};

class CallStream {
public:
    CallStream(const uint8_t *data, size_t size) : in_(data, size) {
        EnterLinkedModule(host_);
        host_.scene.views.currentView().dolly = 10.0;
        for (int i = 0; i < kMeshes; ++i) meshes_[i] = vhost::AddMesh(host_, "m", Shape(i));
        effect_ = vhost::AddEffect(host_, "effect", {meshes_[0], meshes_[1]});
    }
    ~CallStream() {
        deleteBrush();
        if (list_) fn<vantic_DeleteTargetList_t>("vantic_DeleteTargetList")(list_);
        if (space_) fn<vantic_DeleteTangentSpace_t>("vantic_DeleteTangentSpace")(space_->objectId, 1, space_);
        fn<vantic_DeleteRbf_t>("vantic_DeleteRbf")(rbf_);
        for (TriangleMesh *m : client_.meshes) fn<vantic_FreeMesh_t>("vantic_FreeMesh")(m);
        if (!scene_.empty()) std::filesystem::remove(scene_);
    }

    void run() {
        while (!in_.empty()) step(in_.byte() % 16);
    }

private:
    // Every call goes through the host's registry, as a client's does.
    template <class F>
    F *fn(const char *name) const {
        F *f = host_.function<F>(name);
        if (!f) Broken("a function is not registered");
        return f;
    }

    static vhost::MeshData Shape(int i) {
        switch (i) {
            case 0: return vhost::MakeGrid(5, 4, 4.0, 3.0);
            case 1: return vhost::MakeSphere(1.0, 6, 4);
            default: return vhost::MakeCube(1.5);
        }
    }

    KorrinItem mesh() { return meshes_[in_.byte() % kMeshes]; }
    vhost::Mesh &hostMesh(KorrinItem id) { return *host_.scene.meshes.find(id); }
    // A brush's target id need not name a mesh the host has: count nothing for it.
    int32_t points(KorrinItem id) {
        const vhost::Mesh *m = host_.scene.meshes.find(id);
        return m ? static_cast<int32_t>(m->base.size()) : 0;
    }
    int32_t polygons(KorrinItem id) {
        const vhost::Mesh *m = host_.scene.meshes.find(id);
        return m ? static_cast<int32_t>(m->polygons.size()) : 0;
    }
    // An index that is mostly in range, now and then just past it or negative.
    int32_t index(int32_t count) {
        const uint8_t b = in_.byte();
        if (b == 255) return -1;
        return count > 0 ? b % (count + 1) : b % 3;
    }
    double number() {
        const uint8_t b = in_.byte();
        if (b == 255) return in_.raw<double>();  // any bits, infinities and not-a-number included
        return (static_cast<double>(b) - 100.0) / 16.0;
    }
    // The brush's targets the module added: a client may lower targetCount but never raise it.
    int32_t targets() const { return brush_ ? std::min(brush_->targetCount, added_) : 0; }

    void step(int op) {
        switch (op) {
            case 0: brushRecord(); break;
            case 1: brushTargets(); break;
            case 2: if (brush_) writeFields(); break;
            case 3: if (brush_) replaceArray(); break;
            case 4: editMesh(); break;
            case 5: case 6: if (brush_) pick(); break;
            case 7: if (brush_) { fn<vantic_BrushCalculateWeights_t>("vantic_BrushCalculateWeights")(brush_); fn<vantic_BrushDragBoxSelection_t>("vantic_BrushDragBoxSelection")(brush_); } break;
            case 8: if (brush_) select(); break;
            case 9: case 10: if (brush_) toolEvent(); break;
            case 11: if (brush_) undo(); break;
            case 12: saveAndLoad(); break;
            case 13: targetList(); break;
            case 14: tangentSpace(); break;
            default: rbf(); break;
        }
    }

    void brushRecord() {
        if (brush_ && in_.byte() % 4 == 0) return deleteBrush();
        if (brush_) return;
        action_ = static_cast<KorrinItem>(fn<vantic_CreateBrush_t>("vantic_CreateBrush")(kKey, kDataId));
        brush_ = fn<vantic_FetchBrush_t>("vantic_FetchBrush")(action_, kKey, kDataId);
        added_ = 0;
        if (brush_) brush_->undoLevels = 1 + in_.byte() % 4;
    }

    void deleteBrush() {
        if (!brush_) return;
        fn<vantic_DeleteBrush_t>("vantic_DeleteBrush")(action_, kKey, kDataId);
        brush_ = nullptr;
        added_ = 0;
    }

    void brushTargets() {
        if (!brush_) return;
        const KorrinItem id = mesh();
        auto *find = fn<vantic_BrushFindTargetOrder_t>("vantic_BrushFindTargetOrder");
        const bool was = find(brush_, id) >= 0;
        if (in_.byte() & 1)
            fn<vantic_BrushAddTarget_t>("vantic_BrushAddTarget")(brush_, id);
        else
            fn<vantic_BrushRemoveTarget_t>("vantic_BrushRemoveTarget")(brush_, id);
        // An addition or removal that took place leaves targetCount at the module's own count (a
        // client that lowered it loses the targets past it).
        if ((find(brush_, id) >= 0) != was) added_ = brush_->targetCount;
    }

    void writeFields() {
        switch (in_.byte() % 9) {
            case 0: brush_->targetCount = index(added_); break;
            case 1: brush_->mode = in_.byte() % 10; break;
            case 2: brush_->pickMode = in_.byte() % 3 == 0; break;
            case 3: brush_->weightMode = in_.byte() & 1; break;
            case 4: brush_->radius = std::fabs(number()) * 40.0; break;
            case 5: brush_->falloff = std::clamp(number(), 0.0, 1.0); break;
            case 6: brush_->viewType = in_.byte() % 2 ? 2 : -3; break;
            case 7:
                brush_->mouseX = 160 + in_.byte() * 2 - 40;
                brush_->mouseY = 120 + in_.byte() - 20;
                break;
            default:
                for (double &a : brush_->anchor) a = number() * 40.0;
                break;
        }
    }

    // A client's own per-point array or triangle mesh in place of the module's, for one target.
    void replaceArray() {
        const int32_t t = index(targets() - 1);
        if (t < 0 || t >= targets()) return;
        const KorrinItem id = brush_->targetIds[t];
        // One entry per point of the target, however it grew or shrank since it was added.
        const size_t n = static_cast<size_t>(std::max(points(id), capacity(id)));
        switch (in_.byte() % 3) {
            case 0:
                client_.flags.emplace_back(new int32_t[n]());
                brush_->selection[t] = client_.flags.back().get();
                break;
            case 1:
                client_.weights.emplace_back(new double[n]());
                brush_->weights[t] = client_.weights.back().get();
                break;
            default:
                // The client's own record: of another mesh now and then, so its corners may lie outside.
                client_.meshes.push_back(fn<vantic_TriangulateTarget_t>("vantic_TriangulateTarget")(in_.byte() % 4 ? id : mesh(), 1));
                brush_->targetMeshes[t] = client_.meshes.back();
                break;
        }
    }

    // The most points the module may have made room for: the target's size at any addition.
    int32_t capacity(KorrinItem id) {
        int32_t &most = capacity_[id];
        most = std::max(most, points(id));
        return most;
    }

    void editMesh() {
        const KorrinItem id = mesh();
        for (int i = 0; i < kMeshes; ++i) capacity(meshes_[i]);
        vhost::Mesh &m = hostMesh(id);
        switch (in_.byte() % 4) {
            case 0:
                if (!m.base.empty()) {
                    vhost::Vec3 &p = m.base[static_cast<size_t>(in_.byte()) % m.base.size()];
                    for (double &c : p) c += number() / 4.0;
                }
                break;
            case 1: m.base.push_back({number(), number(), number()}); break;
            case 2:
                // A point removed with the polygons that use it, as a modeller removes it.
                if (!m.base.empty()) {
                    const int32_t last = static_cast<int32_t>(m.base.size()) - 1;
                    m.base.pop_back();
                    std::erase_if(m.polygons, [&](const std::vector<int32_t> &p) {
                        return std::find(p.begin(), p.end(), last) != p.end();
                    });
                }
                break;
            default: {
                const int32_t n = static_cast<int32_t>(m.base.size());
                if (in_.byte() & 1 || n < 3) {
                    if (!m.polygons.empty()) m.polygons.pop_back();
                } else {
                    std::vector<int32_t> corners(3 + in_.byte() % 3);
                    for (int32_t &c : corners) c = in_.byte() % n;
                    m.polygons.push_back(corners);
                }
            }
        }
        m.current = m.base;
        m.rebuild();
    }

    void pick() {
        if (in_.byte() & 1) writeFields();
        if (brush_->pickMode != 0) {
            fn<vantic_BrushRayCast_t>("vantic_BrushRayCast")(brush_);
            return;
        }
        // The plain walk over the targets the module may visit, before the pick writes its fields.
        Brush visible = *brush_;
        visible.targetCount = targets();
        const brushtest::Hit expected = brushtest::OraclePick(visible);
        const brushtest::Hit found = brushtest::Fields(*brush_, fn<vantic_BrushRayCast_t>("vantic_BrushRayCast")(brush_));
        if (!brushtest::SameBits(found, expected)) {
            std::fprintf(stderr, "pick:   %s\noracle: %s\n", brushtest::Describe(found).c_str(),
                         brushtest::Describe(expected).c_str());
            Broken("the pick found another hit than the plain walk");
        }
    }

    void select() {
        const int32_t t = index(targets() - 1);
        const KorrinItem id = t >= 0 && t < targets() ? brush_->targetIds[t] : mesh();
        const int32_t at = index(points(id));
        const int32_t edge[2] = {at, index(points(id))};
        switch (in_.byte() % 8) {
            case 0: fn<vantic_BrushSelectVertex_t>("vantic_BrushSelectVertex")(brush_, id, at); break;
            case 1: fn<vantic_BrushDeselectEdge_t>("vantic_BrushDeselectEdge")(brush_, id, edge); break;
            case 2: fn<vantic_BrushSelectPolygon_t>("vantic_BrushSelectPolygon")(brush_, id, index(polygons(id))); break;
            case 3: fn<vantic_BrushSelectTarget_t>("vantic_BrushSelectTarget")(brush_, id); break;
            case 4: fn<vantic_BrushInverSelection_t>("vantic_BrushInverSelection")(brush_); break;
            case 5: std::free(fn<vantic_BrushGetSelection_t>("vantic_BrushGetSelection")(brush_, id)); break;
            case 6: fn<vantic_BrushDeselectAll_t>("vantic_BrushDeselectAll")(brush_); break;
            default: fn<vantic_BrushUpdateSelection_t>("vantic_BrushUpdateSelection")(brush_); break;
        }
    }

    void toolEvent() {
        const int32_t x = 160 + in_.byte() * 2 - 40, y = 120 + in_.byte() - 20, button = in_.byte() % 3;
        switch (in_.byte() % 3) {
            case 0: vhost::Press(host_, action_, x, y, button); break;
            case 1: vhost::Drag(host_, action_, x, y, button); break;
            default: vhost::Release(host_, action_, x, y, button); break;
        }
    }

    // The host's undo sets the brush's key back a step, or anywhere.
    void undo() {
        auto &keys = host_.scene.channels.objects[brush_->toolObject].keys;
        keys[{0, 15}] = {static_cast<double>(brush_->undoIndex - 1 - in_.byte() % 3), 0.0, 0.0};
        fn<vantic_BrushCheckUndo_t>("vantic_BrushCheckUndo")(brush_);
    }

    void saveAndLoad() {
        if (scene_.empty())
            scene_ = (std::filesystem::temp_directory_path() / ("vantic-fuzz-calls-" + std::to_string(::getpid()))).string();
        std::vector<double> vectors(3 * static_cast<size_t>(in_.byte() % 8));
        for (double &v : vectors) v = number();
        const KorrinHandle save = vhost::BeginSave(host_, scene_);
        fn<vantic_SaveVectorList_t>("vantic_SaveVectorList")("v", vectors.data(), static_cast<int32_t>(vectors.size() / 3), save);
        vhost::EndSave(host_);
        vhost::SaveScene(host_, scene_);
        const KorrinHandle load = vhost::BeginLoad(host_, scene_);
        int32_t count = 0;
        fn<vantic_DeleteVectorList_t>("vantic_DeleteVectorList")(fn<vantic_LoadVectorList_t>("vantic_LoadVectorList")("v", &count, load));
        vhost::EndLoad(host_);
    }

    void targetList() {
        if (!list_) {
            list_ = fn<vantic_CreateTargetList_t>("vantic_CreateTargetList")(effect_, 1, in_.byte() & 1, nullptr, nullptr, nullptr, 8, nullptr);
            return;
        }
        switch (in_.byte() % 4) {
            case 0: fn<vantic_TargetListAddTarget_t>("vantic_TargetListAddTarget")(list_, mesh()); break;
            case 1: fn<vantic_TargetListReplaceTarget_t>("vantic_TargetListReplaceTarget")(list_, mesh(), mesh()); break;
            case 2: host_.scene.meshes.effects[effect_].targets = {mesh()}; fn<vantic_TargetListEffectUpdate_t>("vantic_TargetListEffectUpdate")(list_); break;
            default: fn<vantic_DeleteTargetList_t>("vantic_DeleteTargetList")(list_); list_ = nullptr; break;
        }
    }

    void tangentSpace() {
        if (!space_) {
            space_ = fn<vantic_CreateTangentSpace_t>("vantic_CreateTangentSpace")(mesh(), 1);
            return;
        }
        if (in_.byte() & 1) {
            fn<vantic_TangentSpaceCalculate_t>("vantic_TangentSpaceCalculate")(space_);
            double matrix[16];
            fn<vantic_TangentGetMatrix_t>("vantic_TangentGetMatrix")(space_, index(space_->numPoints), matrix);
        } else {
            fn<vantic_DeleteTangentSpace_t>("vantic_DeleteTangentSpace")(space_->objectId, 1, space_);
            space_ = nullptr;
        }
    }

    void rbf() {
        if (!rbf_) {
            rbf_ = fn<vantic_CreateRbf_t>("vantic_CreateRbf")(in_.byte() % 5);
            return;
        }
        fn<vantic_RbfSetDist_t>("vantic_RbfSetDist")(rbf_, index(rbf_->nodeCount), index(rbf_->nodeCount), number());
        if (in_.byte() & 1) fn<vantic_RbfSolve_t>("vantic_RbfSolve")(rbf_);
    }

    Bytes in_;
    vhost::Host host_;
    KorrinItem meshes_[kMeshes] = {};
    KorrinItem effect_ = 0, action_ = 0;
    Brush *brush_ = nullptr;
    int32_t added_ = 0;
    std::map<KorrinItem, int32_t> capacity_;
    ClientBlocks client_;
    TargetList *list_ = nullptr;
    TangentSpace *space_ = nullptr;
    Rbf *rbf_ = nullptr;
    std::string scene_;
};

}  // namespace

int BrushCalls(const uint8_t *data, size_t size) {
    CallStream(data, size).run();
    return 0;
}

}  // namespace vfuzz
