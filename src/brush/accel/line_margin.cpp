#include "brush/accel/line_margin.h"

#include <algorithm>
#include <utility>

namespace vantic {

namespace {

// Why a cluster the line misses can be passed over. Let the exact test (cull on) accept triangle
// (A, B, C) for the line O + t D, v = |D|. It computes e1 = B - A, e2 = C - A, P = D x e2,
// det = e1.P, T = O - A, uu = T.P, vv = D.(T x e1), and accepts only with det >= F, uu >= 0,
// vv >= 0 and uu + vv <= det, where F = 1e-6 min(1, |D||e1 x e2|) (the determinant's floor). Let
// U, W, Dt be the same formulas in exact arithmetic on the exact corners, e the longest edge and R
// the largest |P - O| over the corners. Rounding bounds |uu - U| and |vv - W| by 11 u R v e and
// |det - Dt| by 11 u v e^2 (u = 2^-53: differences, two-term crosses and three-term dots, each term
// bounded by the product of the norms). By Cramer's rule X = A + (U/Dt) e1 + (W/Dt) e2 lies on the
// line, with weights (1 - U/Dt - W/Dt, U/Dt, W/Dt) that sum to 1 and whose negative parts total at
// most eta = (44 u R v e + 11 u v e^2) / Dt; such a point lies within 2 eta e of the triangle. When
// F >= 64 u v e^2, Dt >= det - 11 u v e^2 >= F / 2, so the line passes within
//     2 eta e <= 220 u v e^2 max(R, e) / F <= 2.2e8 u max(R, e) max(v e^2, e^2 / |e1 x e2|)
// = 2.5e-8 max(R, e) max(v e^2, thin) of the triangle, which lies in the cluster's box. The margin
// below is 2^-24 (6e-8) times the same, twice as much, which covers the rounding of R, e, thin and v
// here; F >= 64 u v e^2 holds when thin and v e^2 are both at most 2^27 (a cluster beyond that is
// always a candidate). A line that misses the box widened by the margin on every side therefore
// cannot be accepted by any of the cluster's triangles. The slab test widens the margin again by
// 2^-40 of every coordinate's size, more than the rounding of its differences, and lets the
// intervals' ends overlap by 2^-40 of their size, more than the rounding of its divisions.
constexpr double kSafeShape = 0x1p27;

}  // namespace

PickLine::PickLine(const double *origin, const double *direction) : o_(origin), d_(direction) {
    v_ = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
    usable_ = v_ > 0.0 && v_ <= 0x1p500;
    for (int k = 0; k < 3; ++k) usable_ = usable_ && std::fabs(origin[k]) <= 0x1p500;
}

bool PickLine::mayMeet(const AxisBox &box, const TriangleShape &shape) const {
    if (!usable_) return true;
    if (!(shape.thin <= kSafeShape) || !(v_ * shape.e2 <= kSafeShape)) return true;
    double reach2 = 0.0, size = 0.0;
    for (int k = 0; k < 3; ++k) {
        const double m = std::max(std::fabs(box.lo[k] - o_[k]), std::fabs(box.hi[k] - o_[k]));
        reach2 += m * m;
        size = std::max(size, std::max(std::fabs(box.lo[k]), std::fabs(box.hi[k])));
    }
    const double reach = std::max(std::sqrt(reach2), std::sqrt(shape.e2));
    const double margin = 0x1p-24 * reach * std::max(v_ * shape.e2, shape.thin);
    const double slack = (margin + 0x1p-40 * (size + std::fabs(o_[0]) + std::fabs(o_[1]) + std::fabs(o_[2]))) *
                         (1.0 + 0x1p-40);
    double low = -HUGE_VAL, high = HUGE_VAL;
    for (int k = 0; k < 3; ++k) {
        const double a = box.lo[k] - o_[k] - slack, b = box.hi[k] - o_[k] + slack;
        if (d_[k] == 0.0) {
            if (a > 0.0 || b < 0.0) return false;  // a non-number fails both
            continue;
        }
        double t0 = a / d_[k], t1 = b / d_[k];
        if (d_[k] < 0.0) std::swap(t0, t1);
        low = t0 > low ? t0 : low;
        high = t1 < high ? t1 : high;
    }
    return !(low > high + 0x1p-40 * (std::fabs(low) + std::fabs(high)));
}


}  // namespace vantic
