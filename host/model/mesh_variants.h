// Meshes as users paint them, made from others: subdivided as a modeller stores it, renumbered at
// random as an edit or a merge leaves it, and an irregular generated surface. For tests and
// benchmarks that must not see only grids.
#pragma once

#include <cstdint>

#include "model/mesh.h"

namespace vhost {

// Every triangle split in four by its edge midpoints (other polygons are fanned into triangles
// first); each new point is appended when its edge is first met.
MeshData Subdivided(const MeshData &mesh);
// Subdivided until it has at least `points` points.
MeshData SubdividedTo(MeshData mesh, size_t points);
// The same mesh with its points and its polygons in an order drawn from seed.
MeshData Shuffled(const MeshData &mesh, uint64_t seed);
// A closed surface of triangles of very different sizes and shapes, around the origin with a radius
// of about 1: a sphere of uneven bands (some thin, some wide) whose points are pushed in and out.
MeshData MakeBlob(uint64_t seed, int32_t segments = 96, int32_t rings = 48);

}  // namespace vhost
