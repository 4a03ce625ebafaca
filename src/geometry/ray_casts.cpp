// Nearest ray hit on one host polygon or on a whole host mesh, by brute force over fresh
// triangulations of the current (deformed) positions; a whole mesh reads each of its points once.
#include <new>
#include <vector>

#include "binding/host_lists.h"
#include "binding/host_table.h"
#include "geometry/mesh_queries.h"
#include "geometry/triangulation.h"
#include "geometry/vec3_ops.h"
#include "geometry/vector_primitives.h"

namespace {

// -1.0 is both "nothing found yet" and the reported distance of a miss.
constexpr double kNoHit = -1.0;

// The first hit always counts; later ones only when strictly nearer, so ties keep the earlier one.
bool Nearer(double t, double best) { return best == kNoHit || (0 < t && t < best); }

struct Hit {
    double t = kNoHit;
    int32_t points[3] = {0, 0, 0};
    double weights[3] = {0.0, 0.0, 0.0};
    bool found = false;
};

// The nearest hit among count triangles in order, the position of a corner at position(point, spare):
// where it is kept, or in spare, filled by ReadPointInto.
template <class Position>
Hit NearestTriangle(const double *o, const double *d, const Triangle *triangles, int32_t count, Position &&position,
                    int32_t cull) {
    Hit best;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t *corners = triangles[i].corners;
        double spare[3][3], s = 0, w[3];
        const double *p[3];
        for (int k = 0; k < 3; ++k) p[k] = position(corners[k], spare[k]);
        if (!vantic_RayIntersectTriangle(o, d, p[0], p[1], p[2], &s, w, cull) || !Nearer(s, best.t)) continue;
        best.t = s;
        vantic::geo::Copy(w, best.weights);
        for (int k = 0; k < 3; ++k) best.points[k] = corners[k];
        best.found = true;
    }
    return best;
}

void ReadPoint(KorrinItem mesh, int32_t point, double *out) {
    FX(fxMeshPoint)(mesh, point, out, KORRIN_POSITIONS_CURRENT);
}

// The point read into spare, which stays at 0 where the host refuses the read.
const double *ReadPointInto(KorrinItem mesh, int32_t point, double *spare) {
    spare[0] = spare[1] = spare[2] = 0.0;
    ReadPoint(mesh, point, spare);
    return spare;
}

// The whole mesh with each point read once: the host cannot change during the call, so every
// polygon is triangulated and tested on the positions it would read itself. Throws std::bad_alloc.
Hit NearestOnMesh(const double *o, const double *d, KorrinItem mesh, int32_t polygons, int32_t cull,
                  int32_t &polygon) {
    const int32_t n = vantic::MeshPointCount(mesh);
    std::vector<double> xyz(n > 0 ? 3 * static_cast<size_t>(n) : 0);
    for (int32_t i = 0; i < n; ++i) ReadPoint(mesh, i, &xyz[3 * static_cast<size_t>(i)]);
    // Read where they are kept: a copy just written would be read back before it is settled. A corner
    // the host does not count among its points is asked for, as the polygon would.
    auto position = [&](int32_t point, double *spare) {
        return point >= 0 && point < n ? &xyz[3 * static_cast<size_t>(point)] : ReadPointInto(mesh, point, spare);
    };
    std::vector<int32_t> corners;
    std::vector<double> flat;
    std::vector<Triangle> triangles;
    Hit best;
    for (int32_t i = 0; i < polygons; ++i) {
        vantic::ReadPolygonCorners(mesh, i, corners);
        const int32_t k = static_cast<int32_t>(corners.size());
        if (k < 3) continue;
        triangles.resize(static_cast<size_t>(k - 2));
        flat.resize(k == 3 ? 0 : 3 * static_cast<size_t>(k));  // every entry written below
        if (k > 3)
            for (size_t j = 0; j < corners.size(); ++j) {
                double *to = &flat[3 * j];
                const double *from = position(corners[j], to);
                if (from != to) vantic::geo::Copy(from, to);
            }
        const int32_t count = vantic::TriangulateCorners(corners.data(), k, flat.data(), triangles.data());
        const Hit hit = NearestTriangle(o, d, triangles.data(), count, position, cull);
        // A missed polygon reports -1.0, which must not pass as a first hit.
        if (!hit.found || !Nearer(hit.t, best.t)) continue;
        best = hit;
        polygon = i;
    }
    return best;
}

// The same, one polygon at a time through the host, where there is no memory for the points.
Hit NearestPolygonByPolygon(const double *o, const double *d, KorrinItem mesh, int32_t polygons, int32_t cull,
                            int32_t &polygon) {
    Hit best;
    for (int32_t i = 0; i < polygons; ++i) {
        Hit hit;
        if (!vantic_RayIntersectPolygon(o, d, mesh, i, &hit.t, hit.points, hit.weights, cull) || !Nearer(hit.t, best.t))
            continue;
        hit.found = true;
        best = hit;
        polygon = i;
    }
    return best;
}

}  // namespace

int32_t vantic_RayIntersectPolygon(const double *o, const double *d, KorrinItem mesh, int32_t poly, double *t,
                                   int32_t *points, double *weights, int32_t cull) {
    if (!o || !d || !t || !points || !weights) return 0;
    int32_t count = 0;
    Triangle *triangles = vantic_TriangulatePolyId(mesh, poly, &count, KORRIN_POSITIONS_CURRENT);
    const Hit best = NearestTriangle(
        o, d, triangles, count, [&](int32_t point, double *spare) { return ReadPointInto(mesh, point, spare); }, cull);
    vantic_FreeTriangle(triangles);
    *t = best.t;
    if (!best.found) return 0;
    vantic::geo::Copy(best.weights, weights);
    for (int k = 0; k < 3; ++k) points[k] = best.points[k];
    return 1;
}

int32_t vantic_RayIntersectTarget(const double *o, const double *d, KorrinItem mesh, double *t, int32_t *poly,
                                  int32_t *points, double *weights, int32_t cull) {
    if (!o || !d || !t || !poly || !points || !weights) return 0;
    const int32_t polygons = vantic::MeshPolygonCount(mesh);
    int32_t polygon = 0;
    Hit best;
    if (polygons > 0) {
        try {
            best = NearestOnMesh(o, d, mesh, polygons, cull, polygon);
        } catch (const std::bad_alloc &) {
            best = NearestPolygonByPolygon(o, d, mesh, polygons, cull, polygon);
        }
    }
    *t = best.t;
    if (!best.found) return 0;
    *poly = polygon;
    for (int k = 0; k < 3; ++k) points[k] = best.points[k];
    vantic::geo::Copy(best.weights, weights);
    return 1;
}
