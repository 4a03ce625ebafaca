/*
 * Replays a Session against a host that has the brush module loaded, and times each part. The
 * constructor sets up the view, builds each target mesh and adds it to the host scene, then
 * creates the brush through functions looked up in the module and registers every target with it.
 * replay runs the events in order through runEvent, which drives the host's press, drag, release,
 * undo or save and splits the time between the module and the client. StoreSnapshot and
 * RestoreSnapshot are the brush's undo callbacks: they copy weights and selection into or out of
 * snapshots_ by slot. summary and timingSummary turn the brush state and the timings into report
 * lines.
 */
#include "session_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "model/mesh.h"
#include "model/mesh_files.h"
#include "model/scene_file.h"
#include "model/tools.h"
#include "model/views.h"

namespace sandbox {

namespace {

// The same key and id are passed to create, fetch and delete, so together they name the one brush
// this run owns.
constexpr const char *kBrushKey = "SandboxBrush";
constexpr int32_t kBrushDataId = 1;
// Multiplies degrees into radians: 90 becomes about 1.5708.
constexpr double kDegrees = 3.14159265358979323846 / 180.0;

std::string Vec(const double *v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.4f, %.4f, %.4f)", v[0], v[1], v[2]);
    return text;
}

int32_t PointCount(const vhost::Host &host, KorrinItem mesh) {
    auto &meshes = const_cast<vhost::Host &>(host).scene.meshes;
    const vhost::Mesh *m = meshes.find(mesh);
    // Gives 0 when the id is not in the scene, so callers then copy or scan no points.
    return m ? static_cast<int32_t>(m->base.size()) : 0;
}

vhost::MeshData MakeTarget(const TargetSettings &t, const LoadObserver &observer) {
    vhost::MeshData data;
    try {
        if (!t.meshFile.empty()) {
            vhost::MeshProgress progress;
            // Progress is forwarded together with the file's name, and a final 1.0 is sent once
            // loading returns.
            if (observer) progress = [&](double fraction) { observer(t.meshFile, fraction); };
            data = vhost::LoadMeshFile(t.meshFile, progress);
            if (observer) observer(t.meshFile, 1.0);
        } else if (t.generator == "grid")
            data = vhost::MakeGrid(t.columns, t.rows, t.width, t.height);
        else if (t.generator == "cube")
            data = vhost::MakeCube(t.size);
        else if (t.generator == "sphere")
            data = vhost::MakeSphere(t.radius, t.segments, t.rings);
        else
            data = vhost::MakeTube(t.radius, t.height, t.segments, t.rings);
    } catch (const std::exception &e) {
        throw SessionError(e.what());  // the loader names the file and the line
    }
    // The offset is added after building: offset (0, 1, 0) lifts every point by 1 on y.
    for (auto &p : data.points)
        for (int i = 0; i < 3; ++i) p[i] += t.offset[i];
    return data;
}

}  // namespace

SessionRun::SessionRun(const Session &s, const LoadObserver &observer) : session(s) {
    // The checks run in this order because createBrush registers the meshes that buildTargets
    // adds, and the brush is created last.
    if (loaded.entryResult != 0)
        throw SessionError("the module refused to load (korrinEntry " + std::to_string(loaded.entryResult) + ")");
    buildView();
    buildTargets(observer);
    createBrush();
}

SessionRun::~SessionRun() {
    // The brush is deleted only when createBrush obtained an action for it.
    if (action) loaded.function<vantic_DeleteBrush_t>("vantic_DeleteBrush")(action, kBrushKey, kBrushDataId);
}

void SessionRun::buildView() {
    const ViewSettings &v = session.view;
    vhost::ViewStore &views = loaded.host.scene.views;
    // A view with the script's name is reused; otherwise a copy of the current view is appended
    // under that name, and view points at the new last element.
    vhost::Viewport *view = views.find(v.name);
    if (!view) {
        views.viewports.push_back(views.currentView());
        view = &views.viewports.back();
        view->name = v.name;
    }
    // The type changes only when the script gave one, so a reused view otherwise keeps its own.
    if (v.type) view->type = *v.type;
    view->move = v.move;
    view->rotate = v.rotate;
    view->dolly = v.dolly;
    view->gridSize = v.gridSize;
    view->width = v.pixelSize[0];
    view->height = v.pixelSize[1];
    views.current = v.name;
    // Only a camera view (type 0) gets a camera. The script's angles in degrees are turned into
    // radians for AddCamera.
    if (view->type == 0) {
        const std::array<double, 3> turn{v.cameraRotation[0] * kDegrees, v.cameraRotation[1] * kDegrees,
                                         v.cameraRotation[2] * kDegrees};
        views.activeCamera = vhost::AddCamera(loaded.host, "Camera", v.cameraPosition, turn);
    }
}

void SessionRun::buildTargets(const LoadObserver &observer) {
    for (const TargetSettings &t : session.targets) {
        TargetMesh target;
        target.name = t.name;
        Stopwatch watch;
        const vhost::MeshData data = MakeTarget(t, observer);
        // load covers reading or generating the mesh, and addToScene covers only AddMesh, because
        // the watch restarts between them.
        target.load = watch.elapsed();
        target.points = data.points.size();
        target.polygons = data.polygons.size();
        watch.restart();
        target.id = vhost::AddMesh(loaded.host, t.name, data);
        target.addToScene = watch.elapsed();
        targets.push_back(target);
    }
}

