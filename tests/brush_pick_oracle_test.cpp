// The ray-cast pick against the plain walk it must match bit for bit: every triangle of every target's
// triangle mesh in order, its corners fetched from the host, the exact test with cull on, the first
// hit taken whatever its sign and later ones only when strictly nearer and in front. The meshes are
// placed so that the ray runs through vertices, edges, diagonals, slivers and edge-on faces, at scales
// from 1e-6 to 1e6, where rounding decides.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "brush/accel/cluster_fit.h"
#include "brush/accel/line_margin.h"
#include "brush/mouse_ray.h"
#include "brush_pick_oracle.h"
#include "brush_scene.h"
#include "geometry/vector_width.h"
#include "geometry/vec3_ops.h"
#include "geometry/vector_primitives.h"
#include "linked_module.h"
#include "services/service_map.h"

namespace {

using brushtest::BrushScene;
using brushtest::Vec3;
using brushtest::ViewKind;
using vhost::MeshData;

using brushtest::Describe;
using brushtest::Fields;
using brushtest::Hit;
using brushtest::OraclePick;
using brushtest::SameBits;

// A scene with a generic view: perspective turned off the axes, or an axis view, and a mouse off the
// centre, so that the ray runs along no axis in the perspective case.
class PickOracle : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(BindLinkedModule(scene.host), VANTIC_ENTRY_LOADED); }

    void useView(bool axis) {
        if (axis) {
            scene.host.scene.views.current = "Front";
            b->viewType = -3;
        } else {
            scene.host.scene.views.current = "Perspective";
            vhost::Viewport &view = scene.host.scene.views.currentView();
            view.rotate = {23.0, -17.0, 0.0};
            view.dolly = 10.0;
            b->viewType = 2;
        }
        b->mouseX = 301;
        b->mouseY = 257;
        ray = vantic::RayThroughPixel(b->viewType, b->mouseX, b->mouseY);
    }

    // The point at distance s along the ray.
    Vec3 along(double s) const {
        return {ray.origin[0] + s * ray.direction[0], ray.origin[1] + s * ray.direction[1],
                ray.origin[2] + s * ray.direction[2]};
    }

    // Picks through the registry and with the oracle from the same brush state; true on a hit.
    bool expectSame(const std::string &what) {
        const Brush before = *b;
        const Hit expected = OraclePick(*b);
        *b = before;
        const Hit got = Fields(*b, scene.rayCast());
        EXPECT_TRUE(SameBits(got, expected)) << what << "\n got      " << Describe(got) << "\n expected "
                                             << Describe(expected);
        return got.result == 1;
    }

    void removeTarget(KorrinItem id) { scene.fn<vantic_BrushRemoveTarget_t>("vantic_BrushRemoveTarget")(b, id); }

    BrushScene scene{ViewKind::Perspective};
    Brush *b = scene.brush;
    vantic::PixelRay ray{};
};

// Unit vectors u and v spanning a plane that faces back along the ray (u x v = -d), turned by angle
// about its normal so that the grid's rows run along no axis.
struct Frame {
    Vec3 u, v;
};

Frame FacingFrame(const double *d, double angle) {
    const double sl = std::sqrt(d[0] * d[0] + d[1] * d[1]);
    const Vec3 n{-d[0], -d[1], -d[2]}, s{d[1] / sl, -d[0] / sl, 0.0};
    const Vec3 t{n[1] * s[2] - n[2] * s[1], n[2] * s[0] - n[0] * s[2], n[0] * s[1] - n[1] * s[0]};
    Frame f{};
    for (int k = 0; k < 3; ++k) {
        f.u[k] = std::cos(angle) * s[k] + std::sin(angle) * t[k];
        f.v[k] = -std::sin(angle) * s[k] + std::cos(angle) * t[k];
    }
    return f;
}

// Moves the points of a target so that local point (x, y) of its plane lands at `at`: the client moves
// points between picks and the next pick must see where they are now.
void PlaceGrid(vhost::Mesh &mesh, const MeshData &local, const Frame &f, double x, double y, const Vec3 &at) {
    for (size_t i = 0; i < local.points.size(); ++i) {
        const double a = local.points[i][0] - x, c = local.points[i][1] - y;
        for (int k = 0; k < 3; ++k) mesh.current[i][k] = at[k] + a * f.u[k] + c * f.v[k];
    }
}

