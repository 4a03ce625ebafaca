#include "picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "canvas.h"
#include "model/mesh.h"
#include "model/views.h"

namespace sandbox {

namespace {

using Vec3 = std::array<double, 3>;

// A polygon's edges are drawn only when each of them is at least this long on screen: on a dense mesh
// edges would hide the surface, and the long sides of a scan's slivers among short ones read as
// scratches, not as a wireframe.
constexpr double kLegibleEdgePixels = 6.0;
// A mesh whose typical edge is shorter than this on screen shows no edges at all: its few larger
// polygons would stand out as stray outlines on a smooth surface.
constexpr double kWireframeMedianPixels = 9.0;
// How much an edge darkens the pixels under it (once, however many edges cross a pixel).
constexpr double kEdgeDarkening = 0.4;
// A corner whose point normal leans further than this from its polygon's normal (cos of about 35
// degrees) is lit with the polygon's own: creases stay sharp, curved surfaces shade smoothly.
constexpr double kSmoothCosine = 0.82;

Vec3 Sub(const Vec3 &a, const Vec3 &b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double Dot(const Vec3 &a, const Vec3 &b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec3 Unit(const Vec3 &v) {
    const double length = std::sqrt(Dot(v, v));
    return length > 0 && std::isfinite(length) ? Vec3{v[0] / length, v[1] / length, v[2] / length} : Vec3{0, 0, 0};
}

// Weight ramp: grey for 0, fading into blue, then through green and yellow to red for 1.
Colour Ramp(double w) {
    static const Colour grey{0.62, 0.64, 0.68};
    static const Colour stops[] = {{0.15, 0.3, 0.95}, {0.1, 0.85, 0.35}, {0.98, 0.9, 0.1}, {0.95, 0.15, 0.1}};
    const auto mix = [](const Colour &a, const Colour &b, double f) {
        return Colour{a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f};
    };
    if (!(w > 0.0)) return grey;
    w = std::min(w, 1.0);
    if (w < 0.1) return mix(grey, stops[0], w / 0.1);
    const double x = (w - 0.1) / 0.9 * 3.0;
    const int i = std::min(static_cast<int>(x), 2);
    return mix(stops[i], stops[i + 1], x - i);
}

// Polygon normals (Newell's sum, so any polygon gets one) and the point normals that are the sums of
// the normals of the polygons around each point, from the positions drawn.
struct Normals {
    std::vector<Vec3> polygon, point;
};

Normals ComputeNormals(const vhost::Mesh &mesh) {
    Normals n;
    n.polygon.resize(mesh.polygons.size());
    n.point.assign(mesh.current.size(), Vec3{0, 0, 0});
    for (size_t p = 0; p < mesh.polygons.size(); ++p) {
        const std::vector<int32_t> &corners = mesh.polygons[p];
        Vec3 sum{0, 0, 0};
        for (size_t k = 0; k < corners.size(); ++k) {
            const Vec3 &a = mesh.current[static_cast<size_t>(corners[k])];
            const Vec3 &b = mesh.current[static_cast<size_t>(corners[(k + 1) % corners.size()])];
            sum = {sum[0] + (a[1] - b[1]) * (a[2] + b[2]), sum[1] + (a[2] - b[2]) * (a[0] + b[0]),
                   sum[2] + (a[0] - b[0]) * (a[1] + b[1])};
        }
        for (int32_t c : corners) {
            Vec3 &point = n.point[static_cast<size_t>(c)];
            point = {point[0] + sum[0], point[1] + sum[1], point[2] + sum[2]};
        }
        n.polygon[p] = Unit(sum);
    }
    for (Vec3 &point : n.point) point = Unit(point);
    return n;
}

// The viewer's directions in world space at a point, read off the host's own projection: towards the
// viewer, to the right and up on screen.
struct ViewFrame {
    Vec3 towardViewer, right, up;
};

ViewFrame FrameAt(const vhost::Host &host, const Vec3 &centre, double step) {
    double base[3];
    vhost::WorldToScreen(host, centre.data(), base);
    Vec3 dx, dy, dz;
    for (int axis = 0; axis < 3; ++axis) {
        Vec3 moved = centre;
        moved[axis] += step;
        double s[3];
        vhost::WorldToScreen(host, moved.data(), s);
        dx[axis] = s[0] - base[0];
        dy[axis] = s[1] - base[1];
        dz[axis] = s[2] - base[2];
    }
    ViewFrame f;
    f.towardViewer = Unit({-dz[0], -dz[1], -dz[2]});
    const auto across = [&f](const Vec3 &v) {  // v without its part along the view
        const double along = Dot(v, f.towardViewer);
        return Unit({v[0] - along * f.towardViewer[0], v[1] - along * f.towardViewer[1], v[2] - along * f.towardViewer[2]});
    };
    f.right = across(dx);
    f.up = across({-dy[0], -dy[1], -dy[2]});
    return f;
}

// How a unit normal is lit: a key light above and left of the viewer and a fill from the viewer,
// both on either side of the surface (scans are not always wound one way).
double Light(const Vec3 &normal, const Vec3 &key, const Vec3 &fill) {
    if (normal == Vec3{0, 0, 0}) return 0.6;
    return 0.22 + 0.5 * std::fabs(Dot(normal, key)) + 0.28 * std::fabs(Dot(normal, fill));
}

Colour Lit(const Colour &c, double light) { return {c.r * light, c.g * light, c.b * light}; }

// The median length on screen of the polygons' sides (each shared side counted from both polygons).
double MedianEdgePixels(const vhost::Mesh &mesh, const std::vector<Vec3> &screen) {
    std::vector<double> lengths;
    for (const std::vector<int32_t> &polygon : mesh.polygons)
        for (size_t k = 0; k < polygon.size(); ++k) {
            const Vec3 &a = screen[static_cast<size_t>(polygon[k])];
            const Vec3 &b = screen[static_cast<size_t>(polygon[(k + 1) % polygon.size()])];
            lengths.push_back(std::hypot(b[0] - a[0], b[1] - a[1]));
        }
    if (lengths.empty()) return 0.0;
    std::nth_element(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2), lengths.end());
    return lengths[lengths.size() / 2];
}

void DrawTarget(const vhost::Host &host, const vhost::Mesh &mesh, const double *weights, Canvas &canvas) {
    const size_t n = mesh.current.size();
    if (n == 0) return;
    std::vector<Vec3> screen(n);
    Vec3 low = mesh.current[0], high = mesh.current[0];
    for (size_t i = 0; i < n; ++i) {
        vhost::WorldToScreen(host, mesh.current[i].data(), screen[i].data());
        for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], mesh.current[i][k]);
            high[k] = std::max(high[k], mesh.current[i][k]);
        }
    }
    const Vec3 centre{(low[0] + high[0]) / 2, (low[1] + high[1]) / 2, (low[2] + high[2]) / 2};
    const double size = std::sqrt(Dot(Sub(high, low), Sub(high, low)));
    const ViewFrame view = FrameAt(host, centre, size > 0 && std::isfinite(size) ? size * 1e-3 : 1.0);
    const Vec3 key = Unit({0.8 * view.towardViewer[0] + 0.5 * view.up[0] - 0.35 * view.right[0],
                           0.8 * view.towardViewer[1] + 0.5 * view.up[1] - 0.35 * view.right[1],
                           0.8 * view.towardViewer[2] + 0.5 * view.up[2] - 0.35 * view.right[2]});
    const Normals normals = ComputeNormals(mesh);

