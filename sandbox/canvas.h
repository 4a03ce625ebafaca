// A picture being drawn: triangles through a depth buffer with colours blended across them, then
// marks over them (polygon edges, points, the brush), anti-aliased by how much of a pixel they cover.
#pragma once

#include <cstdint>
#include <vector>

#include "png_file.h"

namespace sandbox {

struct Colour {
    double r, g, b;  // 0 to 1
};

// A corner on screen: pixel x, y, depth along the view, and the colour lit there.
struct ScreenCorner {
    double x, y, depth;
    Colour colour;
};

class Canvas {
public:
    Canvas(int32_t width, int32_t height);

    // A triangle wherever it is nearer than what is drawn there; colours blend from its corners.
    void triangle(const ScreenCorner &a, const ScreenCorner &b, const ScreenCorner &c);

    // A polygon edge, where it is not hidden behind another surface, onto the edge layer: each pixel
    // keeps the most any edge covered of it, so a pixel under several edges is darkened only once.
    void edge(const double a[3], const double b[3]);
    // Darkens every pixel by what the edge layer holds of it, then clears the layer.
    void applyEdges(double darkening);

    // True when a point at this depth would be seen at the pixel (not behind the surface drawn there).
    bool visible(double x, double y, double depth) const;
    // A round dot, a straight line and a circle, drawn over everything.
    void dot(double x, double y, double radius, const Colour &colour);
    void line(double ax, double ay, double bx, double by, const Colour &colour);
    void circle(double cx, double cy, double radius, const Colour &colour);

    const Image &image() const { return image_; }

private:
    size_t at(int32_t x, int32_t y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(image_.width) + static_cast<size_t>(x);
    }
    // Blends colour over the pixel by coverage (0 to 1).
    void cover(int32_t x, int32_t y, double coverage, const Colour &colour);
    // Each pixel within half a width of the segment, with the share of it the segment covers.
    template <class Visit>
    void walk(double ax, double ay, double bx, double by, Visit visit) const;

    Image image_;
    std::vector<float> depth_;
    std::vector<float> edges_;
};

}  // namespace sandbox