struct ScaleCase {
    double cell;
    bool axis;
};

void PrintTo(const ScaleCase &c, std::ostream *os) { *os << "cells of " << c.cell << (c.axis ? ", axis view" : ""); }

class GridAims : public PickOracle, public ::testing::WithParamInterface<ScaleCase> {};

// A 4 x 4 grid, its faces towards the eye, moved so that the ray runs through every vertex, every
// edge midpoint, every diagonal at a third and a half, and every cell centre in turn; cells from 1e-6
// to 1e6, including sides where |det| lies at and around 1e-6.
TEST_P(GridAims, EveryVertexEdgeAndCentreMatchesThePlainWalk) {
    const ScaleCase c = GetParam();
    useView(c.axis);
    const double h = c.cell;
    const MeshData local = vhost::MakeGrid(4, 4, 4 * h, 4 * h);
    const KorrinItem id = scene.addTarget("grid", local);
    const Frame f = FacingFrame(ray.direction, 0.3);
    const Vec3 at = along(10.0 + 8.0 * h);
    int aims = 0, hits = 0;
    for (int j = 0; j <= 8; ++j)
        for (int i = 0; i <= 8; ++i)
            for (double third : {0.0, 1.0 / 3.0}) {
                const double x = (i - 4) * 0.5 * h + third * h, y = (j - 4) * 0.5 * h + third * h;
                PlaceGrid(scene.mesh(id), local, f, x, y, at);
                ++aims;
                hits += expectSame("aim (" + std::to_string(x / h) + ", " + std::to_string(y / h) + ") cells");
            }
    // Aims on the rim may fall off the grid by rounding, the inner ones must not.
    EXPECT_GT(hits, aims * 3 / 5) << aims;
}

INSTANTIATE_TEST_SUITE_P(Scales, GridAims,
                         ::testing::Values(ScaleCase{1e-6, false}, ScaleCase{1e-5, true}, ScaleCase{1e-4, false},
                                           ScaleCase{1e-3 * (1 - 1e-9), false}, ScaleCase{1e-3, true},
                                           ScaleCase{1e-3 * (1 + 1e-9), false}, ScaleCase{0.37, false},
                                           ScaleCase{1.0, true}, ScaleCase{1e3, false}, ScaleCase{1e6, false},
                                           ScaleCase{1e6, true}));

// Triangle soups around the ray: fans about a point on it, slivers pointing at it from just past
// their tip, triangles with an edge through it, edge-on triangles that contain it, back faces,
// degenerate ones, one behind the eye, in two targets that hold the same soup.
MeshData Soup(const Vec3 &at, const Vec3 &d, double scale, std::mt19937_64 &random) {
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-12, 0);
    MeshData m;
    auto point = [&](const Vec3 &p) {
        m.points.push_back(p);
        return static_cast<int32_t>(m.points.size() - 1);
    };
    auto offset = [&](const Vec3 &p, double size) {
        return Vec3{p[0] + size * unit(random), p[1] + size * unit(random), p[2] + size * unit(random)};
    };
    auto lerp = [](const Vec3 &p, const Vec3 &q, double s) {
        return Vec3{p[0] + s * (q[0] - p[0]), p[1] + s * (q[1] - p[1]), p[2] + s * (q[2] - p[2])};
    };
    // A fan of thin triangles about the point on the ray.
    const int32_t hub = point(at);
    const int spokes = 48;
    std::vector<int32_t> ring;
    for (int k = 0; k < spokes; ++k) ring.push_back(point(offset(at, scale)));
    for (int k = 0; k < spokes; ++k) m.polygons.push_back({hub, ring[k], ring[(k + 1) % spokes]});
    for (int k = 0; k < 200; ++k) {
        const double size = scale * std::ldexp(1.0, 3 * exponent(random));
        const Vec3 a = offset(at, scale), q = offset(at, scale);
        switch (k % 5) {
            case 0: {  // a sliver whose tip lies just beside the ray
                const Vec3 tip = offset(at, size * 1e-9);
                const Vec3 far = offset(lerp(at, a, 2.0), size * 1e-12);
                m.polygons.push_back({point(tip), point(far), point(offset(far, size * 1e-13))});
                break;
            }
            case 1: {  // an edge through the ray, the third corner anywhere
                const Vec3 e0 = lerp(at, a, -1.0), e1 = a;
                m.polygons.push_back({point(e0), point(e1), point(q)});
                break;
            }
            case 2: {  // edge-on: two corners on a line along the ray
                const Vec3 s0{at[0] - d[0] * size, at[1] - d[1] * size, at[2] - d[2] * size};
                m.polygons.push_back({point(s0), point(at), point(offset(at, size))});
                break;
            }
            case 3: {  // nearly collinear corners across the ray
                const Vec3 e0 = lerp(at, a, -1.0);
                m.polygons.push_back({point(e0), point(offset(at, size * 1e-15)), point(a)});
                break;
            }
            default:  // anything close by, either face towards the eye
                m.polygons.push_back({point(offset(at, size)), point(offset(at, size)), point(offset(at, size))});
        }
    }
    return m;
}

