// Per-event cost of the brush on the meshes users paint, each event as a ratio to the pass over the
// data it cannot do without, measured in the same run (the summary at the end prints the ratios, from
// CPU time, as the machine may be shared):
//   - BaselinePoints: every point fetched once through the host. The floor of the ray-cast pick, the
//     weights (straight, and connected with a small and a large brush) and a mode-0 press through the
//     host's mouse event (pick + straight weights + drawn brush);
//   - BaselineScreen: every point fetched and projected once, and every polygon's corners read once.
//     The floor of the screen-space pick, of a mode-0 press that picks on screen (screen pick +
//     straight weights + drawn brush) and of a box drag;
//   - BaselineMesh: every point fetched once and every polygon's corners read once: the floor of
//     adding the mesh as a target (which triangulates it and builds the pick's index).
// The meshes, each seen head-on in the perspective view with the mouse on its nearest point:
//   - grid-10k, grid-100k, grid-1M: square grids of quads, stored row by row;
//   - scan, scan-shuffled: a scanned mesh (VANTIC_BENCH_SCAN, an OFF, PLY, STL or OBJ file; `./dev
//     bench` installs one), each triangle split in four by its edge midpoints until it has a million
//     points or more, new points appended in the order their edges are first met, as a modeller's
//     subdivision stores them; then the same mesh with its points and polygons in random order;
//   - blob, blob-shuffled: a generated irregular mesh (a sphere of uneven bands, its points pushed in
//     and out, triangles of very different sizes) subdivided likewise, stored and shuffled.
// The kernels run at the widest vector width the processor runs (printed above the summary);
// VANTIC_VECTOR_WIDTH=avx2 or baseline times what a processor without the wider registers runs.
// On a machine whose speed wanders, run repetitions interleaved at random, so that a drift touches the
// floors and the events alike (the summary takes each one's median repetition):
//   brush_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true --benchmark_min_time=0.1
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>

#include "geometry/vector_width.h"
#include "loading/plugin_host.h"
#include "model/host.h"
#include "model/mesh.h"
#include "model/mesh_files.h"
#include "model/mesh_variants.h"
#include "model/tools.h"
#include "model/views.h"
#include "services/service_map.h"
#include "vanticAPI.h"

