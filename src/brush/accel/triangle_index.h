// The brush's one acceleration structure: a target's triangles grouped into clusters of nearby ones,
// made when the target is added, and the target's point positions kept from call to call beside it.
//
// What callers may rely on:
//   - Positions. Every call reads every point of the target from the host once (refresh), in the
//     host's order, and compares it with the kept one; only the clusters whose points changed have
//     their bounds recomputed (a refit, never a rebuild). So a call always sees the host's current
//     positions, exactly as if it had read them itself: nothing stale is ever used.
//   - Candidates. RayCandidates lists, in the defined order, a superset of the triangles that
//     vantic_RayIntersectTriangle2 (cull on) can accept for the ray; every other triangle is proven
//     to be refused (the proof is beside the test in triangle_index.cpp). A caller that offers the
//     candidates to the exact test in that order therefore takes the same hit, bit for bit, as the
//     plain walk over every triangle.
//   - "The defined order" of triangles is the order of a walk over the mesh record: polygons in index
//     order, each polygon's triangles in order. The index keeps them in clusters, each in a slot;
//     candidates name slots, and come in the defined order.
//   - The ray pick's rule over that order (written once, here): the first triangle the exact test
//     accepts is taken whatever the sign of its t; a later one replaces the taken one only when its
//     t is strictly between 0 and the taken one's, so on equal t the earlier triangle stays, and a
//     first hit at or behind the eye (t <= 0) is never replaced. Targets are walked in list order.
//   - The triangles are those of the TriangleMesh record the module made when the target was added;
//     the module treats that record as read-only (vanticAPI.h says so). A client that wants other
//     triangles puts its own record in targetMeshes[t], which the pick then walks plainly, or
//     removes and adds the target again.
//   - Points the host no longer has (a mesh that shrank) are never read; triangles naming them, or
//     naming negative indices, are never candidates.
#pragma once

#include <cstdint>
#include <vector>

#include "korrin_host_services.h"
#include "vanticAPI.h"

namespace vantic {

struct TriangleIndex;

// Made from mesh (the target's triangles) and the target's current points, which it reads once.
// Null when out of memory or without triangles; the pick then walks the mesh record.
TriangleIndex *BuildTriangleIndex(const TriangleMesh *mesh, KorrinItem target);
void FreeTriangleIndex(TriangleIndex *index);

// The mesh record and the target the index was made for.
const TriangleMesh *IndexedMesh(const TriangleIndex &index);
KorrinItem IndexedTarget(const TriangleIndex &index);

// Reads the target's count points from the host (each once, in order), keeps them and refits the
// clusters whose points moved. False when out of memory for a grown mesh: nothing is kept then.
bool RefreshPositions(TriangleIndex &index, int32_t count);
// x, y, z of each of the count points of the last refresh.
const double *KeptPositions(const TriangleIndex &index);

// Appends to out the candidates for the line through origin along direction, in the defined order
// (see above): each a slot of the index, which TriangleCorners and PolygonOfTriangle take. Needs a
// refresh in the same call first. False (out as it was) when out of memory.
bool RayCandidates(const TriangleIndex &index, const double *origin, const double *direction,
                   std::vector<int32_t> &out);

// Points come in runs of kPointRun; run r holds points [r * kPointRun, (r + 1) * kPointRun).
constexpr int32_t kPointRun = 64;
// Writes to beyond[r], for each run r of the count points of the last refresh, 1 when every point of
// the run lies provably at a distance at or beyond radius from centre (as the weights measure it: a
// weight of 0), else 0. Points that no triangle uses are never beyond. False when out of memory.
bool RunsBeyond(const TriangleIndex &index, const double *centre, double radius, std::vector<uint8_t> &beyond);

// The three corners of the triangle in a slot (as RayCandidates gives them), and the polygon it
// belongs to; 0 <= slot < IndexedTriangles.
int32_t IndexedTriangles(const TriangleIndex &index);
const int32_t *TriangleCorners(const TriangleIndex &index, int32_t slot);
int32_t PolygonOfTriangle(const TriangleIndex &index, int32_t slot);

}  // namespace vantic
