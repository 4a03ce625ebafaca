// STL meshes, ASCII and binary. A binary file is one whose size is what its triangle count makes;
// a file of text starting with "solid" is ASCII. Both are checked triangle by triangle before
// OpenMesh's STL reader decodes them, which turns corners at the same position into one point.
#include <bit>
#include <cmath>
#include <initializer_list>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "model/mesh_files.h"
#include "model/mesh_text_lines.h"
#include "model/openmesh_import.h"

namespace vhost {

namespace {

// Contract: the binary layout: an 80-byte header, a 32-bit triangle count, then per triangle a
// normal and three corners of three 32-bit floats each and a 16-bit attribute, all little-endian.
constexpr size_t kBinaryHeader = 84;
constexpr size_t kBinaryTriangle = 50;

template <class T>
T LittleEndian(const unsigned char *at) {
    unsigned char raw[sizeof(T)];
    std::memcpy(raw, at, sizeof raw);
    if constexpr (std::endian::native == std::endian::big)
        for (size_t i = 0; i < sizeof raw / 2; ++i) std::swap(raw[i], raw[sizeof raw - 1 - i]);
    T value;
    std::memcpy(&value, raw, sizeof value);
    return value;
}

void CheckCorner(const std::string &path, size_t line, size_t triangle, size_t corner, const double xyz[3]) {
    for (int k = 0; k < 3; ++k)
        if (!(std::fabs(xyz[k]) <= kSinglePrecisionLimit))
            FailAt(path, line, "triangle " + std::to_string(triangle) + " corner " + std::to_string(corner) + ": " +
                                   CoordinateProblem(std::to_string(k + 1), kSinglePrecisionLimit));
}

size_t CheckBinary(const std::string &bytes, const std::string &path, const MeshProgress &progress) {
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    const size_t triangles = LittleEndian<uint32_t>(data + 80);
    for (size_t t = 0; t < triangles; ++t) {
        const unsigned char *at = data + kBinaryHeader + t * kBinaryTriangle + 12;  // past the normal
        for (size_t c = 0; c < 3; ++c) {
            double xyz[3];
            for (size_t k = 0; k < 3; ++k) xyz[k] = LittleEndian<float>(at + 12 * c + 4 * k);
            CheckCorner(path, 0, t + 1, c + 1, xyz);
        }
        if (progress && (t + 1) % 65536 == 0) progress(0.5 * static_cast<double>(t) / static_cast<double>(triangles));
    }
    return triangles;
}

// solid NAME, then per facet: facet normal X Y Z / outer loop / vertex X Y Z (three) / endloop /
// endfacet, then endsolid NAME.
size_t CheckAscii(const std::string &text, const std::string &path, const MeshProgress &progress) {
    MeshTextLines lines(text, '\0');
    std::vector<std::string_view> words;
    lines.next(words);  // "solid NAME", seen by the caller
    size_t facets = 0;
    const auto numbers = [&](size_t from, const char *what) {
        if (words.size() != from + 3) FailAt(path, lines.line(), std::string(what) + " needs 3 numbers");
        double xyz[3];
        for (size_t k = 0; k < 3; ++k)
            if (!ReadCoordinate(std::string(words[from + k]), kSinglePrecisionLimit, xyz[k]))
                FailAt(path, lines.line(), CoordinateProblem(QuotedWord(words[from + k]), kSinglePrecisionLimit));
    };
    // The next line, which must start with one of the keywords (some are two words: "outer loop").
    const auto expect = [&](std::initializer_list<std::string_view> keywords, const std::string &where) {
        if (!lines.next(words)) FailAt(path, 0, "the file ends " + where);
        std::string wanted;
        for (const std::string_view k : keywords) {
            const size_t space = k.find(' ');
            if (words[0] == k.substr(0, space) &&
                (space == std::string_view::npos || (words.size() > 1 && words[1] == k.substr(space + 1))))
                return k;
            wanted += (wanted.empty() ? "'" : " or '") + std::string(k) + "'";
        }
        FailAt(path, lines.line(), QuotedWord(words[0]) + " " + where + " where " + wanted + "' should be");
    };
    for (;;) {
        const std::string_view head = expect({"facet normal", "endsolid"}, "after facet " + std::to_string(facets));
        if (head == "endsolid") break;
        ++facets;
        const std::string facet = "inside facet " + std::to_string(facets);
        numbers(2, "a facet normal");
        expect({"outer loop"}, facet);
        size_t corners = 0;
        while (expect({"vertex", "endloop"}, facet) == "vertex") {
            numbers(1, "a vertex");
            ++corners;
        }
        if (corners != 3)
            FailAt(path, lines.line(), "facet " + std::to_string(facets) + " has " + std::to_string(corners) +
                                           " corners; an STL facet has 3");
        expect({"endfacet"}, facet);
        if (progress && facets % 65536 == 0) progress(0.5 * lines.fraction());
    }
    if (lines.next(words)) FailAt(path, lines.line(), "text after 'endsolid': a file holds one solid");
    return facets;
}

}  // namespace

MeshData ParseStl(const std::string &bytes, const std::string &path, const MeshProgress &progress) {
    const size_t start = bytes.find_first_not_of(" \t\r\n");
    const bool text = start != std::string::npos && bytes.compare(start, 5, "solid") == 0 &&
                      std::memchr(bytes.data(), '\0', bytes.size()) == nullptr;
    size_t triangles = 0;
    if (text) {
        triangles = CheckAscii(bytes, path, progress);
    } else {
        if (bytes.size() < kBinaryHeader)
            FailAt(path, 0, "not an STL file: too short for a binary STL and no 'solid' at the start");
        const size_t count = LittleEndian<uint32_t>(reinterpret_cast<const unsigned char *>(bytes.data()) + 80);
        if ((bytes.size() - kBinaryHeader) / kBinaryTriangle != count || (bytes.size() - kBinaryHeader) % kBinaryTriangle)
            FailAt(path, 0, "a binary STL of " + std::to_string(count) + " triangles is " +
                                std::to_string(kBinaryHeader + count * kBinaryTriangle) + " bytes long, this file " +
                                std::to_string(bytes.size()));
        triangles = CheckBinary(bytes, path, progress);
    }
    if (triangles == 0) FailAt(path, 0, "no vertices");
    // The reader counts its points as it merges corners; the checks hold it to the triangles.
    return ImportWithOpenMesh({bytes, "stl", !text, 3 * triangles, triangles}, path, progress);
}

}  // namespace vhost
