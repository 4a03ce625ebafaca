// The pick and the tool's weights on meshes that are not grids, against the plain walk: a subdivided
// irregular surface with triangles of very different sizes, stored as made and shuffled, with long
// thin triangles in front of it, at scales from 1e-6 to 1e6; points moved between picks, a few
// (so that only some clusters are refitted) or all of them, a mesh that shrank and grew; and the
// rule for a client's own triangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "brush_pick_oracle.h"
#include "brush_scene.h"
#include "linked_module.h"
#include "model/mesh_variants.h"

namespace {

using brushtest::BrushScene;
using brushtest::Hit;
using brushtest::Vec3;
using vhost::MeshData;

class PickMeshes : public ::testing::Test {
protected:
    // The oracle's eye ray comes from the module's own routine, linked in: it needs the host too.
    void SetUp() override {
        ASSERT_EQ(BindLinkedModule(scene.host), VANTIC_ENTRY_LOADED);
        b->viewType = 2;  // the perspective view
    }

    // Picks through the registry and with the oracle from the same brush state; true on a hit.
    bool expectSame(const std::string &what) {
        const Brush before = *b;
        const Hit expected = brushtest::OraclePick(*b);
        *b = before;
        const Hit got = brushtest::Fields(*b, scene.rayCast());
        EXPECT_TRUE(brushtest::SameBits(got, expected))
            << what << "\n got      " << brushtest::Describe(got) << "\n expected " << brushtest::Describe(expected);
        return got.result == 1;
    }