namespace {

constexpr const char *kKey = "BrushBench";

// ---- the meshes ----

// The scanned mesh `./dev bench` puts in place, or the one VANTIC_BENCH_SCAN names; empty when there
// is none (its benchmarks then report an error).
vhost::MeshData Scan() {
    const char *path = std::getenv("VANTIC_BENCH_SCAN");
    try {
        return vhost::LoadMeshFile(path ? path : "build/bench-data/armadillo.off");
    } catch (const std::exception &e) {
        std::fprintf(stderr, "brush_bench: no scanned mesh: %s\n", e.what());
        return {};
    }
}

vhost::MeshData MeshOf(const std::string &label) {
    if (label == "grid-10k") return vhost::MakeGrid(100, 100, 100, 100);
    if (label == "grid-100k") return vhost::MakeGrid(316, 316, 316, 316);
    if (label == "grid-1M") return vhost::MakeGrid(1000, 1000, 1000, 1000);
    static vhost::MeshData scan, blob;  // made once, shuffled from the stored one
    if (label.rfind("scan", 0) == 0 && scan.points.empty()) scan = vhost::SubdividedTo(Scan(), 1000000);
    if (label.rfind("blob", 0) == 0 && blob.points.empty()) blob = vhost::SubdividedTo(vhost::MakeBlob(7), 1000000);
    const vhost::MeshData &stored = label.rfind("scan", 0) == 0 ? scan : blob;
    return label.find("shuffled") != std::string::npos ? vhost::Shuffled(stored, 2026) : stored;
}

// One brush on one mesh, seen head-on from the +z side with the whole mesh in the view, the mouse on
// a point at its front.
struct Scene {
    explicit Scene(const std::string &label) : label(label) {
        const vhost::MeshData data = MeshOf(label);
        points = static_cast<int32_t>(data.points.size());
        polygons = static_cast<int32_t>(data.polygons.size());
        double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
        for (const vhost::Vec3 &p : data.points)
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], p[k]);
                hi[k] = std::max(hi[k], p[k]);
            }
        // Among the points in the front tenth of the depth, the one nearest the middle of the view.
        size_t nearest = 0;
        double best = HUGE_VAL;
        for (size_t i = 0; i < data.points.size(); ++i) {
            const vhost::Vec3 &p = data.points[i];
            const double dx = p[0] - (lo[0] + hi[0]) / 2, dy = p[1] - (lo[1] + hi[1]) / 2;
            if (p[2] < hi[2] - 0.1 * (hi[2] - lo[2]) || dx * dx + dy * dy >= best) continue;
            best = dx * dx + dy * dy;
            nearest = i;
        }
        vhost::Viewport &view = plugin.host.scene.views.currentView();
        const double size = std::max(hi[0] - lo[0], hi[1] - lo[1]);
        for (int k = 0; k < 3; ++k) view.move[static_cast<size_t>(k)] = -(lo[k] + hi[k]) / 2;
        view.move[2] = -hi[2];
        view.dolly = size;
        pixelsPerUnit = (view.height / 2.0) / std::tan(view.fieldOfView / 2.0) / size;
        action = static_cast<KorrinItem>(fn<vantic_CreateBrush_t>("vantic_CreateBrush")(kKey, 1));
        brush = fn<vantic_FetchBrush_t>("vantic_FetchBrush")(action, kKey, 1);
        mesh = vhost::AddMesh(plugin.host, "mesh", data);
        fn<vantic_BrushAddTarget_t>("vantic_BrushAddTarget")(brush, mesh);
        double screen[3] = {0.0, 0.0, 0.0};
        if (!data.points.empty())
            vhost::ServiceAs<fxWorldScreenConversion_fn>("fxWorldScreenConversion")(
                data.points[nearest].data(), screen, KORRIN_WORLD_TO_SCREEN);
        mouseX = static_cast<int32_t>(std::lround(screen[0]));
        mouseY = static_cast<int32_t>(std::lround(screen[1]));
        brush->mouseX = mouseX;
        brush->mouseY = mouseY;
        brush->viewType = 2;
    }
    ~Scene() { fn<vantic_DeleteBrush_t>("vantic_DeleteBrush")(action, kKey, 1); }

    template <class F>
    F *fn(const char *name) const {
        return plugin.function<F>(name);
    }

    std::string label;
    int32_t points = 0, polygons = 0, mouseX = 0, mouseY = 0;
    vhost::PluginHost plugin;
    double pixelsPerUnit = 1.0;
    KorrinItem action = 0, mesh = 0;
    Brush *brush = nullptr;
};

// Only one host may be alive (the services act on the newest), so the scene of one mesh is kept
// while the benchmarks of that mesh run, which are registered together.
Scene &SceneOf(const std::string &label) {
    static std::unique_ptr<Scene> scene;
    if (!scene || scene->label != label) {
        scene.reset();
        scene = std::make_unique<Scene>(label);
    }
    return *scene;
}

// ---- floors: the data fetched once through the host ----

void ReadPoints(Scene &s) {
    static auto *meshPoint = vhost::ServiceAs<fxMeshPoint_fn>("fxMeshPoint");
    double p[3];
    for (int32_t i = 0; i < s.points; ++i) {
        meshPoint(s.mesh, i, p, 1);
        benchmark::DoNotOptimize(p);
    }
}

void FetchPoints(benchmark::State &state, Scene &s) {
    for (auto _ : state) ReadPoints(s);
}

void FetchPolygons(Scene &s) {
    static auto *meshPoly = vhost::ServiceAs<fxMeshPoly_fn>("fxMeshPoly");
    int32_t corners[16], count = 0, flags = 0;
    for (int32_t j = 0; j < s.polygons; ++j) {
        meshPoly(s.mesh, j, corners, 16, &count, &flags, 0);
        benchmark::DoNotOptimize(corners);
    }
}

void FetchProjectedPointsAndPolygons(benchmark::State &state, Scene &s) {
    auto *meshPoint = vhost::ServiceAs<fxMeshPoint_fn>("fxMeshPoint");
    auto *toScreen = vhost::ServiceAs<fxWorldScreenConversion_fn>("fxWorldScreenConversion");
    for (auto _ : state) {
        double p[3], screen[3];
        for (int32_t i = 0; i < s.points; ++i) {
            meshPoint(s.mesh, i, p, 1);
            toScreen(p, screen, 0);
            benchmark::DoNotOptimize(screen);
        }
        FetchPolygons(s);
    }
}

