// Vector-list save and load of 1M vectors, in MB/s of stored text: through the loaded module and the
// simulated host's scene-file stream, and through the module's own code with a hashed in-memory stream
// (the module's share of the work), then the text codec alone, beside a plain snprintf("%f/") / atof
// round trip.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "binding/host_table.h"
#include "loading/plugin_host.h"
#include "model/host.h"
#include "model/scene_file.h"
#include "services/find_service.h"
#include "vanticAPI.h"
#include "vectorlist/vector_list.h"
#include "../tests/vector_list_append.h"

// The linked module's entry point, called by HashedStream with the simulated host's service
// lookup, as a host calls it when loading the module.
extern "C" int32_t korrinEntry(char *nameBuffer, KorrinFindFunction findFunction, int32_t hostVersion,
                               uint64_t hostKind);

namespace {

constexpr int32_t kVectors = 1000000;

// Seed 1 gives every benchmark the same million vectors, three coordinates each, uniform in [-100,
// 100); saving the same values keeps the stored text the same length from run to run.
std::vector<double> Vectors() {
    std::mt19937_64 random(1);
    std::uniform_real_distribution<double> coordinate(-100.0, 100.0);
    std::vector<double> v(3 * static_cast<size_t>(kVectors));
    for (double &c : v) c = coordinate(random);
    return v;
}

// ---- through the simulated host ----

double StoredLength(vhost::Host &host, const char *key) {
    // Reads the number stored under the key in the scene file's first block, or 0 when there is
    // none. The benchmarks read "Points_0" as the length in bytes of the saved text.
    for (const auto &value : host.scene.sceneFile.blocks.front().values)
        if (value.key == key) return value.number;
    return 0.0;
}

void BM_SaveThroughSceneFile(benchmark::State &state) {
    const std::vector<double> v = Vectors();
    vhost::PluginHost loaded;
    auto save = loaded.function<vantic_SaveVectorList_t>("vantic_SaveVectorList");
    double bytes = 0.0;
    for (auto _ : state) {
        // Opening the stream is kept out of the timing, so only the module's save is measured; a
        // fresh stream each iteration keeps one save's values from piling onto the last.
        state.PauseTiming();
        const KorrinHandle stream = vhost::BeginSave(loaded.host, "unused.scene");
        state.ResumeTiming();
        save("Points", v.data(), kVectors, stream);
        state.PauseTiming();
        // Summed per iteration because each save writes its own stream.
        bytes += StoredLength(loaded.host, "Points_0");
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_SaveThroughSceneFile)->Unit(benchmark::kMillisecond);

void BM_LoadThroughSceneFile(benchmark::State &state) {
    const std::vector<double> v = Vectors();
    vhost::PluginHost loaded;
    auto save = loaded.function<vantic_SaveVectorList_t>("vantic_SaveVectorList");
    auto load = loaded.function<vantic_LoadVectorList_t>("vantic_LoadVectorList");
    auto release = loaded.function<vantic_DeleteVectorList_t>("vantic_DeleteVectorList");
    // The load reads the save's stream as the host holds it; no file is involved.
    const KorrinHandle stream = vhost::BeginSave(loaded.host, "unused.scene");
    save("Points", v.data(), kVectors, stream);
    const double bytes = StoredLength(loaded.host, "Points_0");
    for (auto _ : state) {
        int32_t count = 0;
        double *list = load("Points", &count, stream);
        benchmark::DoNotOptimize(list);
        // The list the module allocated goes back through the module's own delete, inside the
        // timed loop, so each iteration pays for one allocation and one free.
        release(list);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes * static_cast<double>(state.iterations())));
}
BENCHMARK(BM_LoadThroughSceneFile)->Unit(benchmark::kMillisecond);

// ---- the module's own code: the linked copy with its four stream services on a hash map ----

std::unordered_map<std::string, int32_t> g_ints;
// Keyed store standing in for the host's argument stream. The services ignore the handle and
// flags, so the handle 1 passed below reaches them, and each save overwrites the same keys instead
// of growing the maps.
std::unordered_map<std::string, std::string> g_strings;

// The comma expression stores the value, then returns 1 for success.
int32_t SaveInt(KorrinHandle, const char *key, int32_t value, uint32_t) { return g_ints[key] = value, 1; }
int32_t SaveString(KorrinHandle, const char *key, const char *value, uint32_t) {
    g_strings[key] = value;
    return 1;
}
int32_t LoadInt(KorrinHandle, const char *key, int32_t *value) {
    auto it = g_ints.find(key);
    *value = it == g_ints.end() ? 0 : it->second;
    return it != g_ints.end();
}
int32_t LoadString(KorrinHandle, const char *key, char *buffer, int32_t maxLength) {
    auto it = g_strings.find(key);
    // Copies at most maxLength - 1 characters and always ends the buffer with 0. A missing key
    // leaves an empty string and returns 0.
    const size_t n = it == g_strings.end() ? 0 : std::min(it->second.size(), static_cast<size_t>(maxLength - 1));
    if (n) std::memcpy(buffer, it->second.data(), n);
    buffer[n] = 0;
    return it != g_strings.end();
}

// Must be built before the module-only calls. The entry binds the linked copy to the simulated
// host's services; the four argument-stream slots are then pointed at the hash-map functions, so
// saves and loads never touch the scene file.
struct HashedStream {
    vhost::Host host;
    HashedStream() {
        char name[256] = {};
        korrinEntry(name, &vhost::FindService, host.version, host.kind);
        vantic::g_hostSlots[vantic::HostSlot_fxArgSaveInt] = reinterpret_cast<void *>(&SaveInt);
        vantic::g_hostSlots[vantic::HostSlot_fxArgSaveString] = reinterpret_cast<void *>(&SaveString);
        vantic::g_hostSlots[vantic::HostSlot_fxArgLoadInt] = reinterpret_cast<void *>(&LoadInt);
        vantic::g_hostSlots[vantic::HostSlot_fxArgLoadString] = reinterpret_cast<void *>(&LoadString);
    }
};

void BM_SaveModuleOnly(benchmark::State &state) {
    const std::vector<double> v = Vectors();
    HashedStream hashed;
    for (auto _ : state) vantic_SaveVectorList("Points", v.data(), kVectors, 1);
    // The length saved by the last save. Every iteration writes the same text, so bytes scale with
    // iterations.
    state.SetBytesProcessed(static_cast<int64_t>(g_ints["Points_0"]) * state.iterations());
}
BENCHMARK(BM_SaveModuleOnly)->Unit(benchmark::kMillisecond);

void BM_LoadModuleOnly(benchmark::State &state) {
    const std::vector<double> v = Vectors();
    HashedStream hashed;
    vantic_SaveVectorList("Points", v.data(), kVectors, 1);
    for (auto _ : state) {
        int32_t count = 0;
        double *list = vantic_LoadVectorList("Points", &count, 1);
        benchmark::DoNotOptimize(list);
        std::free(list);
    }
    state.SetBytesProcessed(static_cast<int64_t>(g_ints["Points_0"]) * state.iterations());
}
BENCHMARK(BM_LoadModuleOnly)->Unit(benchmark::kMillisecond);

// ---- the text codec alone, into a string and an array that are reused: no fresh memory per run ----

// Argument 0: write the text of the vectors; 1: count and read it back.
void BM_TextCodecOnly(benchmark::State &state) {
    const bool read = state.range(0) == 1;
    const std::vector<double> v = Vectors();
    std::string text;
    // Written once before the loop, so the read mode has text to parse and both modes count the
    // same byte total.
    vantic::AppendVectorListText(text, v.data(), kVectors);
    std::vector<double> back(v.size());
    for (auto _ : state) {
        if (read) {
            vantic::ParseVectorListText(text, back.data(), vantic::VectorListTextCount(text));
            benchmark::DoNotOptimize(back.data());
        } else {
            // Clearing keeps the string's capacity, so rewriting it needs no fresh memory.
            text.clear();
            vantic::AppendVectorListText(text, v.data(), kVectors);
            benchmark::DoNotOptimize(text.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
    state.SetLabel(read ? "read" : "write");
}
BENCHMARK(BM_TextCodecOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// ---- baseline: every component through snprintf("%f/") into one string, then back with atof ----

void BM_PrintfAtofBaseline(benchmark::State &state) {
    const std::vector<double> v = Vectors();
    double bytes = 0.0;
    for (auto _ : state) {
        std::string text;
        // "%f" prints six decimals, so a coordinate in [-100, 100) takes at most 12 bytes with its
        // slash: -99.5 gives "-99.500000/", 11 bytes.
        char buffer[400];
        for (double c : v) text.append(buffer, static_cast<size_t>(std::snprintf(buffer, sizeof buffer, "%f/", c)));
        std::vector<double> back(v.size());
        size_t k = 0, start = 0;
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '/') {
                // The slash becomes a terminator so atof stops there; start then moves past it.
                // The text is rebuilt each iteration, so the damage does not carry over.
                text[i] = 0;
                back[k++] = std::atof(text.c_str() + start);
                start = i + 1;
            }
        benchmark::DoNotOptimize(back.data());
        // Counts the slashes too, matching the stored-text measure of the other benchmarks.
        bytes += static_cast<double>(text.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.SetLabel("write and read, per byte of text");
}
BENCHMARK(BM_PrintfAtofBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
