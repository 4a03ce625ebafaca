// The allocation sweep's world: a fresh simulated host with the probed module entered, a small scene
// (a grid and a cube, an effect over both) and one of every record a client holds: a brush on both
// meshes, a target list whose elements own blocks, a tangent space, an RBF. snapshot() writes
// every record's contents and the host state a call may change, so two states compare as texts.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "brush_scene.h"
#include "loading/module_loader.h"
#include "model/host.h"
#include "model/mesh.h"
#include "model/scene_file.h"
#include "model/tools.h"
#include "vanticAPI.h"

namespace sweep {

// One element of the world's target list: a block of the client's own per target, so a lost or
// doubled free callback shows as a leak or a double free.
struct Element {
    uint32_t id;
    int32_t *owned;
};

inline Element *At(void *block, int32_t index) { return static_cast<Element *>(block) + index; }
inline int32_t InitElement(void *block, int32_t index, uint32_t id, void *) {
    At(block, index)->id = id;
    At(block, index)->owned = static_cast<int32_t *>(std::malloc(sizeof(int32_t)));
    return 1;
}
inline int32_t FreeElement(void *block, int32_t index, uint32_t, void *) {
    std::free(At(block, index)->owned);
    At(block, index)->owned = nullptr;
    return 1;
}
inline int32_t CopyElement(void *from, int32_t fromIndex, void *to, int32_t toIndex, void *) {
    *At(to, toIndex) = *At(from, fromIndex);
    return 1;
}

// The client's undo ring: what the hooks were last asked to store and restore.
struct UndoLog {
    std::vector<int32_t> stored, restored;
};
inline void StoreHook(Brush *brush, uint64_t user, int32_t slot) {
    reinterpret_cast<UndoLog *>(user)->stored.push_back(slot);
    (void)brush;
}
inline void RestoreHook(Brush *, uint64_t user, int32_t slot) { reinterpret_cast<UndoLog *>(user)->restored.push_back(slot); }

// Appends values to a text that compares byte for byte; doubles by their bits.
class Text {
public:
    Text &operator<<(const char *label) {
        s_ += label;
        return *this;
    }
    template <class T>
    Text &put(const T *values, int64_t count) {
        if (!values) {
            s_ += " null";
            return *this;
        }
        for (int64_t i = 0; i < count; ++i) put(values[i]);
        return *this;
    }
    template <class T>
    Text &put(const T &value) {
        char word[40];
        if constexpr (std::is_same_v<T, double>) {
            uint64_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            std::snprintf(word, sizeof word, " %llx", static_cast<unsigned long long>(bits));
        } else {
            std::snprintf(word, sizeof word, " %lld", static_cast<long long>(value));
        }
        s_ += word;
        return *this;
    }
    std::string str() const { return s_; }

private:
    std::string s_;
};

class World {
public:
    static constexpr const char *kKey = "SweepClient";
    static constexpr int32_t kDataId = 3;
    static constexpr uint32_t kListData = 5, kSpaceData = 9;

    World() {
        brushtest::UseView(host, brushtest::ViewKind::Perspective);
        module().entry(host);
        grid = vhost::AddMesh(host, "grid", vhost::MakeGrid(6, 6, 4.0, 4.0));
        vhost::MeshData cube = vhost::MakeCube(1.0);
        for (vhost::Vec3 &p : cube.points) p[0] += 1.0;
        cubeId = vhost::AddMesh(host, "cube", cube);
        spare = vhost::AddMesh(host, "spare", vhost::MakeGrid(2, 1, 1.0, 1.0));
        effect = vhost::AddEffect(host, "effect", {grid, cubeId});
        action = static_cast<KorrinItem>(fn<vantic_CreateBrush_t>("vantic_CreateBrush")(kKey, kDataId));
        brush = fn<vantic_FetchBrush_t>("vantic_FetchBrush")(action, kKey, kDataId);
        fn<vantic_BrushAddTarget_t>("vantic_BrushAddTarget")(brush, grid);
        fn<vantic_BrushAddTarget_t>("vantic_BrushAddTarget")(brush, cubeId);
        brush->radius = 80.0;
        brush->falloff = 0.5;
        brush->undoLevels = 3;
        brush->undoStore = &StoreHook;
        brush->undoRestore = &RestoreHook;
        brush->undoUserData = reinterpret_cast<uint64_t>(&undo);
        list = fn<vantic_CreateTargetList_t>("vantic_CreateTargetList")(effect, kListData, 1, &InitElement, &FreeElement,
                                                                         &CopyElement, sizeof(Element), nullptr);
        space = fn<vantic_CreateTangentSpace_t>("vantic_CreateTangentSpace")(grid, kSpaceData);
        rbf = fn<vantic_CreateRbf_t>("vantic_CreateRbf")(4);
        for (int32_t i = 0; i < 4; ++i)
            for (int32_t j = 0; j < 4; ++j)
                fn<vantic_RbfSetDist_t>("vantic_RbfSetDist")(rbf, i, j, i == j ? 2.0 : 0.25 * (i + j + 1));
    }
    ~World() {
        for (auto it = cleanup.rbegin(); it != cleanup.rend(); ++it) (*it)();
        fn<vantic_DeleteRbf_t>("vantic_DeleteRbf")(rbf);
        fn<vantic_DeleteTangentSpace_t>("vantic_DeleteTangentSpace")(grid, kSpaceData, space);
        fn<vantic_DeleteTargetList_t>("vantic_DeleteTargetList")(list);
        fn<vantic_DeleteBrush_t>("vantic_DeleteBrush")(action, kKey, kDataId);
        if (!scenePath.empty()) std::filesystem::remove(scenePath);
    }
    World(const World &) = delete;
    World &operator=(const World &) = delete;

