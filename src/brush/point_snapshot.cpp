/*
 * Fills a PointSnapshot lazily. The constructor only lists each reachable target with its id, the
 * module's triangle index when that index still belongs to the id, and the mesh the brush shows.
 * Counts and positions are read on first request: from the index when it refreshes for the count,
 * otherwise into a per-target array read from the host. With no memory for that array, each point
 * is asked of the host. refreshed and index return the index only after positions have been tried,
 * and index also needs the brush's mesh to match the indexed one.
 */
#include "brush/point_snapshot.h"

#include <new>

#include "binding/host_lists.h"
#include "binding/host_table.h"
#include "brush/accel/triangle_index.h"
#include "brush/point_arrays.h"

namespace vantic {

PointSnapshot::PointSnapshot(const Brush *brush) : brush_(brush) {
    const BrushArrays *own = OwnArrays(brush);
    const int32_t count = brush && brush->targetIds ? ReachableTargets(brush, own) : 0;
    try {
        targets_.reserve(static_cast<size_t>(count));
        for (int32_t t = 0; t < count; ++t) {
            const KorrinItem id = brush->targetIds[t];
            TriangleIndex *index = own && t < own->count ? own->targets[t].index : nullptr;
            // A client may have put another target in the module's place.
            if (index && IndexedTarget(*index) != id) index = nullptr;
            const TriangleMesh *mesh = brush->targetMeshes ? brush->targetMeshes[t] : nullptr;
            targets_.push_back(Target{id, -1, false, index, mesh, nullptr, {}});
        }
    } catch (const std::bad_alloc &) {
        // With no memory for the list, the snapshot keeps only the target count, and target()
        // reads the brush's ids directly.
        targets_.clear();
        listed_ = false;
        unlisted_ = count;
    }
}

PointSnapshot::Target &PointSnapshot::entry(int32_t t) {
    Target &target = targets_[static_cast<size_t>(t)];
    // A count of -1 means not asked yet. A negative host answer is stored as 0, so the host is
    // asked only once.
    if (target.count < 0) target.count = MeshPointCount(target.id);
    if (target.count < 0) target.count = 0;
    return target;
}

int32_t PointSnapshot::pointCount(int32_t t) {
    if (!listed_) {
        const int32_t count = MeshPointCount(target(t));
        return count > 0 ? count : 0;
    }
    return entry(t).count;
}

const double *PointSnapshot::positions(int32_t t) {
    if (!listed_) return nullptr;
    Target &target = entry(t);
    if (target.read) return target.xyz;
    // This is set before the attempt, so a failure is not retried. Later calls return xyz, which
    // stays null after a failed allocation.
    target.read = true;
    if (target.index && RefreshPositions(*target.index, target.count)) {
        target.xyz = KeptPositions(*target.index);
        return target.xyz;
    }
    // Clearing the index makes refreshed() return null for this target, so no caller uses kept
    // positions that were not refreshed.
    target.index = nullptr;  // its positions were not refreshed in this call
    try {
        target.own.resize(3 * static_cast<size_t>(target.count));
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
    auto *const read = FX(fxMeshPoint);
    for (int32_t i = 0; i < target.count; ++i)
        read(target.id, i, target.own.data() + 3 * static_cast<size_t>(i), KORRIN_POSITIONS_CURRENT);
    target.xyz = target.own.data();
    return target.xyz;
}

void PointSnapshot::position(int32_t t, int32_t i, double *out) {
    const double *xyz = positions(t);
    if (!xyz) {
        FX(fxMeshPoint)(target(t), i, out, KORRIN_POSITIONS_CURRENT);
        return;
    }
    const double *p = xyz + 3 * static_cast<size_t>(i);
    out[0] = p[0];
    out[1] = p[1];
    out[2] = p[2];
}

const TriangleIndex *PointSnapshot::refreshed(int32_t t) {
    if (!positions(t)) return nullptr;
    return targets_[static_cast<size_t>(t)].index;
}

const TriangleIndex *PointSnapshot::index(int32_t t) {
    const TriangleIndex *index = refreshed(t);
    return index && IndexedMesh(*index) == targets_[static_cast<size_t>(t)].mesh ? index : nullptr;
}

}  // namespace vantic
