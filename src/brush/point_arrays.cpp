/*
 * Implements the bookkeeping behind a brush's BrushArrays record. Loops take their target and
 * point counts from the smaller of the counts a client can see and the module's own lengths, and
 * every free goes through this record. A target is appended by copying the entry array into a
 * block one slot larger, and removed by shifting the later entries down, so entries stay in the
 * order they were added. FreeBrushArrays drops the box marks first, then each target from the
 * last, then the outer arrays, and finally resets the record to zero.
 */
#include "brush/point_arrays.h"

#include <cstdlib>
#include <cstring>

#include "binding/host_lists.h"
#include "brush/accel/triangle_index.h"
#include "brush/brush.h"
#include "geometry/triangulation.h"

namespace vantic {

namespace {

// A count of zero or less still allocates one zeroed element, so a successful call never returns
// null even for an empty target.
void *NewArray(int32_t count, size_t elementSize) {
    const size_t n = count > 0 ? static_cast<size_t>(count) : 1;
    return std::calloc(n, elementSize);
}

// Also clamps at zero: Smaller(5, -1) gives 0, so a negative count from a client or the host gives
// an empty loop rather than a negative bound.
int32_t Smaller(int32_t a, int32_t b) {
    const int32_t m = a < b ? a : b;
    return m > 0 ? m : 0;
}

}  // namespace

BrushArrays *OwnArrays(const Brush *brush) {
    if (!brush) return nullptr;
    BrushAttachment *attachment = BrushGetAttachment(brush->action);
    // A client that changed brush->action must not reach another brush's arrays.
    return attachment && attachment->brush == brush ? &attachment->arrays : nullptr;
}

int32_t ReachableTargets(const Brush *brush, const BrushArrays *own) {
    return brush && own ? Smaller(brush->targetCount, own->count) : 0;
}

int32_t TargetOrder(const Brush *brush, const BrushArrays *own, KorrinItem target) {
    if (!brush || !brush->targetIds) return -1;
    const int32_t count = ReachableTargets(brush, own);
    for (int32_t i = 0; i < count; ++i)
        if (brush->targetIds[i] == target) return i;
    return -1;
}

int32_t TargetPointCount(const BrushArrays &own, int32_t t, KorrinItem target) {
    return Smaller(own.targets[t].length, MeshPointCount(target));
}

int32_t BoundedPointCount(int32_t length, int32_t hostCount) { return Smaller(length, hostCount); }

int32_t *NewPointFlags(int32_t count) { return static_cast<int32_t *>(NewArray(count, sizeof(int32_t))); }

double *NewPointWeights(int32_t count) { return static_cast<double *>(NewArray(count, sizeof(double))); }

// The old block is freed only after the new one exists, so a failed allocation leaves own
// untouched. Example: with count 2, three entries are allocated, two are copied, the entry goes to
// index 2, and count becomes 3.
bool AppendTargetArrays(BrushArrays &own, const TargetArrays &entry) {
    auto *grown = static_cast<TargetArrays *>(std::calloc(static_cast<size_t>(own.count) + 1, sizeof(TargetArrays)));
    if (!grown) return false;
    if (own.count > 0) std::memcpy(grown, own.targets, static_cast<size_t>(own.count) * sizeof(TargetArrays));
    grown[own.count] = entry;
    std::free(own.targets);
    own.targets = grown;
    ++own.count;
    return true;
}

// A k outside [0, count) is ignored.
void RemoveTargetArrays(BrushArrays &own, int32_t k) {
    if (k < 0 || k >= own.count) return;
    TargetArrays &entry = own.targets[k];
    // During a box drag the module's outer marks array lists the targets' marks in target order, up
    // to its first null: the marks freed here leave it, the later ones move down a place.
    if (own.boxSelection && entry.boxMarks) {
        int32_t marked = 0;
        while (own.boxSelection[marked]) ++marked;
        if (k < marked && own.boxSelection[k] == entry.boxMarks) {
            // This moves marked - k pointers from k + 1, which includes the null at index marked,
            // so the list keeps its terminating null.
            std::memmove(own.boxSelection + k, own.boxSelection + k + 1, static_cast<size_t>(marked - k) * sizeof(int32_t *));
        }
    }
    std::free(entry.flags);
    std::free(entry.weights);
    std::free(entry.boxMarks);
    FreeTriangleIndex(entry.index);  // it reads the mesh's triangles
    vantic_FreeMesh(entry.mesh);
    // The block keeps its size and only count shrinks.
    std::memmove(own.targets + k, own.targets + k + 1, static_cast<size_t>(own.count - k - 1) * sizeof(TargetArrays));
    --own.count;
}

void FreeOwnBoxMarks(BrushArrays &own) {
    for (int32_t t = 0; t < own.count; ++t) {
        std::free(own.targets[t].boxMarks);
        own.targets[t].boxMarks = nullptr;
        own.targets[t].boxLength = 0;
    }
    std::free(own.boxSelection);
    own.boxSelection = nullptr;
}

void FreeBrushArrays(BrushArrays &own) {
    // Box marks go first, so RemoveTargetArrays finds null boxMarks and a null boxSelection and
    // skips the shift. Removing from the last entry means no entries have to move.
    FreeOwnBoxMarks(own);
    while (own.count > 0) RemoveTargetArrays(own, own.count - 1);
    std::free(own.targets);
    std::free(own.ids);
    std::free(own.selection);
    std::free(own.weights);
    std::free(own.meshes);
    own = BrushArrays{};
}

}  // namespace vantic