void FetchPointsAndPolygons(benchmark::State &state, Scene &s) {
    for (auto _ : state) {
        ReadPoints(s);
        FetchPolygons(s);
    }
}

// ---- the brush ----

bool Missed(benchmark::State &state, Scene &s, const char *what) {
    if (s.brush->hitTarget == s.mesh) return false;
    state.SkipWithError(what);
    return true;
}

void Press(benchmark::State &state, Scene &s, int32_t pickMode) {
    s.brush->mode = 0;
    s.brush->weightMode = 0;
    s.brush->pickMode = pickMode;
    for (auto _ : state) {
        vhost::Press(s.plugin.host, s.action, s.mouseX, s.mouseY, 0);
        if (Missed(state, s, "the press missed the mesh")) break;
    }
    s.brush->pickMode = 0;
}

void RayCast(benchmark::State &state, Scene &s) {
    s.brush->pickMode = 0;
    auto *cast = s.fn<vantic_BrushRayCast_t>("vantic_BrushRayCast");
    for (auto _ : state)
        if (!cast(s.brush) && Missed(state, s, "the pick missed the mesh")) break;
}

void Weights(benchmark::State &state, Scene &s, int32_t weightMode, double pixels) {
    s.brush->pickMode = 0;
    s.brush->weightMode = weightMode;
    s.brush->radius = pixels;
    s.fn<vantic_BrushRayCast_t>("vantic_BrushRayCast")(s.brush);
    if (Missed(state, s, "the pick missed the mesh")) return;
    auto *weights = s.fn<vantic_BrushCalculateWeights_t>("vantic_BrushCalculateWeights");
    for (auto _ : state) weights(s.brush);
    int32_t covered = 0;
    for (int32_t i = 0; i < s.points; ++i) covered += s.brush->weights[0][i] > 1e-7;
    state.counters["covered"] = covered;
    s.brush->radius = 100.0;
}

void ScreenPick(benchmark::State &state, Scene &s) {
    s.brush->pickMode = 1;
    auto *cast = s.fn<vantic_BrushRayCast_t>("vantic_BrushRayCast");
    for (auto _ : state) cast(s.brush);
    s.brush->pickMode = 0;
}

void BoxDrag(benchmark::State &state, Scene &s) {
    s.brush->mode = 8;
    vhost::Host &host = s.plugin.host;
    vhost::Press(host, s.action, s.mouseX - 100, s.mouseY - 100, 0);
    for (auto _ : state) vhost::Drag(host, s.action, s.mouseX + 100, s.mouseY + 100, 0);
    vhost::Release(host, s.action, s.mouseX + 100, s.mouseY + 100, 0);
    s.brush->mode = 0;
}

