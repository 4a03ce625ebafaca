// Built with -fno-math-errno: a square root that could set errno is not vectorised, and the roots here
// are of sums of squares, never of negative numbers. And with -fno-trapping-math: a division that could
// trap is not done in lanes that do not want it, so widths without masks would not vectorise the loop.
#include "brush/weight_runs.h"

#include <cmath>

namespace vantic {

namespace {

// The loop is the same for every width; the attributes of the function it is inlined into choose it.
struct StraightLoop {
    [[gnu::always_inline]] static void Run(const FalloffShape &falloff, const double *centre, const double *xyz,
                                           size_t n, double *weights) {
        const FalloffShape f = falloff;
        const double c0 = centre[0], c1 = centre[1], c2 = centre[2];
        for (size_t i = 0; i < n; ++i) {
            const double d0 = xyz[3 * i] - c0, d1 = xyz[3 * i + 1] - c1, d2 = xyz[3 * i + 2] - c2;
            const double d = std::sqrt(d0 * d0 + d1 * d1 + d2 * d2);
            const double w = f.weight(d);
            weights[i] = d < f.radius ? w : 0.0;
        }
    }
};

constexpr auto &kKernels =
    WidthLoop<StraightLoop, const FalloffShape &, const double *, const double *, size_t, double *>::kKernels;

}  // namespace

void WeighStraightRun(const FalloffShape &falloff, const double *centre, const double *xyz, size_t n,
                      double *weights) {
    kKernels.widest()(falloff, centre, xyz, n, weights);
}

bool WeighStraightRunWith(VectorWidth width, const FalloffShape &falloff, const double *centre,
                          const double *xyz, size_t n, double *weights) {
    if (!Runs(width)) return false;
    kKernels.at(width)(falloff, centre, xyz, n, weights);
    return true;
}

}  // namespace vantic