    static vhost::LoadedModule &module() {
        static vhost::LoadedModule probed(false, VANTIC_PROBED_MODULE);
        return probed;
    }

    template <class F>
    F *fn(const char *name) const {
        F *f = host.function<F>(name);
        if (!f) std::abort();
        return f;
    }

    std::vector<std::string> registeredNames() const {
        std::vector<std::string> names;
        for (const vhost::RegisteredFunction &f : host.registry.functions) names.push_back(f.name);
        return names;
    }

    int32_t pointCount(KorrinItem mesh) { return static_cast<int32_t>(host.scene.meshes.find(mesh)->base.size()); }

    // The pixel over a world point of the current view.
    std::pair<int32_t, int32_t> pixel(double x, double y, double z) const {
        const vhost::Vec3 s = brushtest::Project(host, {x, y, z});
        return {static_cast<int32_t>(s[0]), static_cast<int32_t>(s[1])};
    }

    // A scene file path of this process's own, removed with the world.
    const std::string &scene() {
        if (scenePath.empty())
            scenePath = (std::filesystem::temp_directory_path() /
                         ("allocation_sweep_" + std::to_string(::getpid()) + ".scene"))
                            .string();
        return scenePath;
    }

    // The fields a tool event writes, in three groups.
    std::string mouseText() const { return Text().put(brush->mouseX).put(brush->mouseY).put(brush->mouseButton).str(); }
    std::string hitText() const {
        const Brush &b = *brush;
        return Text().put(b.hitTarget).put(b.hitPolygon).put(b.hitTriangle, 3).put(b.hitEdge, 2).put(b.hitPoint)
            .put(b.hitBarycentric, 3).put(b.hitPosition, 3).put(b.hitDistance).str();
    }
    std::string anchorText() const { return Text().put(brush->anchor, 3).put(brush->delta, 3).str(); }

