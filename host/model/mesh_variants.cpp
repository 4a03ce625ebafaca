/*
 * Makes meshes from other meshes or from a seed: a one-to-four split of each fan triangle,
 * repeated splitting up to a point count, a reordering of points and faces, and a bumpy closed
 * blob. Each result is a fresh MeshData, and a seed fixes every random choice.
 */
#include "model/mesh_variants.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <unordered_map>

namespace vhost {

MeshData Subdivided(const MeshData &mesh) {
    MeshData out;
    out.points = mesh.points;
    std::unordered_map<uint64_t, int32_t> midpoints;
    auto middle = [&](int32_t a, int32_t b) {
        // The pair is ordered, so edges (3,7) and (7,3) share one midpoint; the smaller index
        // fills the high 32 bits.
        const uint64_t key = static_cast<uint64_t>(std::min(a, b)) << 32 | static_cast<uint32_t>(std::max(a, b));
        // try_emplace stores the index the new point would take, and the point is pushed only when
        // the edge is new.
        auto [at, fresh] = midpoints.try_emplace(key, static_cast<int32_t>(out.points.size()));
        if (fresh) {
            const Vec3 &p = mesh.points[static_cast<size_t>(a)], &q = mesh.points[static_cast<size_t>(b)];
            out.points.push_back({(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2});
        }
        return at->second;
    };
    for (const auto &polygon : mesh.polygons)
        for (size_t i = 1; i + 1 < polygon.size(); ++i) {
            const int32_t a = polygon[0], b = polygon[i], c = polygon[i + 1];
            const int32_t ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
            out.polygons.push_back({a, ab, ca});
            out.polygons.push_back({ab, b, bc});
            out.polygons.push_back({ca, bc, c});
            out.polygons.push_back({ab, bc, ca});
        }
    return out;
}

MeshData SubdividedTo(MeshData mesh, size_t points) {
    while (mesh.points.size() < points && !mesh.polygons.empty()) mesh = Subdivided(mesh);
    return mesh;
}

MeshData Shuffled(const MeshData &mesh, uint64_t seed) {
    std::mt19937_64 random(seed);
    std::vector<int32_t> where(mesh.points.size());
    std::iota(where.begin(), where.end(), 0);
    std::shuffle(where.begin(), where.end(), random);
    MeshData out;
    out.points.resize(mesh.points.size());
    // Point i moves to slot where[i], and every corner is remapped the same way, so the shape is
    // unchanged and only the order differs.
    for (size_t i = 0; i < mesh.points.size(); ++i) out.points[static_cast<size_t>(where[i])] = mesh.points[i];
    out.polygons = mesh.polygons;
    for (auto &polygon : out.polygons)
        for (int32_t &c : polygon) c = where[static_cast<size_t>(c)];
    std::shuffle(out.polygons.begin(), out.polygons.end(), random);
    return out;
}

MeshData MakeBlob(uint64_t seed, int32_t segments, int32_t rings) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> latitudes{0.0};
    // Gaps of 0.2 to 1.2 keep the rings uneven but never coincident; dividing by the last latitude
    // maps them onto phi from 0 to pi.
    for (int32_t r = 0; r < rings; ++r) latitudes.push_back(latitudes.back() + 0.2 + unit(random));
    MeshData m;
    for (int32_t r = 0; r <= rings; ++r) {
        const double phi = 3.141592653589793 * latitudes[static_cast<size_t>(r)] / latitudes.back();
        for (int32_t s = 0; s < segments; ++s) {
            // Odd rings are turned by half a segment.
            const double theta = 6.283185307179586 * (s + 0.5 * (r % 2)) / segments;
            const double radius = 1.0 + 0.3 * std::sin(3 * theta) * std::sin(2 * phi) + 0.05 * unit(random);
            m.points.push_back({radius * std::sin(phi) * std::cos(theta), radius * std::cos(phi),
                                radius * std::sin(phi) * std::sin(theta)});
        }
    }
    for (int32_t r = 0; r < rings; ++r)
        for (int32_t s = 0; s < segments; ++s) {
            // (s + 1) % segments wraps the last segment to the first, closing each ring; each cell
            // between two rings gives two triangles, so 2 * segments * rings faces in all.
            const int32_t a = r * segments + s, b = r * segments + (s + 1) % segments;
            const int32_t c = a + segments, d = b + segments;
            m.polygons.push_back({a, c, b});
            m.polygons.push_back({b, c, d});
        }
    return m;
}

}  // namespace vhost
