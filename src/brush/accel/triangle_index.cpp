#include "brush/accel/triangle_index.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "binding/host_lists.h"
#include "binding/host_table.h"
#include "brush/accel/cluster_fit.h"

namespace vantic {

struct TriangleIndex {
    const TriangleMesh *mesh = nullptr;
    KorrinItem target = 0;
    int32_t triangleCount = 0;
    int32_t cornerBound = 0;               // one past the largest corner index
    std::vector<int32_t> polygonStarts;    // polygon j owns triangles [starts[j], starts[j + 1]), unless
    int32_t polygonTriangles = 0;          // every polygon has this many (then no starts are kept)
    // The triangles' corners in the defined order, 3 per triangle: the mesh record's own block, read
    // in place (the record is the module's and read-only, and lives as long as the index), or a copy
    // in spare when its triangles do not lie in one block.
    const int32_t *flat = nullptr;
    std::vector<int32_t> spare;
    // Clusters: triangles grouped along a space-filling curve over their first corners, in slots:
    // cluster c holds slots [c * kClusterTriangles, ...); slot s holds triangle number triangleOf[s]
    // (its place in the defined order). Nearby triangles of a mesh stored in order lie near one
    // another in flat, so a pass over a cluster reads few runs of it.
    int32_t clusterCount = 0;
    std::vector<int32_t> triangleOf;
    // Each point used by a triangle has one home cluster (the first to use it), where a change to it
    // is marked during the refresh; a cluster is refitted when a change is marked in any cluster whose
    // points its triangles use (its reach).
    std::vector<int32_t> home;              // per point below cornerBound; -1 when unused
    std::vector<int32_t> reachStart, reach;
    // The home clusters of each run of kPointRun points below cornerBound, each once: run r's are
    // runHomes[runStart[r] .. runStart[r + 1]), -1 standing for points without one.
    std::vector<int32_t> runStart, runHomes;
    // Kept from call to call, and compared with the host's positions on every refresh.
    std::vector<double> xyz;
    int32_t count = -1;                     // points kept; -1 before the first read
    std::vector<AxisBox> box;
    std::vector<TriangleShape> shape;
    std::vector<uint8_t> moved;             // per home cluster: a point of it changed since the refit
    bool allMoved = true;
};

namespace {

// Corner c is a point the host has.
bool Within(int32_t c, int32_t count) { return static_cast<uint32_t>(c) < static_cast<uint32_t>(count); }

// The mesh's triangles in the defined order, 3 corners each: read in place where they lie in one
// array (as the module's triangulation makes them), else copied into the index's spare. Counts them,
// and notes each polygon's first triangle (or that every polygon has as many) and the largest corner.
void Flatten(const TriangleMesh &mesh, TriangleIndex &index) {
    std::vector<int32_t> &spare = index.spare;
    size_t triangles = 0;
    const Triangle *base = nullptr;
    bool contiguous = true;
    // Every polygon with the same number of triangles (a mesh of triangles, or of quads): then
    // polygon j owns triangles [j m, (j + 1) m) and no starts are kept.
    const int32_t m = mesh.polygonCount > 0 && mesh.polygons[0].triangles ? mesh.polygons[0].triangleCount : 0;
    bool uniform = m > 0;
    for (int32_t j = 0; j < mesh.polygonCount; ++j) {
        const PolygonTriangles &p = mesh.polygons[j];
        uniform = uniform && p.triangles && p.triangleCount == m;
        if (!p.triangles || p.triangleCount <= 0) continue;
        if (!base) base = p.triangles;
        contiguous = contiguous && p.triangles == base + triangles;
        triangles += static_cast<size_t>(p.triangleCount);
    }
    // Triangle numbers are int32_t, as in the mesh record.
    if (triangles > static_cast<size_t>(INT32_MAX / 3)) throw std::bad_alloc();
    index.polygonTriangles = uniform ? m : 0;
    if (!uniform) index.polygonStarts.resize(static_cast<size_t>(mesh.polygonCount) + 1);
    if (!contiguous) spare.resize(3 * triangles);
    int32_t k = 0;
    for (int32_t j = 0; j < mesh.polygonCount; ++j) {
        if (!uniform) index.polygonStarts[static_cast<size_t>(j)] = k;
        const PolygonTriangles &p = mesh.polygons[j];
        if (!p.triangles || p.triangleCount <= 0) continue;
        if (!contiguous)
            std::memcpy(spare.data() + 3 * static_cast<size_t>(k), p.triangles,
                        static_cast<size_t>(p.triangleCount) * sizeof(Triangle));
        k += p.triangleCount;
    }
    if (!uniform) index.polygonStarts[static_cast<size_t>(mesh.polygonCount)] = k;
    static_assert(sizeof(Triangle) == 3 * sizeof(int32_t));
    const int32_t *flat = contiguous && base ? base->corners : spare.data();
    index.flat = flat;
    index.triangleCount = k;
    int32_t top = -1;
    for (size_t i = 0; i < 3 * triangles; ++i) top = std::max(top, flat[i]);
    index.cornerBound = top < INT32_MAX ? top + 1 : INT32_MAX;
}

// Spreads the low 10 bits of x to every third bit.
uint32_t Spread(uint32_t x) {
    x &= 0x3ff;
    x = (x | (x << 16)) & 0x30000ff;
    x = (x | (x << 8)) & 0x300f00f;
    x = (x | (x << 4)) & 0x30c30c3;
    x = (x | (x << 2)) & 0x9249249;
    return x;
}

// Orders the triangles along a Morton curve over their first corners (at the positions read when
// the target was added; the order only decides speed, never a result) and cuts them into clusters.
// A triangle's first corner stands for its centre: one key per point, made in the host's order, is
// then all a triangle reads, which on a mesh stored in random order costs one scattered read instead
// of three. The curve runs through cells, a few dozen triangles of a surface each, and the triangles
// of a cell follow one another in the defined order: one counting pass sorts them.
void Cluster(TriangleIndex &index) {
    const int32_t *flat = index.flat;
    const int32_t n = index.count;
    const double *xyz = index.xyz.data();
    AxisBox all;
    for (int32_t i = 0; i < n; ++i) {
        const double *p = xyz + 3 * static_cast<size_t>(i);
        if (std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2])) all.grow(p);
    }
    const size_t triangles = static_cast<size_t>(index.triangleCount);
    // Cells per axis: 2^bits, with about 2^(2 bits) cells on a surface and 16 to 128 triangles in each,
    // up to 128 per axis (2^21 cells, whose counts take 8 MB).
    int bits = 1;
    while (bits < 7 && (size_t{1} << (2 * bits + 6)) < triangles) ++bits;
    const uint32_t top = (1u << bits) - 1;
    double scale[3];
    for (int k = 0; k < 3; ++k) {
        const double span = all.hi[k] - all.lo[k];
        scale[k] = span > 0.0 && std::isfinite(span) ? static_cast<double>(top + 1) / span : 0.0;
    }
    std::vector<uint32_t> pointKey(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        uint32_t key = 0;
        for (int axis = 0; axis < 3; ++axis) {
            const double q = (xyz[3 * static_cast<size_t>(i) + axis] - all.lo[axis]) * scale[axis];
            const uint32_t cell = q > 0.0 ? (q < static_cast<double>(top) ? static_cast<uint32_t>(q) : top) : 0u;  // NaN: 0
            key |= Spread(cell) << axis;
        }
        pointKey[static_cast<size_t>(i)] = key;
    }
    auto keyOf = [&](size_t k) {
        const int32_t first = flat[3 * k];
        return Within(first, n) ? pointKey[static_cast<size_t>(first)] : 0u;
    };
    std::vector<int32_t> start((size_t{1} << (3 * bits)) + 1, 0);
    for (size_t k = 0; k < triangles; ++k) ++start[keyOf(k) + 1];
    for (size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
    index.triangleOf.resize(triangles);
    for (size_t k = 0; k < triangles; ++k) index.triangleOf[static_cast<size_t>(start[keyOf(k)]++)] = static_cast<int32_t>(k);
    index.clusterCount = static_cast<int32_t>((triangles + kClusterTriangles - 1) / kClusterTriangles);
}

// A cluster's corners and their positions, gathered before any is used: the loads do not wait on
// one another, so on a mesh stored in random order the cache misses overlap instead of queueing.
struct GatheredCluster {
    int32_t corner[3 * kClusterTriangles];
    ClusterCorners lanes;  // the positions of the corners the host has, for FitCluster
};

// The slots [first, last) of cluster c.
struct Slots {
    size_t first, last;
    Slots(const TriangleIndex &index, int32_t c)
        : first(static_cast<size_t>(c) * kClusterTriangles),
          last(std::min(first + kClusterTriangles, index.triangleOf.size())) {}
};

void Gather(const TriangleIndex &index, int32_t c, GatheredCluster &g) {
    const auto [first, last] = Slots(index, c);
    const int32_t triangles = static_cast<int32_t>(last - first);
    for (size_t slot = first; slot < last; ++slot)
        std::memcpy(g.corner + 3 * (slot - first), index.flat + 3 * static_cast<size_t>(index.triangleOf[slot]),
                    3 * sizeof(int32_t));
    const double *xyz = index.xyz.data();
    const int32_t n = index.count;
    ClusterCorners &lanes = g.lanes;
    lanes.triangles = triangles;
    for (int32_t t = 0; t < triangles; ++t) {
        for (int i = 0; i < 3; ++i) {
            const int32_t p = g.corner[3 * t + i];
            const bool has = Within(p, n);
            lanes.has[i][t] = has;
            if (!has) continue;
            for (int k = 0; k < 3; ++k) lanes.at[3 * i + k][t] = xyz[3 * static_cast<size_t>(p) + k];
        }
    }
}

// The box and shape of cluster c, from its gathered corners: every corner the host has is in the
// box, so that each point lies in its home's box; only a triangle whose corners all are can be a
// candidate, and has a shape.
void Fit(TriangleIndex &index, int32_t c, const GatheredCluster &g) {
    FitCluster(g.lanes, index.box[static_cast<size_t>(c)], index.shape[static_cast<size_t>(c)]);
}

// Home clusters, each cluster's reach and its first bounds, in one pass over the clusters in order:
// when cluster c is reached, a point an earlier cluster uses has that cluster as its home already,
// and a point none used gets c, the first to use it; so every home c's triangles name is final, and
// the reach is whole.
void Link(TriangleIndex &index) {
    const size_t clusters = static_cast<size_t>(index.clusterCount);
    index.home.assign(static_cast<size_t>(index.cornerBound), -1);
    index.box.resize(clusters);
    index.shape.resize(clusters);
    index.moved.assign(clusters, 0);
    int32_t *const home = index.home.data();
    std::vector<int32_t> seen(clusters, -1);
    index.reachStart.assign(clusters + 1, 0);
    GatheredCluster g;
    for (int32_t c = 0; c < index.clusterCount; ++c) {
        Gather(index, c, g);
        // The homes are read first, all at once. A point this cluster uses twice, and no earlier
        // cluster uses, reads -1 at both places and gets c at both.
        int32_t homes[3 * kClusterTriangles];
        const int32_t corners = 3 * g.lanes.triangles;
        for (int32_t j = 0; j < corners; ++j) homes[j] = g.corner[j] >= 0 ? home[g.corner[j]] : 0;
        for (int32_t j = 0; j < corners; ++j) {
            const int32_t p = g.corner[j];
            if (p < 0) continue;
            if (homes[j] < 0) home[p] = homes[j] = c;
            const int32_t h = homes[j];
            if (seen[static_cast<size_t>(h)] == c) continue;
            seen[static_cast<size_t>(h)] = c;
            index.reach.push_back(h);
        }
        index.reachStart[static_cast<size_t>(c) + 1] = static_cast<int32_t>(index.reach.size());
        Fit(index, c, g);
    }
    index.allMoved = false;
    // seen[h] now holds the last run that listed cluster h.
    std::fill(seen.begin(), seen.end(), -1);
    const size_t points = static_cast<size_t>(index.cornerBound);
    const size_t runs = (points + kPointRun - 1) / kPointRun;
    index.runStart.assign(runs + 1, 0);
    for (size_t r = 0; r < runs; ++r) {
        bool homeless = false;
        for (size_t i = r * kPointRun; i < std::min(points, (r + 1) * kPointRun); ++i) {
            const int32_t h = home[i];
            if (h < 0) {
                homeless = true;
                continue;
            }
            if (seen[static_cast<size_t>(h)] == static_cast<int32_t>(r)) continue;
            seen[static_cast<size_t>(h)] = static_cast<int32_t>(r);
            index.runHomes.push_back(h);
        }
        if (homeless) index.runHomes.push_back(-1);
        index.runStart[r + 1] = static_cast<int32_t>(index.runHomes.size());
    }
}

// Refits every cluster a marked change may touch.
void Refit(TriangleIndex &index) {
    GatheredCluster g;
    for (int32_t c = 0; c < index.clusterCount; ++c) {
        const int32_t *first = index.reach.data() + index.reachStart[static_cast<size_t>(c)];
        const int32_t *last = index.reach.data() + index.reachStart[static_cast<size_t>(c) + 1];
        bool touched = index.allMoved;
        for (const int32_t *h = first; h < last && !touched; ++h) touched = index.moved[static_cast<size_t>(*h)] != 0;
        if (!touched) continue;
        Gather(index, c, g);
        Fit(index, c, g);
    }
    std::fill(index.moved.begin(), index.moved.end(), 0);
    index.allMoved = false;
}

}  // namespace

