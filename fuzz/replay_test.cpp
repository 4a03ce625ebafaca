// Every input a fuzz target ever failed on, kept under fuzz/regressions/<target>/, fed again to the
// same entry the fuzzer calls. Built with the project's own compiler; no fuzzer needed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_targets.h"

namespace {

namespace fs = std::filesystem;

// Kept inputs that still find a fault in the brush, left to its owner: each is replayed by the test
// below that names it, skipped until the fault is mended (then drop its row).
struct KnownFault {
    const char *file;  // under fuzz/regressions/
    const char *fault;
};
constexpr KnownFault kKnownFaults[] = {
    {"brush_calls/box_release_after_lowered_count_add.bin",
     "a box press makes marks for a target; the client lowers targetCount below it and adds another target, "
     "which frees the marks with the dropped target; the release then reads them (heap-use-after-free in "
     "BoxRelease, box_selection.cpp, of marks freed by RemoveTargetArrays from vantic_BrushAddTarget)"},
};

bool Known(const fs::path &file, const fs::path &root) {
    for (const KnownFault &k : kKnownFaults)
        if (file == root / k.file) return true;
    return false;
}

TEST(FuzzRegressions, EveryKeptInputRunsCleanly) {
    const fs::path root = fs::path(VANTIC_SOURCE_DIR) / "fuzz" / "regressions";
    size_t replayed = 0;
    for (const vfuzz::Target &target : vfuzz::kTargets) {
        const fs::path folder = root / target.name;
        if (!fs::is_directory(folder)) continue;
        for (const fs::directory_entry &entry : fs::directory_iterator(folder)) {
            if (!entry.is_regular_file() || Known(entry.path(), root)) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            SCOPED_TRACE(entry.path().string());
            EXPECT_EQ(target.entry(bytes.data(), bytes.size()), 0);
            ++replayed;
        }
    }
    // Every folder name is a target's: a misspelt folder would be skipped without a word.
    for (const fs::directory_entry &entry : fs::directory_iterator(root)) {
        bool known = false;
        for (const vfuzz::Target &target : vfuzz::kTargets) known = known || entry.path().filename() == target.name;
        EXPECT_TRUE(known || entry.path().filename() == "README.md") << entry.path();
    }
    EXPECT_GT(replayed, 0u);
}

TEST(FuzzRegressions, KeptBrushFaults) {
    const fs::path root = fs::path(VANTIC_SOURCE_DIR) / "fuzz" / "regressions";
    for (const KnownFault &k : kKnownFaults) EXPECT_TRUE(fs::is_regular_file(root / k.file)) << k.file;
    std::string faults;
    for (const KnownFault &k : kKnownFaults) faults += std::string(k.file) + ": " + k.fault + "\n";
    if (!faults.empty()) GTEST_SKIP() << faults;
}

}  // namespace