void SessionRun::createBrush() {
    action = loaded.function<vantic_CreateBrush_t>("vantic_CreateBrush")(kBrushKey, kBrushDataId);
    brush = loaded.function<vantic_FetchBrush_t>("vantic_FetchBrush")(action, kBrushKey, kBrushDataId);
    if (!brush) throw SessionError("the module could not make a brush");
    const BrushSettings &b = session.brush;
    brush->mode = b.mode;
    brush->pickMode = b.pickMode;
    brush->weightMode = b.weightMode;
    brush->radius = b.radius;
    brush->falloff = b.falloff;
    brush->undoLevels = b.undoLevels;
    // The callbacks are static; the brush hands undoUserData back to them, and they cast it to
    // this SessionRun.
    brush->undoStore = &SessionRun::StoreSnapshot;
    brush->undoRestore = &SessionRun::RestoreSnapshot;
    brush->undoUserData = reinterpret_cast<uint64_t>(this);
    // There is one snapshot per undo level, and the callbacks ignore any slot outside this range.
    snapshots_.resize(static_cast<size_t>(b.undoLevels));
    auto *add = loaded.function<vantic_BrushAddTarget_t>("vantic_BrushAddTarget");
    for (TargetMesh &t : targets) {
        const Stopwatch watch;
        add(brush, t.id);
        t.addAsTarget = watch.elapsed();
    }
    // The module timer exists only when the host knows the action; without it, only an undo's own
    // stopwatch counts as module time.
    if (const vhost::Action *a = vhost::FindAction(loaded.host, action))
        moduleTimer_ = std::make_unique<ModuleTimer>(loaded.host, a->module);
}

void SessionRun::StoreSnapshot(Brush *brush, uint64_t userData, int32_t slot) {
    auto *run = reinterpret_cast<SessionRun *>(userData);
    if (slot < 0 || static_cast<size_t>(slot) >= run->snapshots_.size()) return;
    const Stopwatch watch;
    Snapshot &s = run->snapshots_[static_cast<size_t>(slot)];
    s.weights.clear();
    s.selection.clear();
    // Copies n values per target, where n is the host mesh's point count: targets of 100 and 8
    // points give vectors of 100 and 8.
    for (int32_t t = 0; t < brush->targetCount; ++t) {
        const int32_t n = PointCount(run->loaded.host, brush->targetIds[t]);
        s.weights.emplace_back(brush->weights[t], brush->weights[t] + n);
        s.selection.emplace_back(brush->selection[t], brush->selection[t] + n);
    }
    // Accumulated so that runEvent can subtract the callbacks' time from the module's time.
    run->clientTime_ += watch.elapsed();
}

void SessionRun::RestoreSnapshot(Brush *brush, uint64_t userData, int32_t slot) {
    auto *run = reinterpret_cast<SessionRun *>(userData);
    if (slot < 0 || static_cast<size_t>(slot) >= run->snapshots_.size()) return;
    const Stopwatch watch;
    const Snapshot &s = run->snapshots_[static_cast<size_t>(slot)];
    // Stops at the smaller of the brush's target count and the stored count. A slot that was never
    // stored holds no vectors, so nothing is copied.
    for (int32_t t = 0; t < brush->targetCount && static_cast<size_t>(t) < s.weights.size(); ++t) {
        std::copy(s.weights[t].begin(), s.weights[t].end(), brush->weights[t]);
        std::copy(s.selection[t].begin(), s.selection[t].end(), brush->selection[t]);
    }
    run->clientTime_ += watch.elapsed();
}

// The host's own undo sets the brush's key back to where it was before the last stroke; the brush
// notices and asks the client to restore that slot.
void SessionRun::undo() {
    auto &keys = loaded.host.scene.channels.objects[brush->toolObject].keys;
    // keyHistory_ holds the brush's undoIndex after each press. Example: [0, 1] pops to [0] and
    // writes 0, [3] pops to empty and writes 2, and an empty history writes -1.
    const double before = keyHistory_.empty() ? 0.0 : keyHistory_.back();
    if (!keyHistory_.empty()) keyHistory_.pop_back();
    keys[{0, 15}] = {keyHistory_.empty() ? before - 1.0 : keyHistory_.back(), 0.0, 0.0};
    loaded.function<vantic_BrushCheckUndo_t>("vantic_BrushCheckUndo")(brush);
}

