// Host polygons to Triangle records of mesh point indices.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "binding/host_lists.h"
#include "binding/host_table.h"
#include "geometry/quad_cuts.h"
#include "geometry/triangulation.h"
#include "geometry/vec3_ops.h"

namespace {

struct FreeBlock {
    void operator()(void *block) const { std::free(block); }
};

// The lists a triangulation reads into, kept from one polygon to the next so that a whole mesh does
// not allocate them afresh for every polygon.
struct PolygonLists {
    std::vector<int32_t> corners;
    std::vector<double> positions;
};

// The count triangles in out, numbered by their polygon's corners, renumbered as the mesh points
// those corners are.
void NameCorners(Triangle *out, int32_t count, const int32_t *corners) {
    for (int32_t t = 0; t < count; ++t)
        for (int32_t &corner : out[t].corners) corner = corners[corner];
}

// A corner's position; 0, 0, 0 when the host refuses the read, so that the triangles depend on the
// polygon alone, never on the one read before it.
void ReadCorner(KorrinItem mesh, int32_t corner, double *position, int32_t selector) {
    position[0] = position[1] = position[2] = 0.0;
    FX(fxMeshPoint)(mesh, corner, position, selector);
}

// Cuts the polygon whose corners (3 or more) lists holds into out, which has room for corners - 2
// triangles; how many. Throws std::bad_alloc when out of memory.
int32_t Cut(KorrinItem mesh, int32_t selector, PolygonLists &lists, Triangle *out) {
    const std::vector<int32_t> &corners = lists.corners;
    const int32_t n = static_cast<int32_t>(corners.size());
    // A triangle is its own triangulation: its positions are not read.
    std::vector<double> &positions = lists.positions;
    positions.resize(n == 3 ? 0 : 3 * static_cast<size_t>(n));
    if (n > 3)
        for (int32_t i = 0; i < n; ++i) ReadCorner(mesh, corners[static_cast<size_t>(i)], &positions[3 * static_cast<size_t>(i)], selector);
    return vantic::TriangulateCorners(corners.data(), n, positions.data(), out);
}

// Throws std::bad_alloc when out of memory, having freed what it took.
Triangle *TriangulatePolygon(KorrinItem mesh, int32_t poly, int32_t *count, int32_t selector) {
    PolygonLists lists;
    vantic::ReadPolygonCorners(mesh, poly, lists.corners);
    const int32_t n = static_cast<int32_t>(lists.corners.size());
    if (n < 3) {
        *count = 0;
        return nullptr;
    }
    std::unique_ptr<Triangle, FreeBlock> triangles(
        static_cast<Triangle *>(std::calloc(static_cast<size_t>(n - 2), sizeof(Triangle))));
    if (!triangles) throw std::bad_alloc();
    *count = Cut(mesh, selector, lists, triangles.get());
    return triangles.release();
}

// The block being filled: grown by doubling, then trimmed to what it holds.
struct TriangleBlock {
    std::unique_ptr<Triangle, FreeBlock> data;
    size_t size = 0, capacity = 0;

    // Room for more triangles after size; throws std::bad_alloc when out of memory.
    Triangle *reserve(size_t more) {
        if (size + more > capacity) {
            const size_t wanted = std::max(size + more, 2 * capacity);
            auto *grown = static_cast<Triangle *>(std::realloc(data.get(), wanted * sizeof(Triangle)));
            if (!grown) throw std::bad_alloc();
            (void)data.release();
            data.reset(grown);
            capacity = wanted;
        }
        return data.get() + size;
    }
};

// Quads read but not yet cut, in polygon order; cut a batch at a time, their triangles go to the block
// before any later polygon's.
class PendingQuads {
public:
    bool full() const { return count_ == vantic::kQuadBatch; }

    void add(KorrinItem mesh, int32_t polygon, const std::vector<int32_t> &corners, int32_t selector) {
        polygon_[count_] = polygon;
        for (int c = 0; c < 4; ++c) {
            corners_[count_][c] = corners[static_cast<size_t>(c)];
            double p[3];
            ReadCorner(mesh, corners_[count_][c], p, selector);
            for (int k = 0; k < 3; ++k) batch_.at[3 * c + k][count_] = p[k];
        }
        ++count_;
    }

    // Cuts the quads into the block, and notes each one's count; throws std::bad_alloc when out of
    // memory.
    void cut(TriangleBlock &block, PolygonTriangles *polygons, std::vector<bool> &made) {
        vantic::QuadCut cuts[vantic::kQuadBatch];
        vantic::CutQuads(batch_, count_, cuts);
        for (size_t q = 0; q < count_; ++q) {
            Triangle *out = block.reserve(2);
            int32_t count = vantic::WriteQuadCut(cuts[q], out);
            if (count > 0) {
                NameCorners(out, count, corners_[q]);
            } else {  // left to the whole cutter, from the corners as read
                double positions[12];
                for (int j = 0; j < 12; ++j) positions[j] = batch_.at[j][q];
                count = vantic::TriangulateCorners(corners_[q], 4, positions, out);
            }
            polygons[polygon_[q]].triangleCount = count;
            block.size += static_cast<size_t>(count);
            made[static_cast<size_t>(polygon_[q])] = true;
        }
        count_ = 0;
    }

private:
    vantic::QuadBatch batch_;
    int32_t polygon_[vantic::kQuadBatch];
    int32_t corners_[vantic::kQuadBatch][4];
    size_t count_ = 0;
};

}  // namespace

