// Whether a line may meet any triangle inside a box, as vantic_RayIntersectTriangle2 (cull on)
// decides it, rounding and all: the one test the triangle index rules clusters out by. It never says
// no for a triangle that test accepts (the proof is in line_margin.cpp).
#pragma once

#include <algorithm>
#include <cmath>

namespace vantic {

// An axis-aligned box; lo > hi holds nothing. A coordinate that is not a number opens the box on
// its axis.
struct AxisBox {
    double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
    double hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};

    // What a coordinate adds to the low and the high end. Adding +0.0 turns -0.0 into +0.0: with
    // neither a non-number nor a -0.0 among them, the ends do not depend on the order points come
    // in, so a vector loop that takes them lane by lane finds the same bits.
    static double Low(double v) { return v == v ? v + 0.0 : -HUGE_VAL; }
    static double High(double v) { return v == v ? v + 0.0 : HUGE_VAL; }

    void grow(const double *p) {
        for (int k = 0; k < 3; ++k) {
            const double low = Low(p[k]), high = High(p[k]);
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

    // Never a non-number, nor -0.0: the largest of many does not depend on their order.
    [[gnu::always_inline]] static TriangleShape Of(const double *a, const double *b, const double *c) {
        double e1[3], e2[3], e3[3], n[3];
        for (int k = 0; k < 3; ++k) {
            e1[k] = b[k] - a[k];
            e2[k] = c[k] - a[k];
            e3[k] = c[k] - b[k];
        }
        n[0] = e1[1] * e2[2] - e1[2] * e2[1];
        n[1] = e1[2] * e2[0] - e1[0] * e2[2];
        n[2] = e1[0] * e2[1] - e1[1] * e2[0];
        auto square = [](const double *v) { return v[0] * v[0] + v[1] * v[1] + v[2] * v[2]; };
        const double l1 = square(e1), l2 = square(e2), l3 = square(e3);
        const double e = std::max(std::max(l1, l2), l3);
        const double area = std::sqrt(square(n));
        const double thin = e / area;  // a non-number or infinity for a degenerate or non-finite triangle
        TriangleShape s;
        s.e2 = e <= 0x1p1000 ? e : HUGE_VAL;
        s.thin = thin <= 0x1p1000 ? thin : HUGE_VAL;
        return s;
    }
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
