// The pick: the eye ray through the mouse against every triangle of every target, nearest
// front-facing hit taken (the rule is written beside the triangle index); or the screen-space pick
// when the brush asks for it.
//
// The target's triangle index names the triangles the ray may hit, in the defined order; they meet
// the exact test as in the plain walk over the mesh record, which a target without an index takes.
#include <vector>

#include "brush/accel/triangle_index.h"
#include "brush/brush.h"
#include "brush/brush_hit.h"
#include "brush/mouse_ray.h"
#include "brush/point_snapshot.h"
#include "geometry/vector_primitives.h"

namespace vantic {

namespace {

// The hit point is the corner of largest weight and the hit edge runs from it to its heavier
// neighbour, never c0-c2; ties go to the lower corner.
void SetPointAndEdge(Brush *brush) {
    const double *w = brush->hitBarycentric;
    const uint32_t *c = brush->hitTriangle;
    if (w[0] >= w[1] && w[0] >= w[2]) {
        brush->hitPoint = c[0];
        brush->hitEdge[0] = c[0];
        brush->hitEdge[1] = c[1];
    } else if (w[1] >= w[2]) {
        brush->hitPoint = c[1];
        brush->hitEdge[0] = c[1];
        brush->hitEdge[1] = w[0] > w[2] ? c[0] : c[2];
    } else {
        brush->hitPoint = c[2];
        brush->hitEdge[0] = c[2];
        brush->hitEdge[1] = c[1];
    }
}

// The running choice: -1.0 means nothing taken yet; the first hit is taken whatever the sign of its
// t, later ones only when strictly nearer and in front.
struct Choice {
    double best = -1.0;
    bool taken = false;
    int32_t target = 0;  // position in the target list
    int32_t polygon = 0;
    const TriangleIndex *index = nullptr;  // when set, polygon holds the index's triangle number
    int32_t corners[3] = {0, 0, 0};
    double weights[3] = {0, 0, 0};
    double positions[3][3] = {};  // the corners' positions, as the test saw them
};

// The exact test on one triangle; true when it is taken.
bool Offer(Choice &choice, const PixelRay &ray, const double *p0, const double *p1, const double *p2,
           const int32_t *c) {
    double hitT = 0.0, w[3];
    if (!vantic_RayIntersectTriangle2(ray.origin, ray.direction, p0, p1, p2, &hitT, w, 1)) return false;
    if (!(choice.best == -1.0 || (0.0 < hitT && hitT < choice.best))) return false;
    choice.best = hitT;
    choice.taken = true;
    const double *p[3] = {p0, p1, p2};
    for (int i = 0; i < 3; ++i) {
        choice.corners[i] = c[i];
        choice.weights[i] = w[i];
        for (int k = 0; k < 3; ++k) choice.positions[i][k] = p[i][k];
    }
    return true;
}

// Offers triangles of target t to the exact test; corners the host does not have are never offered.
struct TargetWalk {
    Choice &choice;
    const PixelRay &ray;
    PointSnapshot &points;
    int32_t t, count;
    const double *xyz;  // the snapshot's positions; null without memory for them

    bool offer(const int32_t *c) {
        if (!(c[0] >= 0 && c[0] < count && c[1] >= 0 && c[1] < count && c[2] >= 0 && c[2] < count)) return false;
        double p[3][3];
        if (xyz) {
            for (int i = 0; i < 3; ++i)
                for (int k = 0; k < 3; ++k) p[i][k] = xyz[3 * static_cast<size_t>(c[i]) + k];
        } else {
            for (int i = 0; i < 3; ++i) points.position(t, c[i], p[i]);
        }
        if (!Offer(choice, ray, p[0], p[1], p[2], c)) return false;
        choice.target = t;
        return true;
    }
};

void PickTarget(Choice &choice, const PixelRay &ray, PointSnapshot &points, const Brush *brush, int32_t t,
                std::vector<int32_t> &candidates) {
    const TriangleMesh *mesh = brush->targetMeshes ? brush->targetMeshes[t] : nullptr;
    if (!mesh || !mesh->polygons) return;
    TargetWalk walk{choice, ray, points, t, points.pointCount(t), points.positions(t)};
    // The candidates in the defined order: the same hit as the walk over every triangle below.
    const TriangleIndex *index = points.index(t);
    candidates.clear();
    if (index && RayCandidates(*index, ray.origin, ray.direction, candidates)) {
        for (int32_t k : candidates)
            if (walk.offer(TriangleCorners(*index, k))) {
                choice.index = index;
                choice.polygon = k;  // a triangle, until the pick names its polygon
            }
        return;
    }
    for (int32_t j = 0; j < mesh->polygonCount; ++j) {
        const PolygonTriangles &polygon = mesh->polygons[j];
        if (!polygon.triangles) continue;
        for (int32_t k = 0; k < polygon.triangleCount; ++k)
            if (walk.offer(polygon.triangles[k].corners)) {
                choice.index = nullptr;
                choice.polygon = j;
            }
    }
}

}  // namespace

int32_t BrushRayCastOn(Brush *brush, PointSnapshot &points) {
    const PixelRay ray = RayThroughPixel(brush->viewType, brush->mouseX, brush->mouseY);
    Choice choice;
    std::vector<int32_t> candidates;
    for (int32_t t = 0; t < points.targetCount(); ++t) PickTarget(choice, ray, points, brush, t, candidates);
    if (!choice.taken) {
        ClearHitNames(brush);  // a miss keeps hitBarycentric
        return 0;
    }
    brush->hitTarget = points.target(choice.target);
    brush->hitPolygon = choice.index ? PolygonOfTriangle(*choice.index, choice.polygon) : choice.polygon;
    for (int i = 0; i < 3; ++i) {
        brush->hitTriangle[i] = static_cast<uint32_t>(choice.corners[i]);
        brush->hitBarycentric[i] = choice.weights[i];
    }
    vantic_BarycentricToWorld(brush->hitBarycentric, choice.positions[0], choice.positions[1], choice.positions[2],
                              brush->hitPosition);
    SetPointAndEdge(brush);
    brush->hitDistance = choice.best;
    return 1;
}

}  // namespace vantic

int32_t vantic_BrushRayCast(Brush *brush) {
    if (!brush) return 0;
    if (brush->pickMode != VANTIC_PICK_RAY_CAST) {
        vantic::BrushScreenPick(brush, nullptr);
        return 1;
    }
    vantic::PointSnapshot points(brush);
    return vantic::BrushRayCastOn(brush, points);
}