TEST_F(PickOracle, SoupsOfSliversFansAndEdgeOnTrianglesInTwoTargets) {
    std::mt19937_64 random(20261210);
    int hits = 0, picks = 0;
    for (bool axis : {false, true})
        for (double scale : {1e-6, 1e-3, 1.0, 1e3, 1e6}) {
            useView(axis);
            const Vec3 d{ray.direction[0], ray.direction[1], ray.direction[2]};
            const Vec3 at = along(10.0);
            const MeshData soup = Soup(at, d, scale, random);
            // A triangle behind the eye, both ways round, that the ray meets first; then the soup twice.
            const Vec3 p = along(-1.0);
            const MeshData behind{{{p[0] + 1, p[1], p[2]}, {p[0], p[1] + 1, p[2]}, {p[0] - 1, p[1] - 1, p[2]}},
                                  {{0, 1, 2}, {0, 2, 1}}};
            const std::string name = std::to_string(picks);
            const KorrinItem back = scene.addTarget("behind" + name, behind);
            const KorrinItem first = scene.addTarget("soup" + name, soup);
            scene.addTarget("copy" + name, soup);
            hits += expectSame("soup at scale " + std::to_string(scale) + " behind the eye's hit");
            removeTarget(back);
            hits += expectSame("soup at scale " + std::to_string(scale));
            removeTarget(first);
            hits += expectSame("its copy alone");
            picks += 3;
            while (b->targetCount > 0) removeTarget(b->targetIds[0]);
        }
    EXPECT_GT(hits, picks / 2);
}

// The same grid with its points stored four ways: in grid order; shuffled, so that the triangles of
// one stretch name points from anywhere; with unused points between the used ones; and shuffled among
// so many unused ones that one stretch of triangles spans more points than short offsets reach.
enum class Storage { InOrder, Shuffled, WithGaps, FarApart };

MeshData Stored(const MeshData &grid, Storage storage, std::mt19937_64 &random) {
    const size_t n = grid.points.size();
    std::vector<int32_t> where(n);
    const size_t spread = storage == Storage::WithGaps ? 3 : storage == Storage::FarApart ? 20 : 1;
    for (size_t i = 0; i < n; ++i) where[i] = static_cast<int32_t>(spread * i + spread / 2);
    if (storage == Storage::Shuffled || storage == Storage::FarApart) std::shuffle(where.begin(), where.end(), random);
    MeshData m;
    m.points.assign(spread * n, Vec3{0.0, 0.0, 0.0});
    for (size_t i = 0; i < n; ++i) m.points[static_cast<size_t>(where[i])] = grid.points[i];
    for (const auto &polygon : grid.polygons) {
        std::vector<int32_t> corners;
        for (int32_t c : polygon) corners.push_back(where[static_cast<size_t>(c)]);
        m.polygons.push_back(corners);
    }
    return m;
}

