// The bounds of a cluster of triangles, its box and its shape, from the corners gathered for it: one
// loop over the cluster's triangles, built at every vector width, each giving the bits of the plain
// loop that grows an AxisBox corner by corner and a TriangleShape triangle by triangle.
#pragma once

#include <cstdint>

#include "brush/accel/line_margin.h"
#include "geometry/vector_width.h"

namespace vantic {

// Triangles per cluster: enough that the clusters' bounds of a 2M-triangle mesh (about 16k of them)
// stay in cache, few enough that a cluster the ray passes costs little to test in full.
constexpr int32_t kClusterTriangles = 128;

// A cluster's triangles, lane by lane: coordinate k of corner i of triangle t is at[3 i + k][t], and
// has[i][t] is 1 when that corner is a point the host has, else 0 (its coordinates are then not
// used; a flag as wide as a coordinate, so that the vector loop keeps both in registers of one
// width). Only the first `triangles` lanes are used; the others need only hold numbers read before.
struct ClusterCorners {
    int32_t triangles = 0;
    double at[9][kClusterTriangles] = {};
    int64_t has[3][kClusterTriangles] = {};
};

// The box of every corner the host has, and the shape of every triangle whose corners all are.
void FitCluster(const ClusterCorners &corners, AxisBox &box, TriangleShape &shape);
// The same at the given width; false (nothing written) when this processor does not run it.
bool FitClusterWith(VectorWidth width, const ClusterCorners &corners, AxisBox &box, TriangleShape &shape);

}  // namespace vantic