int32_t vantic::TriangulateCorners(const int32_t *corners, int32_t n, double *positions, Triangle *out) {
    if (n < 3) return 0;
    if (n == 3) {
        for (int i = 0; i < 3; ++i) out->corners[i] = corners[i];
        return 1;
    }
    double normal[3];
    vantic::geo::FlattenPolygon(positions, n, normal);
    const int32_t k = Triangulate(n, positions, normal, out);
    NameCorners(out, k, corners);
    return k;
}

Triangle *vantic_TriangulatePolyId(KorrinItem mesh, int32_t poly, int32_t *count, int32_t selector) {
    if (!count) return nullptr;
    // A negative index is as absent as one past the end: never ask the host for it.
    if (poly < 0 || poly >= vantic::MeshPolygonCount(mesh)) return nullptr;
    try {
        return TriangulatePolygon(mesh, poly, count, selector);
    } catch (const std::bad_alloc &) {
        return nullptr;  // out of memory: as if the polygon were absent
    }
}

TriangleMesh *vantic_TriangulateTarget(KorrinItem mesh, int32_t selector) {
    const int32_t polygonCount = vantic::MeshPolygonCount(mesh);
    if (polygonCount < 1) return nullptr;
    auto *record = static_cast<TriangleMesh *>(std::calloc(1, sizeof(TriangleMesh)));
    auto *polygons =
        static_cast<PolygonTriangles *>(std::calloc(static_cast<size_t>(polygonCount), sizeof(PolygonTriangles)));
    if (!record || !polygons) {  // out of memory: no mesh rather than a half-made one
        std::free(record);
        std::free(polygons);
        return nullptr;
    }
    record->polygonCount = polygonCount;
    record->polygons = polygons;
    try {
        PolygonLists lists;
        TriangleBlock block;
        block.reserve(static_cast<size_t>(polygonCount));  // a triangle each, as most meshes painted have
        std::vector<bool> cut(static_cast<size_t>(polygonCount));  // 3 corners or more: triangles not null
        auto quads = std::make_unique<PendingQuads>();
        for (int32_t i = 0; i < polygonCount; ++i) {
            vantic::ReadPolygonCorners(mesh, i, lists.corners);
            const int32_t n = static_cast<int32_t>(lists.corners.size());
            if (n < 3) continue;
            if (n == 4) {
                quads->add(mesh, i, lists.corners, selector);
                if (quads->full()) quads->cut(block, polygons, cut);
                continue;
            }
            quads->cut(block, polygons, cut);
            const int32_t made = Cut(mesh, selector, lists, block.reserve(static_cast<size_t>(n - 2)));
            polygons[i].triangleCount = made;
            block.size += static_cast<size_t>(made);
            cut[static_cast<size_t>(i)] = true;
        }
        quads->cut(block, polygons, cut);
        // Trimmed; at least one triangle, so that every polygon cut has a non-null place in it.
        auto *trimmed = static_cast<Triangle *>(
            std::realloc(block.data.get(), std::max<size_t>(block.size, 1) * sizeof(Triangle)));
        if (trimmed) {
            (void)block.data.release();
            block.data.reset(trimmed);
        }
        // Every polygon cut has its place in the block, one after another: vantic_FreeMesh tells the
        // block by that. Without one, the block is nobody's and goes.
        Triangle *at = block.data.get();
        bool placed = false;
        for (int32_t i = 0; i < polygonCount; ++i) {
            if (!cut[static_cast<size_t>(i)]) continue;
            polygons[i].triangles = at;
            at += polygons[i].triangleCount;
            placed = true;
        }
        if (placed) (void)block.data.release();
    } catch (const std::bad_alloc &) {
        // A polygon left out would be a hole no pick could tell from the mesh's own: no mesh at all.
        std::free(polygons);
        std::free(record);
        return nullptr;
    }
    return record;
}

namespace {

// The one allocation that holds every polygon's triangles, when they lie one after another from the
// first polygon that has any, as vantic_TriangulateTarget makes them; null when they do not (or there
// are none). Separate allocations never lie so: a heap keeps its own bookkeeping between two blocks,
// so a block never starts where the triangles of the one before end (an allocator without it could
// make a client's separate arrays look like one; then the first alone is freed and the rest leak, but
// nothing is freed that was not allocated).
Triangle *OneBlock(const TriangleMesh &mesh) {
    Triangle *first = nullptr;
    const Triangle *next = nullptr;
    for (int32_t i = 0; i < mesh.polygonCount; ++i) {
        const PolygonTriangles &p = mesh.polygons[i];
        if (!p.triangles) continue;
        if (!first) first = p.triangles;
        else if (p.triangles != next) return nullptr;
        next = p.triangles + (p.triangleCount > 0 ? p.triangleCount : 0);
    }
    return first;
}

}  // namespace

void vantic_FreeMesh(TriangleMesh *mesh) {
    if (!mesh) return;
    if (mesh->polygons) {
        if (Triangle *block = OneBlock(*mesh))
            std::free(block);
        else
            for (int32_t i = 0; i < mesh->polygonCount; ++i) std::free(mesh->polygons[i].triangles);
    }
    std::free(mesh->polygons);
    mesh->polygons = nullptr;
    mesh->polygonCount = 0;
    std::free(mesh);
}

void vantic_FreeTriangle(void *block) {
    if (block) std::free(block);
}
