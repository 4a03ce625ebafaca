// Runs a session as a client plug-in would: the module loaded into a simulated host, a brush made
// through the registry, the events sent through the host's mouse driver.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "loading/plugin_host.h"
#include "module_timer.h"
#include "session.h"
#include "stopwatch.h"
#include "vanticAPI.h"

namespace sandbox {

struct TargetMesh {
    std::string name;
    KorrinItem id = 0;
    size_t points = 0, polygons = 0;
    Elapsed load;         // reading the file, or generating the mesh
    Elapsed addToScene;   // the host making its mesh (point lists, normals)
    Elapsed addAsTarget;  // vantic_BrushAddTarget
};

// How long one event took: the whole of it, the module's part (its callback, or the function the
// sandbox calls), and the client's undo callbacks the module called in that time (not counted in
// the module's part).
struct EventTiming {
    Elapsed event, module, client;
};

// Told, while a target's mesh file is read, how far it has come (0 to 1; 1 when it is read).
using LoadObserver = std::function<void(const std::string &file, double fraction)>;

class SessionRun {
public:
    // Builds the scene and the brush; throws SessionError for a mesh that cannot be made.
    explicit SessionRun(const Session &session, const LoadObserver &observer = {});
    ~SessionRun();
    SessionRun(const SessionRun &) = delete;
    SessionRun &operator=(const SessionRun &) = delete;

    // Replays every event; after each, report(event index, its one-line summary); its timing is in
    // timings[event index] by then.
    void replay(const std::string &outFolder, const std::function<void(size_t, const std::string &)> &report);

    // The one-line summary of the brush as it stands.
    std::string summary() const;
    // One line: what loading and adding the targets took, and the events.
    std::string timingSummary() const;

    vhost::PluginHost loaded;
    const Session &session;
    std::vector<TargetMesh> targets;
    KorrinItem action = 0;
    Brush *brush = nullptr;
    std::vector<EventTiming> timings;

private:
    void buildView();
    void buildTargets(const LoadObserver &observer);
    void createBrush();
    void undo();
    EventTiming runEvent(size_t index, const std::string &outFolder, std::string &what);

    // The client's undo snapshots: per slot, per target, the weights and the selection.
    struct Snapshot {
        std::vector<std::vector<double>> weights;
        std::vector<std::vector<int32_t>> selection;
    };
    static void StoreSnapshot(Brush *brush, uint64_t userData, int32_t slot);
    static void RestoreSnapshot(Brush *brush, uint64_t userData, int32_t slot);
    std::vector<Snapshot> snapshots_;
    std::vector<double> keyHistory_;  // the undo key after each stored stroke
    std::unique_ptr<ModuleTimer> moduleTimer_;
    Elapsed clientTime_;  // in the client's undo callbacks, since the event began
};

}  // namespace sandbox
