// Built with -fno-math-errno, so that the square roots vectorise (they are of sums of squares), and
// -fno-trapping-math, so that the divisions do too on widths without masks.
#include "geometry/quad_cuts.h"

namespace vantic {

namespace {

// The loop is the same for every width; the attributes of the function it is inlined into choose it.
// Each quad gets the steps the triangulation of one polygon takes: the best-fit normal of its
// corners, the corners after the first flattened onto the plane through it, and the first window.
struct QuadLoop {
    [[gnu::always_inline]] static void Run(const QuadBatch &batch, size_t count, QuadCut *cuts) {
        for (size_t i = 0; i < count; ++i) {
            double p[12], normal[3];
            for (int j = 0; j < 12; ++j) p[j] = batch.at[j][i];
            geo::FlattenPolygon(p, 4, normal);
            cuts[i] = FirstWindowCut(p, normal);
        }
    }
};

constexpr auto &kKernels = WidthLoop<QuadLoop, const QuadBatch &, size_t, QuadCut *>::kKernels;

}  // namespace

void CutQuads(const QuadBatch &batch, size_t count, QuadCut *cuts) { kKernels.widest()(batch, count, cuts); }

bool CutQuadsWith(VectorWidth width, const QuadBatch &batch, size_t count, QuadCut *cuts) {
    if (!Runs(width)) return false;
    kKernels.at(width)(batch, count, cuts);
    return true;
}

}  // namespace vantic