// Grids of thousands of triangles, so that the points are read and placed in many stretches, aimed
// at through vertices, edges and centres everywhere on them: the pick alone, and a tool press (pick and
// weights on one snapshot) whose hit matches the plain walk and whose weights match a client's
// weighting, which reads every point from the host.
TEST_F(PickOracle, LargeGridsStoredInOrderShuffledOrWithGaps) {
    std::mt19937_64 random(91);
    for (bool axis : {false, true})
        for (Storage storage : {Storage::InOrder, Storage::Shuffled, Storage::WithGaps, Storage::FarApart}) {
            useView(axis);
            const MeshData local = Stored(vhost::MakeGrid(75, 60, 75.0, 60.0), storage, random);
            const KorrinItem id = scene.addTarget("grid", local);
            const Frame f = FacingFrame(ray.direction, 0.4);
            int hits = 0, aims = 0;
            for (double y = -29.5; y <= 29.5; y += 6.25)
                for (double x : {-37.0, -12.5, 0.0, 0.5, 19.25, 36.5}) {
                    PlaceGrid(scene.mesh(id), local, f, x, y, along(80.0));
                    const std::string what = "aim (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                    ++aims;
                    if (!expectSame(what)) continue;
                    ++hits;
                    b->mode = VANTIC_MODE_WEIGHTS;
                    b->weightMode = VANTIC_WEIGHTS_DISTANCE;
                    b->radius = 40.0;
                    const Brush before = *b;
                    const Hit expected = OraclePick(*b);
                    *b = before;
                    scene.press(b->mouseX, b->mouseY);
                    const Hit pressed = Fields(*b, 1);
                    EXPECT_TRUE(SameBits(pressed, expected)) << what << " pressed\n got      " << Describe(pressed)
                                                             << "\n expected " << Describe(expected);
                    const size_t n = local.points.size();
                    const std::vector<double> painted = scene.weights(0, n);
                    scene.calculateWeights();
                    const std::vector<double> plain = scene.weights(0, n);
                    EXPECT_EQ(std::memcmp(painted.data(), plain.data(), n * sizeof(double)), 0) << what;
                    scene.release(b->mouseX, b->mouseY);
                }
            EXPECT_EQ(hits, aims);
            removeTarget(id);
        }
}

// Targets whose host mesh lost or gained points after they were added: triangles that name points
// the mesh no longer has are never taken, nothing is read past any array, and a tool press (pick and
// weights on one snapshot) works on what is there.
TEST_F(PickOracle, MeshesThatShrankOrGrewAfterTheyWereAdded) {
    useView(false);
    const MeshData local = vhost::MakeGrid(6, 6, 6.0, 6.0);
    const KorrinItem id = scene.addTarget("grid", local);
    vhost::Mesh &mesh = scene.mesh(id);
    PlaceGrid(mesh, local, FacingFrame(ray.direction, 0.2), 0.25, 0.25, along(12.0));
    ASSERT_TRUE(expectSame("as added"));
    const std::vector<Vec3> whole = mesh.current;
    for (size_t keep : {whole.size() - 1, whole.size() / 2 + 3, size_t{2}, size_t{0}, whole.size() + 40}) {
        mesh.base.assign(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(std::min(keep, whole.size())));
        mesh.base.resize(keep, Vec3{0.0, 0.0, 0.0});
        mesh.current = mesh.base;
        mesh.rebuild();
        expectSame(std::to_string(keep) + " points");
        for (int32_t weightMode : {0, 1}) {
            b->weightMode = weightMode;
            scene.press(b->mouseX, b->mouseY);
            scene.release(b->mouseX, b->mouseY);
        }
    }
}

