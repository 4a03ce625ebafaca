// The positions of a brush's target points for one call (a pick, a weighting, or a tool event that
// does both): every point read from the host at most once per target, on first use. A target the
// module added keeps its positions in its triangle index, which compares them with the host's on
// that read; any other target gets an array of its own for the call.
#pragma once

#include <cstdint>
#include <vector>

#include "korrin_host_services.h"
#include "vanticAPI.h"

namespace vantic {

struct TriangleIndex;

class PointSnapshot {
public:
    // Nothing is read yet; targets are the brush's reachable targets in list order.
    explicit PointSnapshot(const Brush *brush);
    PointSnapshot(const PointSnapshot &) = delete;
    PointSnapshot &operator=(const PointSnapshot &) = delete;

    int32_t targetCount() const { return listed_ ? static_cast<int32_t>(targets_.size()) : unlisted_; }
    KorrinItem target(int32_t t) const { return listed_ ? targets_[static_cast<size_t>(t)].id : brush_->targetIds[t]; }
    // The host's point count of target t, asked once.
    int32_t pointCount(int32_t t);
    // x, y, z of each of the pointCount(t) points, read on the first call. Null when there is no
    // memory for them: then position() asks the host.
    const double *positions(int32_t t);
    // Point i (0 <= i < pointCount) of target t.
    void position(int32_t t, int32_t i, double *out);
    // The target's triangle index whose positions positions(t) are; null for a target without one.
    const TriangleIndex *refreshed(int32_t t);
    // The same when the brush still shows the triangles it was made from; null otherwise.
    const TriangleIndex *index(int32_t t);

private:
    struct Target {
        KorrinItem id;
        int32_t count;             // -1 until asked
        bool read;                 // positions tried
        TriangleIndex *index;      // the module's, for this target; may be null
        const TriangleMesh *mesh;  // the triangles the brush shows for it
        const double *xyz;         // null until read, or without memory
        std::vector<double> own;   // for a target without an index
    };
    Target &entry(int32_t t);

    std::vector<Target> targets_;
    // Without memory for the list the snapshot keeps nothing: every count and point is the host's
    // answer when asked, so the call still does all its work, only slower.
    bool listed_ = true;
    int32_t unlisted_ = 0;  // the reachable targets when not listed
    const Brush *brush_;
};

}  // namespace vantic
