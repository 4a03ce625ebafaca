// A quad's cut as the ear cutter's first window makes it, written once for the cutter and for the
// loop that cuts many quads at once. Every test is in its plain form (normalised directions) and
// both ears are always tested, so the code has no branches and vectorises lane by lane.
#pragma once

#include <cmath>
#include <cstdint>

#include "geometry/vec3_ops.h"
#include "vanticAPI.h"

namespace vantic {

// The single-precision value of 0.0001, the tolerance of every ear test.
inline constexpr double kEarTolerance = 9.999999747378752e-5;

// How the first window cuts a quad: the front ear (3, 0, 1) and then (1, 2, 3), or the back ear
// (2, 3, 0) and then (0, 1, 2); or neither is an ear and the whole cutter decides.
enum QuadCut : int64_t { kQuadUncut = 0, kQuadFront = 1, kQuadBack = 2 };

namespace quad_window {

// Dot(edge, normalize(p - start)) > -eps: p is on the inner side of the edge, or within the tolerance.
[[gnu::always_inline]] inline bool LeftOf(const double *edge, const double *start, const double *p) {
    double dir[3];
    geo::Direction(start, p, dir);
    return geo::Dot(edge, dir) > -kEarTolerance;
}

// 1 when (first, tip, last) is an ear, given the quad's other corner: convex by the first pass's
// threshold (the tip more than eps left of the closing diagonal last -> first) and without the other
// corner inside it; else 0. The unit directions are those of the closing diagonal and of the edges
// into and out of the tip.
[[gnu::always_inline]] inline int64_t Ear(const double *normal, const double *first, const double *tip,
                                          const double *last, const double *other, const double *closingDir,
                                          const double *intoTipDir, const double *outOfTipDir) {
    double closing[3], tipFromLast[3], intoTip[3], outOfTip[3];
    geo::Cross(normal, closingDir, closing);
    geo::Sub(tip, last, tipFromLast);
    const int64_t convex = geo::Dot(closing, tipFromLast) > kEarTolerance;
    geo::Cross(normal, intoTipDir, intoTip);
    geo::Cross(normal, outOfTipDir, outOfTip);
    // All three tests are made, and combined on lane-wide integers, so that no branch skips one.
    const int64_t inside = int64_t{LeftOf(closing, last, other)} & int64_t{LeftOf(intoTip, first, other)} &
                           int64_t{LeftOf(outOfTip, tip, other)};
    return convex & (1 - inside);
}

}  // namespace quad_window

// The first window (D, C, A, B) = (2, 3, 0, 1) of the quad with corners points (flattened onto its
// plane) and the plane's unit normal: of the front ear (C, A, B) and the back ear (D, C, A), the one
// leaving the blunter angle is cut when it is an ear (a tie takes the front one, as no cut came
// before), else the other when it is one.
[[gnu::always_inline]] inline QuadCut FirstWindowCut(const double *points, const double *normal) {
    const double *p0 = points, *p1 = points + 3, *p2 = points + 6, *p3 = points + 9;
    double ca[3], ab[3], dc[3], bc[3], ad[3];
    geo::Direction(p3, p0, ca);
    geo::Direction(p0, p1, ab);
    geo::Direction(p2, p3, dc);
    geo::Direction(p1, p3, bc);
    geo::Direction(p0, p2, ad);
    const double cosC = geo::Dot(bc, dc);  // the angle the front cut leaves at C
    const double cosA = geo::Dot(ad, ab);  // the angle the back cut leaves at A
    // The choice is made on lane-wide integers: the loop over many quads then keeps one width.
    const int64_t preferFront = (std::fabs(cosC - cosA) < kEarTolerance) | (cosA > cosC);
    const int64_t front = quad_window::Ear(normal, p3, p0, p1, p2, bc, ca, ab);
    const int64_t back = quad_window::Ear(normal, p2, p3, p0, p1, ad, dc, ca);
    const int64_t frontFirst = front ? kQuadFront : (back ? kQuadBack : kQuadUncut);
    const int64_t backFirst = back ? kQuadBack : (front ? kQuadFront : kQuadUncut);
    return static_cast<QuadCut>(preferFront ? frontFirst : backFirst);
}

// The triangles of a quad the first window cut, in corner numbers 0 to 3, written to out (room for
// two); how many, none when it is uncut.
inline int32_t WriteQuadCut(QuadCut cut, Triangle *out) {
    if (cut == kQuadUncut) return 0;
    const int32_t front[2][3] = {{3, 0, 1}, {1, 2, 3}}, back[2][3] = {{2, 3, 0}, {0, 1, 2}};
    const int32_t (*made)[3] = cut == kQuadFront ? front : back;
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < 3; ++i) out[t].corners[i] = made[t][i];
    return 2;
}

}  // namespace vantic