// The index's test alone, on one triangle's box: on rays through vertices and edges (as rounding puts
// them), past the tips of slivers, along edge-on faces and near degenerate ones, at every scale, it
// never rules out a triangle the exact test hits.
TEST(LineMargin, NeverRulesOutWhatTheExactTestHits) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-60, 60);
    int ruledOut = 0, hits = 0, wellShapedAside = 0;
    for (int n = 0; n < 200000; ++n) {
        const double scale = std::ldexp(1.0, exponent(random) / 3);
        double o[3], d[3], p[3][3];
        for (int k = 0; k < 3; ++k) {
            o[k] = scale * 40.0 * unit(random);
            d[k] = unit(random);
        }
        if (n % 3 == 0) d[n % 2] = 0.0;  // directions in a coordinate plane
        vantic_Normalize(d);
        const double s = scale * (1.0 + 50.0 * std::fabs(unit(random)));
        for (auto &corner : p)
            for (int k = 0; k < 3; ++k) corner[k] = o[k] + s * d[k] + scale * unit(random);
        // Put the ray through a corner, an edge or past a sliver's tip, up to rounding.
        const double tiny = scale * std::ldexp(1.0, -20 - 2 * (n % 16));
        const int kind = n % 4;
        for (int k = 0; k < 3; ++k) {
            const double on = o[k] + s * d[k];
            if (kind == 0) p[0][k] = on + tiny * unit(random);
            if (kind == 1) p[1][k] = 2.0 * on - p[0][k] + tiny * unit(random);
            if (kind == 2) p[2][k] = p[1][k] + tiny * unit(random);  // a sliver
        }
        // A fifth of them moved four sizes aside, where only their margin could reach the ray.
        const bool aside = n % 5 == 4;
        if (aside) {
            const double axis[3] = {d[1] == 0.0 ? 1.0 : 0.0, d[1] == 0.0 ? 0.0 : 1.0, 0.0};
            double across[3];
            vantic::geo::Cross(d, axis, across);
            vantic_Normalize(across);
            for (auto &corner : p)
                for (int k = 0; k < 3; ++k) corner[k] += 4.0 * scale * across[k];
        }
        double t = 0.0, w[3];
        const bool hit = vantic_RayIntersectTriangle2(o, d, p[0], p[1], p[2], &t, w, 1) != 0;
        vantic::AxisBox box;
        for (const auto &corner : p) box.grow(corner);
        const bool out = !vantic::PickLine(o, d).mayMeet(box, vantic::TriangleShape::Of(p[0], p[1], p[2]));
        ASSERT_FALSE(hit && out) << "case " << n;
        hits += hit;
        // Triangles too large for the determinant's absolute floor to bound the test's rounding are
        // always candidates.
        if (aside && kind != 2 && scale <= 0x1p10) {
            ++wellShapedAside;
            ruledOut += out;
        }
    }
    // Not vacuous: the exact test hits often, and triangles of ordinary shape and size beside the ray
    // are ruled out.
    EXPECT_GT(hits, 20000);
    EXPECT_GT(ruledOut, wellShapedAside * 97 / 100);

    // Needles seen nearly edge-on whose tip stops short of the ray: rounding makes the exact test
    // accept some of them with the ray up to a needle's length past the tip, outside their box. The
    // margin must keep every one.
    int farHits = 0;
    for (int n = 0; n < 400000; ++n) {
        double o[3], d[3], any[3], axis[3], across[3];
        for (int k = 0; k < 3; ++k) {
            o[k] = 1000.0 * unit(random);
            d[k] = unit(random);
            any[k] = unit(random);
        }
        vantic_Normalize(d);
        vantic::geo::Cross(d, any, axis);
        vantic_Normalize(axis);
        vantic::geo::Cross(d, axis, across);
        const double s = 1000.0 * (1.5 + unit(random)), length = std::ldexp(1.0, -(n % 20));
        const double half = length * std::ldexp(1.0, -5 - (n / 20) % 40), tilt = std::ldexp(1.0, -(n / 800) % 30);
        const double gap = length * std::ldexp(1.0, -(n / 24000) % 30);
        double a[3], b[3], c[3];
        for (int k = 0; k < 3; ++k) {
            a[k] = o[k] + s * d[k] + gap * axis[k];
            b[k] = a[k] + length * axis[k] + half * (across[k] + tilt * d[k]);
            c[k] = a[k] + length * axis[k] - half * (across[k] + tilt * d[k]);
        }
        double t = 0.0, w[3];
        for (const double *p1 : {b, c}) {
            const double *p2 = p1 == b ? c : b;
            if (!vantic_RayIntersectTriangle2(o, d, a, p1, p2, &t, w, 1)) continue;
            ++farHits;
            vantic::AxisBox box;
            for (const double *corner : {static_cast<const double *>(a), p1, p2}) box.grow(corner);
            ASSERT_TRUE(vantic::PickLine(o, d).mayMeet(box, vantic::TriangleShape::Of(a, p1, p2))) << "needle " << n;
        }
    }
    EXPECT_GT(farHits, 1000);
}

