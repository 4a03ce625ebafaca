// Built with -fno-math-errno, so that the square roots vectorise (they are of sums of squares), and
// -fno-trapping-math, so that the divisions do too on widths without masks.
#include "brush/accel/cluster_fit.h"

namespace vantic {

namespace {

// The smaller and the larger of two values, as AxisBox::grow and TriangleShape::grow take them.
[[gnu::always_inline]] inline double Less(double a, double b) { return a < b ? a : b; }
[[gnu::always_inline]] inline double More(double a, double b) { return a > b ? a : b; }

// Each triangle's bounds first, one lane per triangle; then the smallest or largest of each kind,
// kLanes at a time. This gives the bits of one pass in order because the values taken
// (AxisBox::Low and High, TriangleShape::Of) are never non-numbers nor -0.0, so the smallest and the
// largest of them do not depend on the order they come in.
constexpr int32_t kLanes = 8;
static_assert(kClusterTriangles % kLanes == 0);

// Bounds of each kind, one per triangle: the low and high ends on each axis, the shape's two measures.
struct TriangleBounds {
    double lo[3][kClusterTriangles], hi[3][kClusterTriangles], e2[kClusterTriangles], thin[kClusterTriangles];
};

// The smallest (or, with More, the largest) of the values, from start.
template <double (*Pick)(double, double)>
[[gnu::always_inline]] inline double Reduce(const double *values, double start) {
    double lane[kLanes];
    for (int32_t j = 0; j < kLanes; ++j) lane[j] = start;
    for (int32_t first = 0; first < kClusterTriangles; first += kLanes)
        for (int32_t j = 0; j < kLanes; ++j) lane[j] = Pick(values[first + j], lane[j]);
    double out = start;
    for (int32_t j = 0; j < kLanes; ++j) out = Pick(lane[j], out);
    return out;
}

// The loop is the same for every width; the attributes of the function it is inlined into choose it.
struct FitLoop {
    [[gnu::always_inline]] static void Run(const ClusterCorners &g, AxisBox &box, TriangleShape &shape) {
        TriangleBounds each;
        for (int32_t t = 0; t < kClusterTriangles; ++t) {
            const bool used = t < g.triangles;
            const bool h0 = used && g.has[0][t] != 0, h1 = used && g.has[1][t] != 0, h2 = used && g.has[2][t] != 0;
            const double a[3] = {g.at[0][t], g.at[1][t], g.at[2][t]};
            const double b[3] = {g.at[3][t], g.at[4][t], g.at[5][t]};
            const double c[3] = {g.at[6][t], g.at[7][t], g.at[8][t]};
            auto ends = [&](int k) {
                each.lo[k][t] = Less(Less(h0 ? AxisBox::Low(a[k]) : HUGE_VAL, h1 ? AxisBox::Low(b[k]) : HUGE_VAL),
                                     h2 ? AxisBox::Low(c[k]) : HUGE_VAL);
                each.hi[k][t] = More(More(h0 ? AxisBox::High(a[k]) : -HUGE_VAL, h1 ? AxisBox::High(b[k]) : -HUGE_VAL),
                                     h2 ? AxisBox::High(c[k]) : -HUGE_VAL);
            };
            ends(0);
            ends(1);
            ends(2);
            const TriangleShape s = TriangleShape::Of(a, b, c);
            const bool all = h0 && h1 && h2;
            each.e2[t] = all ? s.e2 : 0.0;
            each.thin[t] = all ? s.thin : 0.0;
        }
        for (int k = 0; k < 3; ++k) {
            box.lo[k] = Reduce<Less>(each.lo[k], HUGE_VAL);
            box.hi[k] = Reduce<More>(each.hi[k], -HUGE_VAL);
        }
        shape.e2 = Reduce<More>(each.e2, 0.0);
        shape.thin = Reduce<More>(each.thin, 0.0);
    }
};

constexpr auto &kKernels = WidthLoop<FitLoop, const ClusterCorners &, AxisBox &, TriangleShape &>::kKernels;

}  // namespace

void FitCluster(const ClusterCorners &corners, AxisBox &box, TriangleShape &shape) {
    kKernels.widest()(corners, box, shape);
}

bool FitClusterWith(VectorWidth width, const ClusterCorners &corners, AxisBox &box, TriangleShape &shape) {
    if (!Runs(width)) return false;
    kKernels.at(width)(corners, box, shape);
    return true;
}

}  // namespace vantic
