/*
 * Computes, for each of n points, a four-bit code telling which sides of the square of half-width
 * half around the mouse it lies beyond. SideCodes runs the widest kernel; SideCodesWith runs a
 * chosen width only if Runs allows it.
 */
#include "brush/side_codes.h"

namespace vantic {

namespace {

// The loop is the same for every width; the attributes of the function it is inlined into choose it.
struct CodesLoop {
    [[gnu::always_inline]] static void Run(const double *xs, const double *ys, size_t n, const double *mouse,
                                           double half, uint8_t *codes) {
        const double mx = mouse[0], my = mouse[1];
        for (size_t i = 0; i < n; ++i) {
            const double x = xs[i], y = ys[i];
            // Bits: 1 left, 2 right, 4 below, 8 above. With mouse (0,0), half 1 and point (2,-3):
            // 2 | 4 = 6. A point within the square, or a NaN coordinate, gives 0.
            codes[i] = static_cast<uint8_t>(
                static_cast<unsigned>(mx - x > half) | static_cast<unsigned>(x - mx > half) << 1 |
                static_cast<unsigned>(my - y > half) << 2 | static_cast<unsigned>(y - my > half) << 3);
        }
    }
};

constexpr auto &kKernels =
    WidthLoop<CodesLoop, const double *, const double *, size_t, const double *, double, uint8_t *>::kKernels;

}  // namespace

void SideCodes(const double *xs, const double *ys, size_t n, const double *mouse, double half, uint8_t *codes) {
    kKernels.widest()(xs, ys, n, mouse, half, codes);
}

bool SideCodesWith(VectorWidth width, const double *xs, const double *ys, size_t n, const double *mouse, double half,
                   uint8_t *codes) {
    // Leaves codes untouched when that width cannot run here.
    if (!Runs(width)) return false;
    kKernels.at(width)(xs, ys, n, mouse, half, codes);
    return true;
}

}  // namespace vantic
