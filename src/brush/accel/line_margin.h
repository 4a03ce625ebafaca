// Whether a line may meet any triangle inside a box, as vantic_RayIntersectTriangle2 (cull on)
// decides it, rounding and all: the one test the triangle index rules clusters out by. It never says
// no for a triangle that test accepts (the proof is in line_margin.cpp).
#pragma once

#include <cmath>

namespace vantic {

// An axis-aligned box; lo > hi holds nothing. A coordinate that is not a number opens the box on
// its axis.
struct AxisBox {
    double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
    double hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};

    void grow(const double *p) {
        for (int k = 0; k < 3; ++k) {
            const bool number = p[k] == p[k];
            const double low = number ? p[k] : -HUGE_VAL, high = number ? p[k] : HUGE_VAL;
            lo[k] = low < lo[k] ? low : lo[k];
            hi[k] = high > hi[k] ? high : hi[k];
        }
    }
    void grow(const AxisBox &b) {
        for (int k = 0; k < 3; ++k) {
            lo[k] = b.lo[k] < lo[k] ? b.lo[k] : lo[k];
            hi[k] = b.hi[k] > hi[k] ? b.hi[k] : hi[k];
        }
    }
};

// What the margin needs of a group of triangles: the largest squared edge e² and the largest
// e²/|n| (n the cross of two edges: how thin a triangle is). +infinity when some triangle is
// degenerate or not finite: a line may then meet the group anywhere.
struct TriangleShape {
    double e2 = 0.0;
    double thin = 0.0;

    static TriangleShape Of(const double *a, const double *b, const double *c);
    void grow(const TriangleShape &s) {
        e2 = s.e2 > e2 ? s.e2 : e2;
        thin = s.thin > thin ? s.thin : thin;
    }
};

// The line through origin along direction (the pick's eye ray; hits behind the origin count too).
class PickLine {
public:
    PickLine(const double *origin, const double *direction);
    // False only when no triangle of the given shape inside box can be accepted.
    bool mayMeet(const AxisBox &box, const TriangleShape &shape) const;

private:
    const double *o_, *d_;
    double v_;     // |direction|
    bool usable_;  // finite and not too large for the margin's arithmetic
};

}  // namespace vantic