TriangleIndex *BuildTriangleIndex(const TriangleMesh *mesh, KorrinItem target) {
    if (!mesh || !mesh->polygons || mesh->polygonCount <= 0) return nullptr;
    try {
        auto index = std::make_unique<TriangleIndex>();
        index->mesh = mesh;
        index->target = target;
        Flatten(*mesh, *index);
        if (index->triangleCount == 0) return nullptr;
        const int32_t count = MeshPointCount(target);
        index->xyz.resize(3 * static_cast<size_t>(count > 0 ? count : 0));
        auto *const read = FX(fxMeshPoint);
        for (int32_t i = 0; i < count; ++i)
            read(target, i, index->xyz.data() + 3 * static_cast<size_t>(i), KORRIN_POSITIONS_CURRENT);
        index->count = count > 0 ? count : 0;
        Cluster(*index);
        Link(*index);  // the first call then finds the bounds made
        return index.release();
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void FreeTriangleIndex(TriangleIndex *index) { delete index; }

const TriangleMesh *IndexedMesh(const TriangleIndex &index) { return index.mesh; }
KorrinItem IndexedTarget(const TriangleIndex &index) { return index.target; }
const double *KeptPositions(const TriangleIndex &index) { return index.xyz.data(); }
int32_t IndexedTriangles(const TriangleIndex &index) { return index.triangleCount; }

const int32_t *TriangleCorners(const TriangleIndex &index, int32_t slot) {
    return index.flat + 3 * static_cast<size_t>(index.triangleOf[static_cast<size_t>(slot)]);
}

int32_t PolygonOfTriangle(const TriangleIndex &index, int32_t slot) {
    const int32_t k = index.triangleOf[static_cast<size_t>(slot)];
    if (index.polygonTriangles > 0) return k / index.polygonTriangles;
    // The last polygon starting at or before k: empty polygons share their start with the next one.
    const auto it = std::upper_bound(index.polygonStarts.begin(), index.polygonStarts.end(), k);
    return static_cast<int32_t>(it - index.polygonStarts.begin()) - 1;
}

bool RefreshPositions(TriangleIndex &index, int32_t count) {
    count = count > 0 ? count : 0;
    auto *const read = FX(fxMeshPoint);
    const KorrinItem id = index.target;
    bool changed = false;
    if (count != index.count) {
        try {
            index.xyz.resize(3 * static_cast<size_t>(count));
        } catch (const std::bad_alloc &) {
            return false;
        }
        double *const xyz = index.xyz.data();
        for (int32_t i = 0; i < count; ++i) {
            double *p = xyz + 3 * static_cast<size_t>(i);
            p[0] = p[1] = p[2] = 0.0;  // what a read the host refuses leaves
            read(id, i, p, KORRIN_POSITIONS_CURRENT);
        }
        index.count = count;
        index.allMoved = true;
    } else {
        double *const xyz = index.xyz.data();
        const int32_t *const home = index.home.data();
        uint8_t *const moved = index.moved.data();
        const int32_t homed = std::min(count, index.cornerBound);
        for (int32_t i = 0; i < count; ++i) {
            double p[3] = {0.0, 0.0, 0.0};
            read(id, i, p, KORRIN_POSITIONS_CURRENT);
            double *kept = xyz + 3 * static_cast<size_t>(i);
            // Bits, not values: a -0.0 for a 0.0, or a changed non-number, is a change too.
            if (std::memcmp(p, kept, sizeof p) == 0) continue;
            std::memcpy(kept, p, sizeof p);
            changed = true;
            if (i < homed && home[i] >= 0) moved[home[i]] = 1;
        }
    }
    // Unchanged points leave every bound as it was.
    if (changed || index.allMoved) Refit(index);
    return true;
}

// A point p in a cluster's box is at least the box's distance g from the centre. Its distance as the
// weights compute it, the root of a rounded sum of rounded squares of rounded differences, is at
// least g (1 - 2^-50); with g^2 computed likewise (each factor within a few units in the last place),
// g^2 > R^2 (1 + 2^-30) leaves no rounding that could bring it below R.
bool RunsBeyond(const TriangleIndex &index, const double *centre, double radius, std::vector<uint8_t> &beyond) {
    const int32_t n = index.count;
    const size_t runs = static_cast<size_t>((n + kPointRun - 1) / kPointRun);
    std::vector<uint8_t> far;
    try {
        beyond.assign(runs, 0);
        far.resize(static_cast<size_t>(index.clusterCount));
    } catch (const std::bad_alloc &) {
        return false;
    }
    const double limit = radius * radius * (1.0 + 0x1p-30);
    if (!(radius > 0.0) || !(limit <= 0x1p1000)) return true;  // nothing is provably beyond
    for (int32_t c = 0; c < index.clusterCount; ++c) {
        const AxisBox &b = index.box[static_cast<size_t>(c)];
        double g2 = 0.0;
        for (int k = 0; k < 3; ++k) {
            const double below = b.lo[k] - centre[k], above = centre[k] - b.hi[k];
            const double gap = below > above ? below : above;
            g2 += gap > 0.0 ? gap * gap : 0.0;
        }
        far[static_cast<size_t>(c)] = g2 > limit;  // a non-number is not beyond
    }
    // A run lies beyond when all its points have homes and every home is far: the run's list of
    // homes, made for the points below cornerBound, holds those of its points still there.
    const int32_t homed = std::min(n, index.cornerBound);
    for (size_t r = 0; r < runs; ++r) {
        const int32_t first = static_cast<int32_t>(r) * kPointRun, last = std::min(first + kPointRun, n);
        bool all = last <= homed;
        if (!all) continue;
        const int32_t *h = index.runHomes.data() + index.runStart[r];
        const int32_t *end = index.runHomes.data() + index.runStart[r + 1];
        for (; h < end && all; ++h) all = *h >= 0 && far[static_cast<size_t>(*h)];
        beyond[r] = all;
    }
    return true;
}

bool RayCandidates(const TriangleIndex &index, const double *origin, const double *direction,
                   std::vector<int32_t> &out) {
    const PickLine line(origin, direction);
    const size_t first = out.size();
    try {
        // Triangle number in the high half, slot in the low: sorted, the slots come in the defined order.
        std::vector<uint64_t> keyed;
        for (int32_t c = 0; c < index.clusterCount; ++c) {
            if (!line.mayMeet(index.box[static_cast<size_t>(c)], index.shape[static_cast<size_t>(c)])) continue;
            const auto [first, last] = Slots(index, c);
            for (size_t slot = first; slot < last; ++slot)
                keyed.push_back(static_cast<uint64_t>(index.triangleOf[slot]) << 32 | slot);
        }
        std::sort(keyed.begin(), keyed.end());
        out.reserve(first + keyed.size());
        for (uint64_t key : keyed) out.push_back(static_cast<int32_t>(key & 0xffffffffu));
    } catch (const std::bad_alloc &) {
        out.resize(first);
        return false;
    }
    return true;
}

}  // namespace vantic