// Runs one event and times it; what names it for the report.
EventTiming SessionRun::runEvent(size_t index, const std::string &outFolder, std::string &what) {
    const SessionEvent &e = session.events[index];
    // take() discards time gathered before this event, so the module time covers only this event.
    if (moduleTimer_) moduleTimer_->take();
    clientTime_ = {};
    EventTiming timing;
    const Stopwatch watch;
    switch (e.kind) {
    case EventKind::Press:
        vhost::Press(loaded.host, action, e.x, e.y, e.button);
        // Recorded after the press so that undo() can return the key to this value.
        keyHistory_.push_back(static_cast<double>(brush->undoIndex));
        what = "press";
        break;
    case EventKind::Drag:
        vhost::Drag(loaded.host, action, e.x, e.y, e.button);
        what = "drag";
        break;
    case EventKind::Release:
        vhost::Release(loaded.host, action, e.x, e.y, e.button);
        what = "release";
        break;
    case EventKind::Undo: {
        const Stopwatch module;
        undo();
        timing.module = module.elapsed();
        what = "undo";
        break;
    }
    case EventKind::Save:
        // what returns the full saved path, which replay reports.
        what = (std::filesystem::path(outFolder) / e.file).string();
        vhost::SaveScene(loaded.host, what);
        break;
    }
    timing.event = watch.elapsed();
    if (moduleTimer_) timing.module += moduleTimer_->take();
    timing.client = clientTime_;
    // The module's part is its own work: the client's callbacks ran inside it.
    timing.module.wall -= timing.client.wall;
    timing.module.cpu -= timing.client.cpu;
    return timing;
}

void SessionRun::replay(const std::string &outFolder,
                        const std::function<void(size_t, const std::string &)> &report) {
    // timings is sized to the events first, and each entry is filled by its index.
    timings.assign(session.events.size(), {});
    for (size_t i = 0; i < session.events.size(); ++i) {
        const SessionEvent &e = session.events[i];
        std::string what;
        timings[i] = runEvent(i, outFolder, what);
        if (e.kind == EventKind::Undo)
            report(i, "undo: brush slot " + std::to_string(brush->undoIndex) + "; " + summary());
        else if (e.kind == EventKind::Save)
            report(i, "save: " + what);
        else {
            char head[64];
            // snprintf cuts the head to 63 characters if it would be longer.
            std::snprintf(head, sizeof head, "%s (%d, %d) button %d: ", what.c_str(), e.x, e.y, e.button);
            report(i, head + summary());
        }
    }
}

std::string SessionRun::timingSummary() const {
    Elapsed load, scene, asTarget, events, module, client;
    size_t points = 0;
    for (const TargetMesh &t : targets) {
        load += t.load;
        scene += t.addToScene;
        asTarget += t.addAsTarget;
        points += t.points;
    }
    // Ties keep the earlier event, and the report shows it counted from 1.
    size_t slowest = 0;
    for (size_t i = 0; i < timings.size(); ++i) {
        events += timings[i].event;
        module += timings[i].module;
        client += timings[i].client;
        if (timings[i].event.wall > timings[slowest].event.wall) slowest = i;
    }
    std::string line = "timing: " + std::to_string(targets.size()) + " target(s), " + std::to_string(points) +
                       " points: loaded in " + Describe(load) + ", made into host meshes in " + Describe(scene) +
                       ", added as targets in " + Describe(asTarget) + "; " + std::to_string(timings.size()) +
                       " event(s) in " + Describe(events) + ", of which the module " + Describe(module) +
                       " and the client's undo callbacks " + Describe(client);
    if (!timings.empty())
        line += "; slowest event " + std::to_string(slowest + 1) + " (" + Describe(timings[slowest].event) + ")";
    return line;
}

std::string SessionRun::summary() const {
    std::ostringstream out;
    const Brush &b = *brush;
    std::string hitName = "nothing";
    // hitName stays "nothing" unless a target's id matches the hit target.
    for (const TargetMesh &t : targets)
        if (t.id == b.hitTarget) hitName = t.name;
    if (b.hitTarget)
        out << "hit " << hitName << " polygon " << b.hitPolygon << " point " << b.hitPoint << " edge ("
            << b.hitEdge[0] << ", " << b.hitEdge[1] << ") at " << Vec(b.hitPosition);
    else
        out << "hit nothing";
    out << "; anchor " << Vec(b.anchor) << " delta " << Vec(b.delta);
    size_t weighted = 0;
    double low = 0.0, high = 0.0;
    for (int32_t t = 0; t < b.targetCount; ++t) {
        const int32_t n = PointCount(loaded.host, b.targetIds[t]);
        for (int32_t p = 0; p < n; ++p) {
            const double w = b.weights[t][p];
            // Only weights above 0 are counted. The minimum and maximum start from the first such
            // weight, and with none both print as 0.
            if (w <= 0.0) continue;
            low = weighted ? std::min(low, w) : w;
            high = weighted ? std::max(high, w) : w;
            ++weighted;
        }
    }
    char stats[96];
    std::snprintf(stats, sizeof stats, "; weights > 0: %zu (min %.4f, max %.4f)", weighted, low, high);
    out << stats << "; selected:";
    for (int32_t t = 0; t < b.targetCount; ++t) {
        const int32_t n = PointCount(loaded.host, b.targetIds[t]);
        // Names come from targets at the same index t; each count is the number of nonzero
        // selection entries among the mesh's points.
        out << " " << targets[static_cast<size_t>(t)].name << " "
            << std::count_if(b.selection[t], b.selection[t] + n, [](int32_t s) { return s != 0; });
    }
    return out.str();
}

}  // namespace sandbox
