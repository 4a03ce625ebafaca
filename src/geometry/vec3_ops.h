// Small inline helpers on double[3] shared by the module's sources. Every sum runs x, y, z in that
// order and every product is written as the formulas read, so results are the same bit for bit
// wherever the helpers are used.
#pragma once

#include <cmath>

namespace vantic::geo {

inline void Sub(const double *a, const double *b, double *out) {
    out[0] = a[0] - b[0];
    out[1] = a[1] - b[1];
    out[2] = a[2] - b[2];
}

inline double Dot(const double *a, const double *b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

inline void Cross(const double *a, const double *b, double *out) {
    const double x = a[1] * b[2] - a[2] * b[1];
    const double y = a[2] * b[0] - a[0] * b[2];
    const double z = a[0] * b[1] - a[1] * b[0];
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

inline double Length(const double *v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// |a - b|
inline double Distance(const double *a, const double *b) {
    double d[3];
    Sub(a, b, d);
    return Length(d);
}

inline void Copy(const double *from, double *to) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

// x moved onto the line through from and to: from + u (to - from), u = ((x - from) . (to - from)) /
// |to - from|^2, unclamped.
inline void ProjectOnLine(const double *from, const double *to, double *x) {
    double edge[3], rel[3];
    Sub(to, from, edge);
    Sub(x, from, rel);
    const double u = Dot(rel, edge) / Dot(edge, edge);
    for (int i = 0; i < 3; ++i) x[i] = from[i] + u * edge[i];
}

// v scaled to unit length as vantic_Normalize scales it: by the rounded reciprocal of the length.
inline void Normalize(double *v) {
    const double s = 1 / std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    v[0] = v[0] * s;
    v[1] = v[1] * s;
    v[2] = v[2] * s;
}

// normalize(to - from)
inline void Direction(const double *from, const double *to, double *out) {
    Sub(to, from, out);
    Normalize(out);
}

// The unit normal of the polygon with count corners (Newell's sums, corner by corner from the edge
// that closes it), as vantic_ComputeBestFitNormal finds it.
inline void BestFitNormal(const double *points, int count, double *normal) {
    double n[3] = {0, 0, 0};
    const double *prev = points + 3 * (count - 1);
    for (int i = 0; i < count; ++i) {
        const double *cur = points + 3 * i;
        n[0] += (prev[1] - cur[1]) * (prev[2] + cur[2]);
        n[1] += (prev[2] - cur[2]) * (prev[0] + cur[0]);
        n[2] += (prev[0] - cur[0]) * (prev[1] + cur[1]);
        prev = cur;
    }
    Normalize(n);
    Copy(n, normal);
}

// p moved along n onto the plane through q, as vantic_PointOnPlane moves it: out = p - s n with
// s = (n . (p - q)) / (n . n). out may be p: each component is read before it is written.
inline void PointOnPlane(const double *p, const double *n, const double *q, double *out, double *sn) {
    double pq[3];
    Sub(p, q, pq);
    const double s = Dot(n, pq) / Dot(n, n);
    sn[0] = s * n[0];
    sn[1] = s * n[1];
    sn[2] = s * n[2];
    Sub(p, sn, out);
}

// The polygon's best-fit normal, and its corners after the first moved onto the plane through the
// first along it: what the ear cutter assumes of the corners it gets.
inline void FlattenPolygon(double *points, int count, double *normal) {
    BestFitNormal(points, count, normal);
    double moved[3];
    for (int i = 1; i < count; ++i) PointOnPlane(points + 3 * i, normal, points, points + 3 * i, moved);
}

inline void Zero(double *v) { v[0] = v[1] = v[2] = 0.0; }

inline void Set(double *v, double x, double y, double z) {
    v[0] = x;
    v[1] = y;
    v[2] = z;
}

// Whether two positions are the same point, coordinate for coordinate.
inline bool SamePoint(const double *p, const double *q) { return p[0] == q[0] && p[1] == q[1] && p[2] == q[2]; }

}  // namespace vantic::geo
