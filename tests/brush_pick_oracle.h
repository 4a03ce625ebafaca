// The ray-cast pick's defined walk, written out plainly as the oracle the fast pick is compared with
// bit for bit: every triangle of every target's triangle mesh in order, its corners fetched from the
// host, the exact test with cull on, the first hit taken whatever its sign and later ones only when
// strictly nearer and in front; triangles naming points the mesh no longer has are passed over.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "brush/mouse_ray.h"
#include "geometry/vector_primitives.h"
#include "services/service_map.h"
#include "vanticAPI.h"

namespace brushtest {

// Every hit field and the result of one pick.
struct Hit {
    int32_t result;
    uint32_t target, triangle[3], point, edge[2];
    int32_t polygon;
    double barycentric[3], position[3], distance;
};

inline Hit Fields(const Brush &b, int32_t result) {
    Hit h{};
    h.result = result;
    h.target = b.hitTarget;
    h.polygon = b.hitPolygon;
    h.point = b.hitPoint;
    h.distance = b.hitDistance;
    for (int i = 0; i < 3; ++i) {
        h.triangle[i] = b.hitTriangle[i];
        h.barycentric[i] = b.hitBarycentric[i];
        h.position[i] = b.hitPosition[i];
    }
    h.edge[0] = b.hitEdge[0];
    h.edge[1] = b.hitEdge[1];
    return h;
}

inline std::string Describe(const Hit &h) {
    char text[400];
    std::snprintf(text, sizeof text,
                  "result %d target %u polygon %d triangle (%u %u %u) w (%a %a %a) at (%a %a %a) t %a", h.result,
                  h.target, h.polygon, h.triangle[0], h.triangle[1], h.triangle[2], h.barycentric[0], h.barycentric[1],
                  h.barycentric[2], h.position[0], h.position[1], h.position[2], h.distance);
    return text;
}

inline bool SameBits(const Hit &a, const Hit &b) {
    return a.result == b.result && a.target == b.target && a.polygon == b.polygon && a.point == b.point &&
           std::memcmp(a.triangle, b.triangle, sizeof a.triangle) == 0 &&
           std::memcmp(a.edge, b.edge, sizeof a.edge) == 0 &&
           std::memcmp(a.barycentric, b.barycentric, sizeof a.barycentric) == 0 &&
           std::memcmp(a.position, b.position, sizeof a.position) == 0 &&
           std::memcmp(&a.distance, &b.distance, sizeof a.distance) == 0;
}

// The plain walk, written out on its own. Triangles that name points the mesh no longer has are passed
// over.
inline Hit OraclePick(const Brush &b) {
    static auto *meshPoint = vhost::ServiceAs<fxMeshPoint_fn>("fxMeshPoint");
    static auto *numPoints = vhost::ServiceAs<fxMeshNumPoints_fn>("fxMeshNumPoints");
    const vantic::PixelRay ray = vantic::RayThroughPixel(b.viewType, b.mouseX, b.mouseY);
    Hit h = Fields(b, 0);
    double best = -1.0;
    bool taken = false;
    for (int32_t t = 0; t < b.targetCount; ++t) {
        const TriangleMesh *mesh = b.targetMeshes[t];
        if (!mesh || !mesh->polygons) continue;
        int32_t count = 0;
        numPoints(b.targetIds[t], &count, 0);
        for (int32_t j = 0; j < mesh->polygonCount; ++j) {
            const PolygonTriangles &polygon = mesh->polygons[j];
            if (!polygon.triangles) continue;
            for (int32_t k = 0; k < polygon.triangleCount; ++k) {
                const int32_t *c = polygon.triangles[k].corners;
                if (c[0] < 0 || c[1] < 0 || c[2] < 0 || c[0] >= count || c[1] >= count || c[2] >= count) continue;
                double p[3][3], s = 0.0, w[3];
                for (int i = 0; i < 3; ++i) meshPoint(b.targetIds[t], c[i], p[i], 1);
                if (!vantic_RayIntersectTriangle2(ray.origin, ray.direction, p[0], p[1], p[2], &s, w, 1)) continue;
                if (!(best == -1.0 || (0.0 < s && s < best))) continue;
                best = s;
                taken = true;
                h.target = b.targetIds[t];
                h.polygon = j;
                for (int i = 0; i < 3; ++i) {
                    h.triangle[i] = static_cast<uint32_t>(c[i]);
                    h.barycentric[i] = w[i];
                }
            }
        }
    }
    if (!taken) {
        Hit miss{};
        std::memcpy(miss.barycentric, h.barycentric, sizeof miss.barycentric);
        return miss;
    }
    double p[3][3];
    for (int i = 0; i < 3; ++i) meshPoint(h.target, static_cast<int32_t>(h.triangle[i]), p[i], 1);
    vantic_BarycentricToWorld(h.barycentric, p[0], p[1], p[2], h.position);
    const double *w = h.barycentric;
    const uint32_t *c = h.triangle;
    const int heavy = w[0] >= w[1] && w[0] >= w[2] ? 0 : (w[1] >= w[2] ? 1 : 2);
    h.point = c[heavy];
    h.edge[0] = c[heavy];
    h.edge[1] = heavy == 0 ? c[1] : (heavy == 1 ? (w[0] > w[2] ? c[0] : c[2]) : c[1]);
    h.distance = best;
    h.result = 1;
    return h;
}

}  // namespace brushtest