    // Aims at pixels all over the view; returns how many hit.
    int aimEverywhere(const std::string &what) {
        int hits = 0;
        for (int32_t y = 90; y <= 390; y += 50)
            for (int32_t x = 130; x <= 510; x += 38) {
                b->mouseX = x;
                b->mouseY = y;
                hits += expectSame(what + " at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
            }
        return hits;
    }

    // A press (pick and weights on one snapshot) whose hit is the plain walk's and whose weights are
    // a client's weighting's, which reads every point from the host. The press is on the surface, off
    // the slivers (which all cross the middle of the view), so that the brush reaches some points.
    void expectPressSame(const std::string &what, size_t points) {
        constexpr int32_t x = 350, y = 255;
        b->mode = VANTIC_MODE_WEIGHTS;
        b->weightMode = VANTIC_WEIGHTS_DISTANCE;
        b->radius = 60.0;
        b->mouseX = x;
        b->mouseY = y;
        const Brush before = *b;
        const Hit expected = brushtest::OraclePick(*b);
        EXPECT_EQ(expected.result, 1) << what << ": the press must hit";
        *b = before;
        scene.press(x, y);
        const Hit pressed = brushtest::Fields(*b, expected.result);
        EXPECT_TRUE(brushtest::SameBits(pressed, expected)) << what << " pressed\n got      "
                                                           << brushtest::Describe(pressed) << "\n expected "
                                                           << brushtest::Describe(expected);
        const std::vector<double> painted = scene.weights(0, points);
        scene.calculateWeights();
        const std::vector<double> plain = scene.weights(0, points);
        EXPECT_EQ(std::memcmp(painted.data(), plain.data(), points * sizeof(double)), 0) << what;
        const size_t reached = static_cast<size_t>(std::count_if(plain.begin(), plain.end(), [](double w) { return w > 0.0; }));
        EXPECT_GT(reached, 10u) << what << ": the brush must reach some points";
        EXPECT_LT(reached, points / 2) << what << ": and leave most of them out";
        scene.release(x, y);
    }

    BrushScene scene{brushtest::ViewKind::Perspective};
    Brush *b = scene.brush;
};

MeshData Scaled(MeshData m, double scale) {
    for (Vec3 &p : m.points)
        for (double &c : p) c *= scale;
    return m;
}

// Long thin triangles fanned across the view just in front of the surface, some nearly edge-on.
MeshData Slivers(double scale) {
    MeshData m;
    for (int i = 0; i < 40; ++i) {
        const double angle = 0.0785 * i, z = 1.4 + 0.002 * i;
        const double c = std::cos(angle), s = std::sin(angle), w = i % 3 == 0 ? 1e-9 : 1e-3;
        const int32_t first = static_cast<int32_t>(m.points.size());
        m.points.push_back({-1.5 * c * scale, -1.5 * s * scale, z * scale});
        m.points.push_back({1.5 * c * scale, 1.5 * s * scale, (z + (i % 5 == 0 ? 0.5 : 0.0)) * scale});
        m.points.push_back({(1.5 * c - w * s) * scale, (1.5 * s + w * c) * scale, z * scale});
        m.polygons.push_back({first, first + 1, first + 2});
    }
    return m;
}

TEST_F(PickMeshes, IrregularSurfacesStoredAndShuffledWithSliversAtEveryScale) {
    std::mt19937_64 random(5);
    for (double scale : {1e-6, 1.0, 1e6})
        for (bool shuffled : {false, true}) {
            scene.host.scene.views.currentView().dolly = 3.0 * scale;
            const MeshData stored = Scaled(vhost::Subdivided(vhost::MakeBlob(3, 40, 20)), scale);
            const MeshData surface = shuffled ? vhost::Shuffled(stored, 11) : stored;
            const std::string name = std::to_string(scale) + (shuffled ? " shuffled" : " stored");
            const KorrinItem id = scene.addTarget("blob", surface);
            const KorrinItem thin = scene.addTarget("slivers", Slivers(scale));
            EXPECT_GT(aimEverywhere(name), 40);
            expectPressSame(name, surface.points.size());

            // A few points pushed out (only the clusters around them are refitted), then all of them.
            vhost::Mesh &mesh = scene.mesh(id);
            std::uniform_int_distribution<size_t> any(0, mesh.current.size() - 1);
            for (int k = 0; k < 25; ++k) {
                Vec3 &p = mesh.current[any(random)];
                for (double &c : p) c *= 1.3;
            }
            aimEverywhere(name + ", some points moved");
            for (Vec3 &p : mesh.current) p[2] += 0.25 * p[0];
            aimEverywhere(name + ", every point moved");
            expectPressSame(name + ", every point moved", surface.points.size());

            // The mesh loses its last points (with the polygons that use them), then gains some far
            // off: the runs of points past its end are never passed over unread, nor points it no
            // longer has read.
            const size_t kept = surface.points.size() - 10;
            mesh.base.resize(kept);
            mesh.current.resize(kept);
            std::erase_if(mesh.polygons, [&](const std::vector<int32_t> &p) {
                return std::any_of(p.begin(), p.end(), [&](int32_t c) { return static_cast<size_t>(c) >= kept; });
            });
            mesh.rebuild();
            expectPressSame(name + ", shrunk", kept);
            for (int k = 0; k < 50; ++k) {
                mesh.base.push_back({10.0 * scale, 10.0 * scale, k * scale});
                mesh.current.push_back(mesh.base.back());
            }
            mesh.rebuild();
            // Past its size when added: the weights arrays hold the first points only.
            expectPressSame(name + ", grown again", surface.points.size());

            scene.fn<vantic_BrushRemoveTarget_t>("vantic_BrushRemoveTarget")(b, thin);
            scene.fn<vantic_BrushRemoveTarget_t>("vantic_BrushRemoveTarget")(b, id);
        }
}

// The module's own triangle meshes are read-only to clients; a client that wants other triangles for
// a target puts its own record in targetMeshes, which the pick walks as it is, and gets the module's
// back by putting its pointer back.
TEST_F(PickMeshes, AClientsOwnTrianglesAreWalkedAsTheyAre) {
    const MeshData surface = vhost::MakeBlob(9, 24, 12);
    scene.addTarget("blob", surface);
    TriangleMesh *own = b->targetMeshes[0];
    b->mouseX = 320;
    b->mouseY = 240;
    ASSERT_TRUE(expectSame("the module's triangles"));
    const uint32_t polygon = static_cast<uint32_t>(b->hitPolygon);

    // The same mesh without the polygon hit: the ray then passes through the hole (the far side faces
    // away, so it is a miss).
    std::vector<PolygonTriangles> polygons(own->polygons, own->polygons + own->polygonCount);
    polygons[polygon].triangleCount = 0;
    TriangleMesh client = *own;
    client.polygons = polygons.data();
    b->targetMeshes[0] = &client;
    EXPECT_FALSE(expectSame("the client's triangles"));
    b->targetMeshes[0] = own;
    EXPECT_TRUE(expectSame("the module's triangles again"));
    EXPECT_EQ(static_cast<uint32_t>(b->hitPolygon), polygon);
}

}  // namespace
