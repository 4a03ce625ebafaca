// Every registered function and every tool event run with the n-th of the module's allocations
// failing, n = 1, 2, ... until the call completes (tests/allocation_probe.cpp makes them fail, in a
// copy of the module built for this test only). After each failed run: the call answered its failure
// value, every record the client holds is as it was before the call or as the header says a failed
// call leaves it, and the same call run again without a failure gives what a clean run gives. Leaks
// are the sanitizer build's to report.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "allocation_probe.h"
#include "allocation_sweep_events.h"

namespace {

using sweep::World;

// The probed module and its controls; loaded once, entered into each world's host.
struct Probe {
    vanticProbeArm_t *arm;
    vanticProbeDisarm_t *disarm;
    vanticProbeCount_t *count;
    vanticProbeFired_t *fired;
};

const Probe &Controls() {
    static const Probe probe = [] {
        void *library = dlopen(VANTIC_PROBED_MODULE, RTLD_NOW | RTLD_NOLOAD);
        if (!library) std::abort();
        Probe p{};
        p.arm = reinterpret_cast<vanticProbeArm_t *>(dlsym(library, "vanticProbeArm"));
        p.disarm = reinterpret_cast<vanticProbeDisarm_t *>(dlsym(library, "vanticProbeDisarm"));
        p.count = reinterpret_cast<vanticProbeCount_t *>(dlsym(library, "vanticProbeCount"));
        p.fired = reinterpret_cast<vanticProbeFired_t *>(dlsym(library, "vanticProbeFired"));
        if (!p.arm || !p.disarm || !p.count || !p.fired) std::abort();
        return p;
    }();
    return probe;
}

using sweep::Case;

struct Run {
    std::string result, state, made;
    std::string mouse, hit, anchor;  // a brush's tool fields
};

// The call made `calls` times in a row, none failing; what the last left.
Run Clean(const Case &c, int64_t *allocations, int calls = 1) {
    World w;
    c.setup(w);
    Controls().arm(0);
    Run r;
    for (int k = 0; k < calls; ++k) {
        if (k > 0) w.made.clear();
        r.result = c.call(w);
    }
    Controls().disarm();
    if (allocations) *allocations = Controls().count();
    r.state = w.snapshot();
    r.made = w.made;
    if (w.brush) {
        r.mouse = w.mouseText();
        r.hit = w.hitText();
        r.anchor = w.anchorText();
    }
    return r;
}

// The n to try: every one up to 96 and the last 16; between, a step that keeps the sweep near 400
// runs (the largest calls make thousands of allocations, mostly the same few in a loop).
bool Sampled(int64_t n, int64_t total) {
    if (n <= 96 || n > total - 16) return true;
    const int64_t step = (total - 112) / 288 + 1;
    return n % step == 0;
}

void Sweep(const Case &c) {
    // Once to settle what the module keeps between calls, once to count.
    Clean(c, nullptr);
    int64_t total = 0;
    const Run clean = Clean(c, &total);
    // A call that stepped round a failure must leave the module able to do the next call as if
    // nothing had failed, whatever it keeps between calls: after it, the call again is a second call.
    const Run second = Clean(c, nullptr, 2);
    int64_t failed = 0;
    for (int64_t n = 1; n <= total + 1; ++n) {
        if (!Sampled(n, total)) continue;
        SCOPED_TRACE(std::string(c.name) + ", allocation " + std::to_string(n) + " of " + std::to_string(total));
        World w;
        c.setup(w);
        const std::string before = w.snapshot(), beforeOutsideTool = w.snapshot(false);
        const std::string beforeAnchor = c.toolEvent ? w.anchorText() : "";
        Controls().arm(n);
        const std::string result = c.call(w);
        Controls().disarm();
        if (!Controls().fired()) {
            EXPECT_EQ(result, clean.result);
            EXPECT_EQ(w.snapshot(), clean.state);
            break;
        }
        ++failed;
        const std::string after = w.snapshot();
        // A call may step round the failure and still do all its work (a pick reading the points
        // again instead of keeping a copy): then nothing is lost.
        const bool completed = result == clean.result && after == clean.state && w.made == clean.made;
        if (!completed) {
            EXPECT_EQ(result, c.failure);
            // A tool event's: the mouse is the event's, the hit a miss or the event's pick, the anchor
            // as it was or as the event sets it; nothing else changed.
            const bool documented = c.toolEvent && w.snapshot(false) == beforeOutsideTool && w.mouseText() == clean.mouse &&
                                    (sweep::HitIsAMiss(*w.brush) || w.hitText() == clean.hit) &&
                                    (w.anchorText() == beforeAnchor || w.anchorText() == clean.anchor);
            EXPECT_TRUE(after == before || documented) << "left neither as before nor as documented:\n"
                                                      << sweep::Difference(before, after);
        }
        w.made.clear();
        const Run &again = completed ? second : clean;
        EXPECT_EQ(c.call(w), again.result);
        EXPECT_EQ(w.snapshot(), again.state) << sweep::Difference(again.state, w.snapshot());
        EXPECT_EQ(w.made, again.made);
        if (::testing::Test::HasFailure()) return;  // one report per case is enough
    }
    EXPECT_EQ(failed > 0, total > 0);
}

}  // namespace

namespace sweep {
// Names the case in a failure report, instead of its bytes.
void PrintTo(const Case &c, std::ostream *out) { *out << c.name; }
}  // namespace sweep

namespace {

class AllocationSweep : public ::testing::TestWithParam<Case> {};

TEST_P(AllocationSweep, EveryAllocationFailingInTurn) {
    Sweep(GetParam());
}

std::string Name(const ::testing::TestParamInfo<Case> &info) {
    std::string name = info.param.name;
    for (char &ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Functions, AllocationSweep, ::testing::ValuesIn(sweep::FunctionCases()), Name);
INSTANTIATE_TEST_SUITE_P(ToolEvents, AllocationSweep, ::testing::ValuesIn(sweep::ToolEventCases()), Name);

// The sweep reaches every function the module registers.
TEST(AllocationSweepCoverage, EveryRegisteredFunctionHasACase) {
    World w;
    std::set<std::string> covered;
    for (const Case &c : sweep::FunctionCases()) covered.insert(std::string(c.name).substr(0, std::string(c.name).find(' ')));
    for (const std::string &name : w.registeredNames()) EXPECT_TRUE(covered.count(name)) << name;
}

}  // namespace