// Memory pages this process has touched for the first time so far (its minor page faults).
long FreshPages() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Adding the mesh as a second target (triangulating it and building the pick's index) and removing
// it again, which frees what the add made. Its "pages" counter is how many pages of fresh memory an
// add touched: whether the allocator handed back what the last remove freed, or the system had to
// supply it afresh (on some virtual machines, at several microseconds a page), moves this figure more
// than any computing does.
void AddTarget(benchmark::State &state, Scene &s) {
    auto *add = s.fn<vantic_BrushAddTarget_t>("vantic_BrushAddTarget");
    auto *remove = s.fn<vantic_BrushRemoveTarget_t>("vantic_BrushRemoveTarget");
    remove(s.brush, s.mesh);
    long pages = 0;
    for (auto _ : state) {
        const long before = FreshPages();
        add(s.brush, s.mesh);
        pages += FreshPages() - before;
        state.PauseTiming();
        remove(s.brush, s.mesh);
        state.ResumeTiming();
    }
    state.counters["pages"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kAvgIterations);
    add(s.brush, s.mesh);
}

using Body = void (*)(benchmark::State &, Scene &);

// Which floor each benchmark is measured against, by name without the size.
std::map<std::string, std::string> &FloorOf() {
    static std::map<std::string, std::string> floors;
    return floors;
}

// Every benchmark's full name, in the order registered: the summary's order.
std::vector<std::string> &Registered() {
    static std::vector<std::string> names;
    return names;
}

void Register(const std::string &name, const std::string &label, const std::string &floor, Body body) {
    const std::string full = name + "/" + label;
    Registered().push_back(full);
    if (!floor.empty()) FloorOf()[full] = floor + "/" + label;
    benchmark::RegisterBenchmark(full.c_str(), [label, body](benchmark::State &state) { body(state, SceneOf(label)); })
        ->Unit(benchmark::kMillisecond);
}

// The console table as usual, then each benchmark's CPU time as a ratio to its floor's in this run:
// with repetitions, the median of each one's repetitions.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            times_[run.benchmark_name()].push_back(run.GetAdjustedCPUTime());
        }
    }
    void summary() const {
        // The module's copy linked here chooses as the loaded one does, on the same processor.
        std::printf("\nvector width: %s\n", vantic::VectorWidthName(vantic::WidestWidth()));
        std::printf("%-32s %12s  %-28s %8s\n", "event", "CPU ms", "floor", "ratio");
        for (const std::string &name : Registered()) {
            auto floor = FloorOf().find(name);
            if (floor == FloorOf().end() || !times_.count(name)) continue;
            const double time = median(name);
            const double base = median(floor->second);
            if (!(base > 0.0))
                std::printf("%-32s %12.3f  %-28s %8s\n", name.c_str(), time, floor->second.c_str(), "(not run)");
            else
                std::printf("%-32s %12.3f  %-28s %7.2fx\n", name.c_str(), time, floor->second.c_str(), time / base);
        }
    }

private:
    // The median of a benchmark's repetitions (the upper one of an even count); 0 when it did not run.
    double median(const std::string &name) const {
        auto found = times_.find(name);
        if (found == times_.end()) return 0.0;
        std::vector<double> sorted = found->second;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }

    std::map<std::string, std::vector<double>> times_;
};

// Whether --benchmark_filter selects any of the mesh's benchmarks (a regex searched in the name; a
// leading '-' selects the names it does not match), so that a mesh left out is not reported as such.
bool AnySelected(const std::string &label) {
    std::string filter = benchmark::GetBenchmarkFilter();
    if (filter.empty() || filter == "all") return true;
    const bool negated = filter[0] == '-';
    if (negated) filter.erase(0, 1);
    const std::regex pattern(filter);
    for (const std::string &name : Registered())
        if (name.size() > label.size() && name.compare(name.size() - label.size(), label.size(), label) == 0 &&
            name[name.size() - label.size() - 1] == '/' && std::regex_search(name, pattern) != negated)
            return true;
    return false;
}

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    // One mesh at a time: the benchmarks of a mesh (interleaved among themselves when asked) run on
    // its scene, made once, before the next mesh's are registered.
    for (const char *label : {"grid-10k", "grid-100k", "grid-1M", "scan", "scan-shuffled", "blob", "blob-shuffled"}) {
        // Each floor runs before the events measured against it.
        const std::string points = "BaselinePoints", screen = "BaselineScreen", mesh = "BaselineMesh";
        Register(points, label, "", &FetchPoints);
        Register(screen, label, "", &FetchProjectedPointsAndPolygons);
        Register(mesh, label, "", &FetchPointsAndPolygons);
        Register("PressMode0", label, points, [](benchmark::State &st, Scene &s) { Press(st, s, 0); });
        Register("RayCastPick", label, points, &RayCast);
        Register("StraightWeights", label, points, [](benchmark::State &st, Scene &s) { Weights(st, s, 0, 100); });
        Register("ConnectedWeights10px", label, points,
                 [](benchmark::State &st, Scene &s) { Weights(st, s, 1, 10); });
        Register("ConnectedWeights100px", label, points,
                 [](benchmark::State &st, Scene &s) { Weights(st, s, 1, 100); });
        Register("ScreenPick", label, screen, &ScreenPick);
        Register("PressMode0ScreenPick", label, screen, [](benchmark::State &st, Scene &s) { Press(st, s, 1); });
        Register("BoxDrag", label, screen, &BoxDrag);
        Register("AddTarget", label, mesh, &AddTarget);
        if (AnySelected(label)) benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::ClearRegisteredBenchmarks();
    }
    reporter.summary();
    benchmark::Shutdown();
    return 0;
}
