// Many quads flattened and cut at once, lane by lane as the ear cutter cuts each alone: a mesh of
// quads then costs a few vector instructions per quad instead of a cutter's setup.
#pragma once

#include <cstddef>
#include <cstdint>

#include "geometry/quad_window.h"
#include "geometry/vector_width.h"

namespace vantic {

// Quads per batch.
constexpr size_t kQuadBatch = 64;

// The corners of up to kQuadBatch quads as read from the mesh: coordinate k of corner c of quad i
// is at[3 c + k][i].
struct QuadBatch {
    double at[12][kQuadBatch];
};

// cuts[i] for each of the first count quads: the cut Triangulate makes of it from the same corners
// and their best-fit normal, when its first window makes one (kQuadUncut leaves it to the cutter).
void CutQuads(const QuadBatch &batch, size_t count, QuadCut *cuts);
// The same at the given width; false (nothing written) when this processor does not run it.
bool CutQuadsWith(VectorWidth width, const QuadBatch &batch, size_t count, QuadCut *cuts);

}  // namespace vantic
