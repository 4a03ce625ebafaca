/*
 * Draws into an RGB image with a per-pixel float depth buffer that starts at infinity. Triangles
 * pass the depth test. Edges collect into a separate coverage layer, edges_, and applyEdges()
 * folds that layer into the image and clears it, so edge() calls belong after the triangles they
 * should be hidden by and before applyEdges(). visible() lets overlays consult the depth buffer.
 * dot(), line() and circle() blend straight over the image with no depth test; line() and edge()
 * share walk().
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sandbox {

namespace {

constexpr Colour kBackground{38 / 255.0, 40 / 255.0, 46 / 255.0};
// Lines and strokes this many pixels wide; a stroke farther than this many pixels from a pixel
// centre covers none of it.
constexpr double kLineWidth = 1.25;

// Rounds to the nearest byte after clamping, so 0.5 gives 127.5 + 0.5, stored as 128.
uint8_t Byte(double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); }

}  // namespace

// An infinite depth means nothing is drawn at the pixel, so any finite triangle depth wins the
// first time; edges_ holds one coverage value per pixel.
Canvas::Canvas(int32_t width, int32_t height)
    : image_(width, height, Byte(kBackground.r), Byte(kBackground.g), Byte(kBackground.b)),
      depth_(static_cast<size_t>(width) * static_cast<size_t>(height), std::numeric_limits<float>::infinity()),
      edges_(depth_.size(), 0.0f) {}

void Canvas::triangle(const ScreenCorner &a, const ScreenCorner &b, const ScreenCorner &c) {
    // Twice the signed area; its sign follows the winding, and dividing the weights by it keeps
    // them positive inside for either winding. For a=(0,0), b=(4,0), c=(0,4) it is 16.
    const double area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    // A zero or non-finite area would make the weight divisions meaningless, so such triangles
    // draw nothing.
    if (area == 0.0 || !std::isfinite(area)) return;
    const double left = std::min({a.x, b.x, c.x}), right = std::max({a.x, b.x, c.x});
    const double top = std::min({a.y, b.y, c.y}), bottom = std::max({a.y, b.y, c.y});
    // The whole bounding box is off the image.
    if (right < 0 || bottom < 0 || left >= image_.width || top >= image_.height) return;
    const int32_t x0 = std::max(0, static_cast<int32_t>(std::floor(left)));
    const int32_t x1 = std::min(image_.width - 1, static_cast<int32_t>(std::ceil(right)));
    const int32_t y0 = std::max(0, static_cast<int32_t>(std::floor(top)));
    const int32_t y1 = std::min(image_.height - 1, static_cast<int32_t>(std::ceil(bottom)));
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) {
            // Each pixel is sampled at its centre.
            const double px = x + 0.5, py = y + 0.5;
            // The share of the triangle's area on the side of the pixel opposite a; for the
            // example triangle and pixel (0,0), wa = (3.5*3.5 - 0.25)/16 = 0.75, wb = 0.125 and wc
            // = 0.125.
            const double wa = ((b.x - px) * (c.y - py) - (c.x - px) * (b.y - py)) / area;
            const double wb = ((c.x - px) * (a.y - py) - (a.x - px) * (c.y - py)) / area;
            const double wc = 1.0 - wa - wb;
            // A zero weight counts as inside, so a pixel on a shared side may be drawn by both
            // triangles and the depth test picks one.
            if (wa < 0 || wb < 0 || wc < 0) continue;
            const auto depth = static_cast<float>(wa * a.depth + wb * b.depth + wc * c.depth);
            float &d = depth_[at(x, y)];
            // Strictly nearer only: at an equal depth the first triangle drawn keeps the pixel.
            if (depth >= d) continue;
            d = depth;
            image_.set(x, y, Byte(wa * a.colour.r + wb * b.colour.r + wc * c.colour.r),
                       Byte(wa * a.colour.g + wb * b.colour.g + wc * c.colour.g),
                       Byte(wa * a.colour.b + wb * b.colour.b + wc * c.colour.b));
        }
}

template <class Visit>
void Canvas::walk(double ax, double ay, double bx, double by, Visit visit) const {
    const double dx = bx - ax, dy = by - ay;
    const double length = std::hypot(dx, dy);
    // Segments with non-finite or very long extents are skipped rather than walked over a huge
    // box.
    if (!std::isfinite(length) || length > 1e5) return;
    // The box is widened by a full line width so fading pixels at the ends and sides are visited.
    const int32_t x0 = std::max(0, static_cast<int32_t>(std::floor(std::min(ax, bx) - kLineWidth)));
    const int32_t x1 = std::min(image_.width - 1, static_cast<int32_t>(std::ceil(std::max(ax, bx) + kLineWidth)));
    const int32_t y0 = std::max(0, static_cast<int32_t>(std::floor(std::min(ay, by) - kLineWidth)));
    const int32_t y1 = std::min(image_.height - 1, static_cast<int32_t>(std::ceil(std::max(ay, by) + kLineWidth)));
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) {
            const double px = x + 0.5 - ax, py = y + 0.5 - ay;
            // t projects the pixel centre onto the segment and is clamped to the endpoints, so
            // distance is to the segment, not its line; a zero-length segment uses t = 0, the
            // distance to a.
            const double t = length > 0 ? std::clamp((px * dx + py * dy) / (length * length), 0.0, 1.0) : 0.0;
            const double distance = std::hypot(px - t * dx, py - t * dy);
            // Full cover within half the width, fading to none over the next pixel.
            const double coverage = std::clamp(kLineWidth / 2 + 0.5 - distance, 0.0, 1.0);
            // With kLineWidth 1.25, coverage is 1.125 - distance: a pixel 0.6 away gets 0.525.
            if (coverage > 0) visit(x, y, t, coverage);
        }
}

void Canvas::edge(const double a[3], const double b[3]) {
    walk(a[0], a[1], b[0], b[1], [&](int32_t x, int32_t y, double t, double coverage) {
        // Depth is interpolated along the segment by the same t the coverage used.
        const double depth = a[2] + (b[2] - a[2]) * t;
        const size_t i = at(x, y);
        // Hidden when clearly behind the surface drawn at the pixel.
        if (depth > depth_[i] + 1e-3 * std::max(1.0, std::fabs(static_cast<double>(depth_[i])))) return;
        // Keeps the largest coverage, not the sum.
        edges_[i] = std::max(edges_[i], static_cast<float>(coverage));
    });
}

void Canvas::applyEdges(double darkening) {
    for (size_t i = 0; i < edges_.size(); ++i) {
        if (edges_[i] == 0.0f) continue;
        // With darkening 0.4 and full coverage, keep is 0.6, so a channel of 200 becomes 120.
        const double keep = 1.0 - darkening * edges_[i];
        for (int c = 0; c < 3; ++c) image_.rgb[i * 3 + c] = Byte(image_.rgb[i * 3 + c] / 255.0 * keep);
        // Cleared here, so the next set of edges starts from an empty layer.
        edges_[i] = 0.0f;
    }
}

bool Canvas::visible(double x, double y, double depth) const {
    // Written negated so NaN coordinates also return false.
    if (!(x >= 0 && y >= 0 && x < image_.width && y < image_.height)) return false;
    const double drawn = depth_[at(static_cast<int32_t>(x), static_cast<int32_t>(y))];
    // Same tolerance as edge(): with 10 drawn, depths up to 10.01 pass; where nothing is drawn
    // (infinity) every finite depth passes.
    return depth <= drawn + 1e-3 * std::max(1.0, std::fabs(drawn));
}

void Canvas::cover(int32_t x, int32_t y, double coverage, const Colour &colour) {
    // dot() does not clip its loop to the image, so clipping happens here.
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
    uint8_t *p = &image_.rgb[at(x, y) * 3];
    const double target[3] = {colour.r, colour.g, colour.b};
    // Blends linearly in byte values: coverage 1 replaces the pixel, 0 leaves it.
    for (int c = 0; c < 3; ++c) p[c] = Byte(p[c] / 255.0 * (1.0 - coverage) + target[c] * coverage);
}

void Canvas::dot(double x, double y, double radius, const Colour &colour) {
    // Visits a box one pixel beyond the radius on each side; off-image pixels are dropped by
    // cover().
    for (int32_t py = static_cast<int32_t>(std::floor(y - radius - 1)); py <= static_cast<int32_t>(std::ceil(y + radius + 1)); ++py)
        for (int32_t px = static_cast<int32_t>(std::floor(x - radius - 1)); px <= static_cast<int32_t>(std::ceil(x + radius + 1)); ++px) {
            // For radius 1.6, a pixel is fully covered within 1.1 of the centre and untouched
            // beyond 2.1.
            const double coverage = std::clamp(radius + 0.5 - std::hypot(px + 0.5 - x, py + 0.5 - y), 0.0, 1.0);
            if (coverage > 0) cover(px, py, coverage, colour);
        }
}

void Canvas::line(double ax, double ay, double bx, double by, const Colour &colour) {
    // The segment parameter is unused; lines are drawn over everything regardless of depth.
    walk(ax, ay, bx, by, [&](int32_t x, int32_t y, double, double coverage) { cover(x, y, coverage, colour); });
}

void Canvas::circle(double cx, double cy, double radius, const Colour &colour) {
    // Guards against a huge or non-finite radius producing an enormous box.
    if (!std::isfinite(radius) || radius > 1e5) return;
    const double reach = radius + kLineWidth;
    const int32_t x0 = std::max(0, static_cast<int32_t>(std::floor(cx - reach)));
    const int32_t x1 = std::min(image_.width - 1, static_cast<int32_t>(std::ceil(cx + reach)));
    const int32_t y0 = std::max(0, static_cast<int32_t>(std::floor(cy - reach)));
    const int32_t y1 = std::min(image_.height - 1, static_cast<int32_t>(std::ceil(cy + reach)));
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) {
            // Distance from the ring itself, so pixels inside the circle stay untouched and only
            // the outline is drawn.
            const double distance = std::fabs(std::hypot(x + 0.5 - cx, y + 0.5 - cy) - radius);
            const double coverage = std::clamp(kLineWidth / 2 + 0.5 - distance, 0.0, 1.0);
            if (coverage > 0) cover(x, y, coverage, colour);
        }
}

}  // namespace sandbox