    // With toolFields false, the fields a failed tool event may change are left out: the mouse, the
    // hit, the anchor and delta.
    std::string snapshot(bool toolFields = true) {
        Text t;
        t << "brush";
        if (brush) putBrush(t, toolFields);
        t << "\nlist";
        if (list) {
            t.put(list->numtargets).put(list->objectid).put(list->dataid).put(list->targetid, list->numtargets);
            t << " data";
            for (int32_t i = 0; list->targetdata && i < list->numtargets; ++i)
                t.put(At(list->targetdata, i)->id).put(At(list->targetdata, i)->owned != nullptr);
        }
        t << "\nspace";
        if (space) {
            t.put(space->objectId).put(space->passes).put(space->numPoints);
            for (int32_t i = 0; space->points && i < space->numPoints; ++i) {
                const TangentPoint &p = space->points[i];
                t.put(p.numPolys).put(p.corners, 2 * p.numPolys).put(p.numNeighbours).put(p.neighbours, p.numNeighbours);
                t.put(p.position, 3).put(p.normal, 3).put(p.refTri1, 3).put(p.refTri2, 3);
                t.put(p.refWeights1, 3).put(p.refWeights2, 3).put(p.matrix, 16);
            }
        }
        t << "\nrbf";
        if (rbf) {
            t.put(rbf->nodeCount).put(rbf->weights, rbf->nodeCount);
            if (rbf->matrix) {
                t.put(rbf->matrix->rowCount).put(rbf->matrix->columnCount);
                for (int32_t i = 0; rbf->matrix->rows && i < rbf->matrix->rowCount; ++i)
                    t.put(rbf->matrix->rows[i], rbf->matrix->columnCount);
            }
        }
        t << "\nundo";
        t.put(undo.stored.data(), static_cast<int64_t>(undo.stored.size()));
        t << " /";
        t.put(undo.restored.data(), static_cast<int64_t>(undo.restored.size()));
        t << "\nhost";
        for (KorrinItem mesh : {grid, cubeId, spare}) {
            const vhost::Mesh *m = host.scene.meshes.find(mesh);
            t.put(m->selected.data(), static_cast<int64_t>(m->selected.size()));
            t << ";";
        }
        t.put(host.scene.tools.armatures.size()).put(host.scene.tools.handles.size()).put(host.scene.tools.actions.size());
        t.put(host.data.size());
        t << "\nscene file";
        for (const vhost::SceneBlock &block : host.scene.sceneFile.blocks) {
            t << " [" << block.name.c_str() << "]";
            for (const vhost::SceneValue &v : block.values) {
                t << " " << v.key.c_str() << "=";
                if (v.isText) t << v.text.c_str(); else t.put(v.number);
            }
        }
        t << "\n";
        return t.str();
    }

    vhost::Host host;
    KorrinItem grid = 0, cubeId = 0, spare = 0, effect = 0, action = 0;
    Brush *brush = nullptr;
    TargetList *list = nullptr;
    TangentSpace *space = nullptr;
    Rbf *rbf = nullptr;
    UndoLog undo;
    KorrinHandle stream = 0;                   // a scene file stream open for the call under test
    void *pending = nullptr;                   // a block the call under test releases
    std::string made;                          // what the call under test handed back, as text
    std::vector<std::function<void()>> cleanup;  // releases what the calls under test made

private:
    void putTriangleMesh(Text &t, const TriangleMesh *mesh) const {
        if (!mesh) {
            t << " null";
            return;
        }
        t.put(mesh->polygonCount);
        for (int32_t j = 0; mesh->polygons && j < mesh->polygonCount; ++j)
        {
            const PolygonTriangles &polygon = mesh->polygons[j];
            t.put(polygon.triangleCount).put(polygon.triangles ? polygon.triangles[0].corners : nullptr,
                                             3 * static_cast<int64_t>(polygon.triangleCount));
        }
    }

    void putBrush(Text &t, bool toolFields) {
        const Brush &b = *brush;
        t.put(b.mode).put(b.pickMode).put(b.weightMode).put(b.radius).put(b.falloff).put(b.targetCount);
        if (toolFields) t << mouseText().c_str() << hitText().c_str() << anchorText().c_str();
        t.put(b.undoIndex).put(b.undoLevels).put(b.viewType);
        t.put(b.targetIds, b.targetCount);
        for (int32_t i = 0; b.targetIds && i < b.targetCount; ++i) {
            const int32_t n = pointCount(b.targetIds[i]);
            t << "\n target";
            t.put(b.selection ? b.selection[i] : nullptr, n);
            t.put(b.weights ? b.weights[i] : nullptr, n);
            t.put(b.boxSelection ? b.boxSelection[i] : nullptr, n);
            putTriangleMesh(t, b.targetMeshes ? b.targetMeshes[i] : nullptr);
        }
    }

    std::string scenePath;
};

// A miss: no target, and every hit field but the weights zero.
inline bool HitIsAMiss(const Brush &b) {
    const double zero[3] = {0.0, 0.0, 0.0};
    return b.hitTarget == 0 && b.hitPolygon == 0 && b.hitPoint == 0 && b.hitEdge[0] == 0 && b.hitEdge[1] == 0 &&
           b.hitTriangle[0] == 0 && b.hitTriangle[1] == 0 && b.hitTriangle[2] == 0 && b.hitDistance == 0.0 &&
           std::memcmp(b.hitPosition, zero, sizeof zero) == 0;
}

// Where two snapshots part, with some context.
inline std::string Difference(const std::string &a, const std::string &b) {
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    const size_t from = at > 120 ? at - 120 : 0;
    return "before: ..." + a.substr(from, 240) + "\nafter:  ..." + b.substr(from, 240);
}

}  // namespace sweep
