// PLY, STL and OFF files read through their library into the same mesh as an OBJ twin, and bad files
// of every format refused with one line naming the file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/mesh_files.h"

namespace {

using vhost::MeshData;
using vhost::MeshFormat;

std::string Fixture(const std::string &name) {
    return std::string(VANTIC_SOURCE_DIR) + "/tests/data/mesh_formats/" + name;
}

TEST(MeshFiles, EachFormatReadsIntoTheSameMeshAsItsObjTwin) {
    const std::pair<const char *, const char *> cases[] = {
        {"roof.off", "roof.obj"},         {"roof_ascii.ply", "roof.obj"},    {"roof_binary.ply", "roof.obj"},
        {"roof_big_endian.ply", "roof.obj"}, {"tent_ascii.stl", "tent.obj"}, {"tent_binary.stl", "tent.obj"},
        {"ROOF_UPPER.OFF", "roof.obj"},
    };
    // The extension is read in any case.
    const std::filesystem::path upper = std::filesystem::temp_directory_path() / "ROOF_UPPER.OFF";
    // The upper-case case reads a copy of roof.off made here under the name ROOF_UPPER.OFF, so the
    // loader must pick OFF from ".OFF" whatever its case; overwrite_existing lets a copy left
    // behind by an earlier run be replaced.
    std::filesystem::copy_file(Fixture("roof.off"), upper, std::filesystem::copy_options::overwrite_existing);
    for (const auto &[file, twin] : cases) {
        SCOPED_TRACE(file);
        // Only the upper-case name maps to the temporary copy; every other name is looked up in
        // the fixture folder.
        const std::string path = std::string(file) == "ROOF_UPPER.OFF" ? upper.string() : Fixture(file);
        const MeshData read = vhost::LoadMeshFile(path);
        const MeshData expected = vhost::LoadMeshFile(Fixture(twin));
        // Polygons and points are compared element by element, so each reader must keep the order
        // of corners within a face and the order of points, not just the same shape.
        EXPECT_EQ(read.polygons, expected.polygons);
        EXPECT_EQ(read.points, expected.points);
    }
    // If a load throws, the test ends before this line and the copy stays behind, which the
    // overwrite option above allows for.
    std::filesystem::remove(upper);
}

// What OpenMesh's own OFF reader would misread (comments, counts beside the keyword, colours after a
// face, blank lines) and a non-manifold fan of three faces on one edge come through as written.
TEST(MeshFiles, OffAsPeopleWriteItAndNonManifoldFacesAreKept) {
    // Faces {0,1,2}, {1,0,3} and {0,1,4} all use the edge between points 0 and 1, giving the
    // three-face fan; the values after each face's indices are colours and must not become extra
    // corners.
    const std::string off = "OFF 5 3 0 # counts beside the keyword\n\n0 0 0\n1 0 0 # a comment\n0.5 1 0\n"
                            "0.5 -1 0\n0.5 0 1\n3 0 1 2 255 0 0\n3 1 0 3\n\n3 0 1 4 0.5 0.5 0.5 1\n";
    const MeshData mesh = vhost::ParseMeshFile(MeshFormat::Off, off, "fan.off");
    ASSERT_EQ(mesh.points.size(), 5u);
    // The third point is checked because a comment ends the second vertex line, so a reader that
    // miscounted lines would shift it.
    EXPECT_EQ(mesh.points[2], (vhost::Vec3{0.5, 1, 0}));
    EXPECT_EQ(mesh.polygons, (std::vector<std::vector<int32_t>>{{0, 1, 2}, {1, 0, 3}, {0, 1, 4}}));
}

// Little-endian binary pieces, to build binary files in a line.
template <class T>
std::string Bytes(std::initializer_list<T> values) {
    std::string out;
    // Each value adds sizeof(T) bytes, so Bytes<int32_t>({0, 1, 2}) is 12 bytes long.
    for (T v : values) out.append(reinterpret_cast<const char *>(&v), sizeof v);
    return out;
}

std::string PlyHeader(const char *encoding, int vertices, int faces) {
    return std::string("ply\nformat ") + encoding + " 1.0\nelement vertex " + std::to_string(vertices) +
           "\nproperty float x\nproperty float y\nproperty float z\nelement face " + std::to_string(faces) +
           "\nproperty list uchar int vertex_indices\nend_header\n";
}
const std::string kPlyPoints = "0 0 0\n1 0 0\n1 1 0\n0 1 0\n";
// Twelve floats, four points of three coordinates; a nonzero nanAt turns the value at index 7,
// coordinate 2 of vertex 3, into NaN.
std::string BinaryPoints(float nanAt = 0) {
    return Bytes<float>({0, 0, 0, 1, 0, 0, 1, nanAt ? std::nanf("") : 1.0f, 0, 0, 1, 0});
}
// The corner count is one byte, matching the header's uchar list count, followed by 4-byte
// indices, so {0, 1, 2} is 13 bytes; that is the "13 bytes follow" when the header promises no
// faces.
std::string BinaryFace(std::initializer_list<int32_t> corners) {
    return std::string(1, static_cast<char>(corners.size())) + Bytes<int32_t>(corners);
}

std::string StlFacet(const char *corners) {
    return std::string("facet normal 0 0 1\nouter loop\n") + corners + "endloop\nendfacet\n";
}
const char *kCorners = "vertex 0 0 0\nvertex 1 0 0\nvertex 1 1 0\n";
// A binary STL is an 80-byte header, a 4-byte count and 50 bytes per triangle (12 floats and 2
// trailing bytes), so 2 triangles make 184 bytes and a count of 3 expects 234; passing a count
// unlike the triangles written makes the count lie.
std::string StlBinary(uint32_t count, int triangles, bool nan = false) {
    std::string out(80, ' ');
    out += Bytes<uint32_t>({count});
    for (int t = 0; t < triangles; ++t)
        out += Bytes<float>({0, 0, 1, 0, 0, 0, 1, 0, 0, 1, nan ? std::nanf("") : 1.0f, 0}) + std::string(2, '\0');
    return out;
}

struct BadFile {
    const char *name;
    MeshFormat format;
    std::string bytes;
    const char *problem;  // the message is "bad.<ext>" + problem
};

TEST(MeshFiles, BadFilesOfEveryFormatAreRefusedWithOneLine) {
    const std::string asciiHeader = PlyHeader("ascii", 4, 1);
    const std::string binaryHeader = PlyHeader("binary_little_endian", 4, 1);
    // Binary cases give no line number, so their problem starts with ": " straight after the file
    // name.
    const BadFile cases[] = {
        {"ply truncated binary", MeshFormat::Ply, binaryHeader + BinaryPoints() + BinaryFace({0, 1, 2, 3}).substr(0, 9),
         ": the file ends inside face 1 of the 1 the header gives"},
        {"ply index out of range", MeshFormat::Ply, asciiHeader + kPlyPoints + "4 0 1 2 7\n",
         ":14: face 1 uses vertex 7 but the file has 4 vertices"},
        {"ply binary index out of range", MeshFormat::Ply, binaryHeader + BinaryPoints() + BinaryFace({0, 1, -1}),
         ": face 1 uses vertex -1 but the file has 4 vertices"},
        {"ply nan", MeshFormat::Ply, asciiHeader + "0 0 0\n1 nan 0\n1 1 0\n0 1 0\n4 0 1 2 3\n",
         ":11: vertex 2 of the 4 the header gives: 'nan' is not a float"},
        {"ply binary nan", MeshFormat::Ply, binaryHeader + BinaryPoints(1) + BinaryFace({0, 1, 2}),
         ": vertex 3: coordinate 2 is not a finite number within 3.4e38"},
        {"ply two corners", MeshFormat::Ply, asciiHeader + kPlyPoints + "2 0 1\n", ":14: face 1 has fewer than 3 corners"},
        {"ply header promises more", MeshFormat::Ply, PlyHeader("ascii", 5, 1) + kPlyPoints + "3 0 1 2\n",
         ":14: vertex 5 of the 5 the header gives: the line holds more values"},
        {"ply header promises fewer", MeshFormat::Ply, PlyHeader("binary_little_endian", 4, 0) + BinaryPoints() + BinaryFace({0, 1, 2}),
         ": 13 bytes follow the last element: the header's counts do not match the data"},
        {"ply no header end", MeshFormat::Ply, "ply\nformat ascii 1.0\nelement vertex 1\n", ": the header has no 'end_header' line"},
        {"ply double overflowing a float", MeshFormat::Ply,
         "ply\nformat ascii 1.0\nelement vertex 1\nproperty double x\nproperty double y\nproperty double z\nend_header\n0 1e50 0\n",
         ":8: vertex 1: coordinate 2 is not a finite number within 3.4e38"},
        {"stl truncated binary", MeshFormat::Stl, StlBinary(2, 2).substr(0, 130),
         ": a binary STL of 2 triangles is 184 bytes long, this file 130"},
        {"stl count lies", MeshFormat::Stl, StlBinary(3, 2), ": a binary STL of 3 triangles is 234 bytes long, this file 184"},
        {"stl binary nan", MeshFormat::Stl, StlBinary(1, 1, true),
         ": triangle 1 corner 3: coordinate 2 is not a finite number within 3.4e38"},
        {"stl ascii nan", MeshFormat::Stl, "solid s\n" + StlFacet("vertex 0 0 0\nvertex nan 0 0\nvertex 1 1 0\n") + "endsolid s\n",
         ":5: coordinate 'nan' is not a finite number within 3.4e38"},
        {"stl two corners", MeshFormat::Stl, "solid s\n" + StlFacet("vertex 0 0 0\nvertex 1 0 0\n") + "endsolid s\n",
         ":6: facet 1 has 2 corners; an STL facet has 3"},
        {"stl ascii cut short", MeshFormat::Stl, std::string("solid s\nfacet normal 0 0 1\nouter loop\n") + kCorners,
         ": the file ends inside facet 1"},
        {"stl neither", MeshFormat::Stl, "hello", ": not an STL file"},
        {"off index out of range", MeshFormat::Off, "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 3\n",
         ":6: face 1 uses vertex 3 but the file has 3 vertices"},
        {"off nan", MeshFormat::Off, "OFF\n3 1 0\n0 0 0\n1 NaN 0\n0 1 0\n3 0 1 2\n",
         ":4: coordinate 'NaN' is not a finite number within 3.4e38"},
        {"off two corners", MeshFormat::Off, "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n2 0 1\n", ":6: face 1 has fewer than 3 corners"},
        {"off header promises more", MeshFormat::Off, "OFF\n4 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n",
         ":6: vertex 4 of the 4 the header gives: 4 numbers where 3 coordinates should be"},
        {"off header promises fewer", MeshFormat::Off, "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n3 0 2 1\n",
         ":7: more lines than the header's 3 vertices and 1 faces"},
        {"off corners beyond the line", MeshFormat::Off, "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n4 0 1 2\n",
         ":6: face 1 lists 4 corners but the line has 3 indices"},
        {"off cut short", MeshFormat::Off, "OFF\n3 2 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n",
         ": the file ends before face 2 of the 2 the header gives"},
        {"off other kind", MeshFormat::Off, "COFF\n", ":1: not a plain OFF file: it starts with 'COFF'"},
    };
    // Indexed by the MeshFormat value, so this order must follow the enum's values.
    const char *extensions[] = {"obj", "ply", "stl", "off"};
    for (const BadFile &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("bad.") + extensions[static_cast<int>(c.format)];
        std::string error;
        // If parsing does not throw, error stays empty and the prefix check below fails, so a bad
        // file that is accepted fails the test.
        try {
            vhost::ParseMeshFile(c.format, c.bytes, path);
        } catch (const std::runtime_error &e) {
            error = e.what();
        }
        // Only the start of the message is compared, so a reader may add more text after the
        // expected problem.
        EXPECT_EQ(error.substr(0, path.size() + std::strlen(c.problem)), path + c.problem) << error;
        // The whole message must fit on one line.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(MeshFiles, FilesThatAreNoMeshAreOneLine) {
    const std::string missing = Fixture("missing.ply");
    const std::string other = Fixture("roof.txt");
    const std::pair<std::string, std::string> cases[] = {
        {missing, missing + ": no such file"},
        {other, other + ": not a mesh file the host reads (.obj, .ply, .stl or .off)"},
    };
    // Unlike the bad-file cases, these messages must match in full.
    for (const auto &[path, message] : cases) {
        try {
            vhost::LoadMeshFile(path);
            // Reached only when loading did not throw.
            ADD_FAILURE() << path;
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

}  // namespace