// A cluster's bounds, taken lane by lane at every width, against growing one box and one shape corner
// by corner in order: corners that are signed zeros, non-numbers, infinities, subnormal, huge, or
// points the host lacks, clusters of every length, and lanes past the cluster's end holding junk.
TEST(LineMargin, ClusterBoundsAtEveryWidthAsGrownInOrder) {
    const double odd[] = {0.0, -0.0, NAN, -NAN, HUGE_VAL, -HUGE_VAL, 5e-324, -5e-324, 1e-300, 1e300, -1e300, 1.0};
    std::mt19937 random(4099);
    std::uniform_int_distribution<int> pick(0, 15);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    auto ordinary = [&] { return unit(random) * std::ldexp(1.0, 40 * (pick(random) % 4 - 1)); };
    int shaped = 0, open = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        vantic::ClusterCorners g;
        g.triangles = 1 + trial % vantic::kClusterTriangles;
        // Clusters of odd coordinates only, of ordinary triangles with some odd coordinates or corners
        // repeated, and of ordinary triangles alone.
        const int kind = trial % 4;
        for (int t = 0; t < vantic::kClusterTriangles; ++t) {
            // The odd-only clusters draw from the first few odd values, from both zeros alone upward.
            const int odds = 2 + trial / 4 % 11;
            for (int j = 0; j < 9; ++j) g.at[j][t] = kind == 0 ? odd[pick(random) % odds] : ordinary();
            if (kind == 1 && pick(random) == 0) g.at[pick(random) % 9][t] = odd[pick(random) % 12];
            if (kind == 1 && pick(random) == 1)
                for (int k = 0; k < 3; ++k) g.at[6 + k][t] = g.at[k][t];
            for (auto &has : g.has) has[t] = trial % 3 == 0 ? pick(random) != 0 : 1;
        }
        vantic::AxisBox box;
        vantic::TriangleShape shape;
        for (int t = 0; t < g.triangles; ++t) {
            double p[3][3];
            bool all = true;
            for (int i = 0; i < 3; ++i) {
                for (int k = 0; k < 3; ++k) p[i][k] = g.at[3 * i + k][t];
                if (g.has[i][t]) box.grow(p[i]);
                all = all && g.has[i][t];
            }
            if (all) shape.grow(vantic::TriangleShape::Of(p[0], p[1], p[2]));
        }
        shaped += shape.thin > 0.0 && shape.thin < HUGE_VAL;
        open += box.lo[0] == -HUGE_VAL && box.hi[0] == HUGE_VAL;
        for (auto width : {vantic::VectorWidth::kBaseline, vantic::VectorWidth::kAvx2, vantic::VectorWidth::kAvx512}) {
            vantic::AxisBox lanes;
            vantic::TriangleShape laneShape;
            if (!vantic::FitClusterWith(width, g, lanes, laneShape)) continue;
            ASSERT_EQ(std::memcmp(&lanes, &box, sizeof box), 0) << "trial " << trial << " at " << vantic::VectorWidthName(width);
            ASSERT_EQ(std::memcmp(&laneShape, &shape, sizeof shape), 0) << "trial " << trial << " at " << vantic::VectorWidthName(width);
        }
    }
    // Not vacuous: both ordinary clusters and ones a non-number opens were met.
    EXPECT_GT(shaped, 1000);
    EXPECT_GT(open, 50);
}

// Sets (or, with null, removes) a variable of this process's environment.
void SetEnvironment(const char *name, const char *value) {
#ifdef _WIN32
    _putenv_s(name, value ? value : "");  // an empty value removes it there
#else
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
#endif
}

// The environment caps the width the kernels run at, and nothing else does.
TEST(VectorWidthCap, TheWidestTheProcessorRunsWithinTheCap) {
    using vantic::VectorWidth;
    const VectorWidth widest = vantic::Runs(VectorWidth::kAvx512) ? VectorWidth::kAvx512
                               : vantic::Runs(VectorWidth::kAvx2) ? VectorWidth::kAvx2
                                                                 : VectorWidth::kBaseline;
    auto capped = [&](VectorWidth cap) { return cap < widest ? cap : widest; };
    const struct {
        const char *value;
        VectorWidth expected;
    } cases[] = {{"baseline", VectorWidth::kBaseline}, {"avx2", capped(VectorWidth::kAvx2)},
                 {"avx512", widest},                   {"AVX2", widest},
                 {"", widest},                         {nullptr, widest}};
    // As the process had it (the suite also runs under a cap), for the tests after this one.
    const char *before = std::getenv("VANTIC_VECTOR_WIDTH");
    const std::string kept = before ? before : "";
    for (const auto &c : cases) {
        SetEnvironment("VANTIC_VECTOR_WIDTH", c.value);
        EXPECT_EQ(vantic::WidestWidth(), c.expected) << (c.value ? c.value : "(unset)");
    }
    SetEnvironment("VANTIC_VECTOR_WIDTH", before ? kept.c_str() : nullptr);
}

}  // namespace