    const bool wireframe = MedianEdgePixels(mesh, screen) >= kWireframeMedianPixels;
    std::vector<ScreenCorner> corners;
    for (size_t p = 0; p < mesh.polygons.size(); ++p) {
        const std::vector<int32_t> &polygon = mesh.polygons[p];
        if (polygon.size() < 3) continue;
        corners.clear();
        bool behind = false;
        for (int32_t c : polygon) {
            const auto i = static_cast<size_t>(c);
            behind = behind || screen[i][2] <= 0;  // behind the eye: no pinhole image
            const Vec3 &smooth = normals.point[i];
            const Vec3 &normal = Dot(smooth, normals.polygon[p]) >= kSmoothCosine ? smooth : normals.polygon[p];
            corners.push_back({screen[i][0], screen[i][1], screen[i][2],
                               Lit(Ramp(weights ? weights[i] : 0.0), Light(normal, key, view.towardViewer))});
        }
        if (behind) continue;
        for (size_t k = 1; k + 1 < corners.size(); ++k) canvas.triangle(corners[0], corners[k], corners[k + 1]);
    }
    for (const std::vector<int32_t> &polygon : mesh.polygons) {
        if (!wireframe) break;
        const auto side = [&](size_t k) -> std::pair<const Vec3 &, const Vec3 &> {
            return {screen[static_cast<size_t>(polygon[k])], screen[static_cast<size_t>(polygon[(k + 1) % polygon.size()])]};
        };
        bool legible = true;
        for (size_t k = 0; k < polygon.size() && legible; ++k) {
            const auto [a, b] = side(k);
            legible = a[2] > 0 && b[2] > 0 && std::hypot(b[0] - a[0], b[1] - a[1]) >= kLegibleEdgePixels;
        }
        for (size_t k = 0; legible && k < polygon.size(); ++k) canvas.edge(side(k).first.data(), side(k).second.data());
    }
    canvas.applyEdges(kEdgeDarkening);
    // Selected points as the host shows them (during a box drag that is the preview), where seen.
    for (size_t i = 0; i < n && i < mesh.selected.size(); ++i)
        if (mesh.selected[i] && screen[i][2] > 0 && canvas.visible(screen[i][0], screen[i][1], screen[i][2]))
            canvas.dot(screen[i][0], screen[i][1], 1.6, {1.0, 1.0, 1.0});
}

}  // namespace

void WritePicture(const SessionRun &run, int32_t mouseX, int32_t mouseY, const std::string &path) {
    vhost::Host &host = const_cast<vhost::Host &>(run.loaded.host);
    const vhost::Viewport &view = host.scene.views.currentView();
    Canvas canvas(view.width, view.height);
    const Brush &brush = *run.brush;
    for (int32_t t = 0; t < brush.targetCount; ++t)
        if (const vhost::Mesh *mesh = host.scene.meshes.find(brush.targetIds[t]))
            DrawTarget(host, *mesh, brush.weights[t], canvas);
    const Colour white{0.98, 0.98, 0.98};
    if (brush.mode == 8 && brush.boxSelection) {
        const double ax = brush.anchor[0] + 0.5, ay = brush.anchor[1] + 0.5, bx = mouseX + 0.5, by = mouseY + 0.5;
        canvas.line(ax, ay, bx, ay, white);
        canvas.line(bx, ay, bx, by, white);
        canvas.line(bx, by, ax, by, white);
        canvas.line(ax, by, ax, ay, white);
    } else if (brush.mode != 8) {
        canvas.circle(mouseX + 0.5, mouseY + 0.5, brush.radius, {0.98, 0.82, 0.24});
    }
    if (!WritePng(canvas.image(), path)) throw SessionError(path + ": cannot write the picture");
}

}  // namespace sandbox
