/*
 * Decodes checked PLY, STL or OFF bytes with OpenMesh's IOManager into a MeshData, then holds the
 * result to the counts, coordinate limit and index range that the format's checks saw.
 * MeshDataImporter receives the reader's calls, keeps only positions and corner lists in arrival
 * order, and reports the second half of progress. QuietOpenMeshStreams mutes OpenMesh's log
 * streams during the read and puts back whatever was enabled before. On Windows the same entry
 * point only reports that these formats are not read.
 */
#include "model/openmesh_import.h"

#ifdef _WIN32

namespace vhost {

// The Windows build has no OpenMesh to link: it reads OBJ files only.
MeshData ImportWithOpenMesh(const CheckedMeshFile &, const std::string &path, const MeshProgress &) {
    // ParseOff and ParsePly run all their checks before calling this, so on Windows a malformed
    // file is still reported for its own fault before this message.
    FailAt(path, 0, "PLY, STL and OFF files are not read by the Windows build of the host; use OBJ");
}

}  // namespace vhost

#else

#include <algorithm>
#include <sstream>

#include <OpenMesh/Core/IO/IOManager.hh>
#include <OpenMesh/Core/IO/MeshIO.hh>
#include <OpenMesh/Core/IO/importer/BaseImporter.hh>
#include <OpenMesh/Core/System/omstream.hh>

namespace vhost {

namespace {

using OpenMesh::EdgeHandle;
using OpenMesh::FaceHandle;
using OpenMesh::HalfedgeHandle;
using OpenMesh::VertexHandle;
using OpenMesh::Attributes::StatusInfo;
using OpenMesh::Vec2f;
using OpenMesh::Vec3d;
using OpenMesh::Vec3f;
using OpenMesh::Vec3uc;
using OpenMesh::Vec4f;
using OpenMesh::Vec4uc;

// Takes positions and corner lists straight into MeshData; everything else a reader offers (normals,
// colours, texture coordinates) is dropped.
class MeshDataImporter final : public OpenMesh::IO::BaseImporter {
public:
    // expected is the checks' vertex count plus face count, which tick divides by. progress is
    // held by reference, so it must outlive the importer, as it does inside ImportWithOpenMesh.
    MeshDataImporter(MeshData &mesh, size_t expected, const MeshProgress &progress)
        : mesh_(mesh), expected_(expected), progress_(progress) {}

    // The float overload widens to double and goes through the one appending path.
    VertexHandle add_vertex(const Vec3f &p) override { return add_vertex(Vec3d(p)); }
    VertexHandle add_vertex(const Vec3d &p) override {
        mesh_.points.push_back(Vec3{p[0], p[1], p[2]});
        tick();
        // The returned handle is the new point's index. The reader hands it back as a corner in
        // add_face, so polygons index points in the order they arrived.
        return VertexHandle(static_cast<int>(mesh_.points.size() - 1));
    }
    // A vertex given without a position starts at the origin, and set_point may replace it later.
    VertexHandle add_vertex() override { return add_vertex(Vec3d(0.0, 0.0, 0.0)); }
    // Corner indices are copied as they come, with no half-edge structure built, so polygons of
    // any size and non-manifold faces are kept unchanged.
    FaceHandle add_face(const VHandles &corners) override {
        std::vector<int32_t> polygon;
        polygon.reserve(corners.size());
        for (const VertexHandle &corner : corners) polygon.push_back(corner.idx());
        mesh_.polygons.push_back(std::move(polygon));
        tick();
        return FaceHandle(static_cast<int>(mesh_.polygons.size() - 1));
    }
    // Only an existing point is replaced; a handle outside the points is ignored rather than
    // growing the list.
    void set_point(VertexHandle v, const Vec3f &p) override {
        if (v.idx() >= 0 && static_cast<size_t>(v.idx()) < mesh_.points.size())
            mesh_.points[static_cast<size_t>(v.idx())] = Vec3{p[0], p[1], p[2]};
    }
    size_t n_vertices() const override { return mesh_.points.size(); }
    size_t n_faces() const override { return mesh_.polygons.size(); }
    // No edges are ever stored, so the edge count is always 0.
    size_t n_edges() const override { return 0; }
    void reserve(unsigned int vertices, unsigned int, unsigned int faces) override {
        // Counts from a header the checks already held to the data.
        mesh_.points.reserve(vertices);
        mesh_.polygons.reserve(faces);
    }

    // Connectivity built from half-edges is not supported: these return invalid handles, and every
    // attribute setter that follows discards its value.
    HalfedgeHandle add_edge(VertexHandle, VertexHandle) override { return HalfedgeHandle(); }
    FaceHandle add_face(HalfedgeHandle) override { return FaceHandle(); }
    void add_face_texcoords(FaceHandle, VertexHandle, const std::vector<Vec2f> &) override {}
    void add_face_texcoords(FaceHandle, VertexHandle, const std::vector<Vec3f> &) override {}
    void set_face_texindex(FaceHandle, int) override {}
    void set_halfedge(VertexHandle, HalfedgeHandle) override {}
    void set_normal(VertexHandle, const Vec3f &) override {}
    void set_normal(VertexHandle, const Vec3d &) override {}
    void set_color(VertexHandle, const Vec3uc &) override {}
    void set_color(VertexHandle, const Vec4uc &) override {}
    void set_color(VertexHandle, const Vec3f &) override {}
    void set_color(VertexHandle, const Vec4f &) override {}
    void set_texcoord(VertexHandle, const Vec2f &) override {}
    void set_status(VertexHandle, const StatusInfo &) override {}
    void set_next(HalfedgeHandle, HalfedgeHandle) override {}
    void set_face(HalfedgeHandle, FaceHandle) override {}
    void request_face_texcoords2D() override {}
    void set_texcoord(HalfedgeHandle, const Vec2f &) override {}
    void set_texcoord(VertexHandle, const Vec3f &) override {}
    void set_texcoord(HalfedgeHandle, const Vec3f &) override {}
    void set_status(HalfedgeHandle, const StatusInfo &) override {}
    void set_color(EdgeHandle, const Vec3uc &) override {}
    void set_color(EdgeHandle, const Vec4uc &) override {}
    void set_color(EdgeHandle, const Vec3f &) override {}
    void set_color(EdgeHandle, const Vec4f &) override {}
    void set_status(EdgeHandle, const StatusInfo &) override {}
    void set_normal(FaceHandle, const Vec3f &) override {}
    void set_normal(FaceHandle, const Vec3d &) override {}
    void set_color(FaceHandle, const Vec3uc &) override {}
    void set_color(FaceHandle, const Vec4uc &) override {}
    void set_color(FaceHandle, const Vec3f &) override {}
    void set_color(FaceHandle, const Vec4f &) override {}
    void set_status(FaceHandle, const StatusInfo &) override {}
    void add_texture_information(int, std::string) override {}

private:
    // Only when progress_ is set is items_ incremented; then every 65536th item maps
    // items_/expected_ onto 0.5..1, capped at 1. For example, with expected_ 262144, item 131072
    // reports 0.75. An expected_ of 0 reports nothing, which avoids dividing by zero.
    void tick() {
        if (progress_ && ++items_ % 65536 == 0 && expected_)
            progress_(0.5 + 0.5 * std::min(1.0, static_cast<double>(items_) / static_cast<double>(expected_)));
    }

    MeshData &mesh_;
    size_t expected_;
    const MeshProgress &progress_;
    size_t items_ = 0;
};

// The readers write their remarks ("Unsupported keyword ...") to OpenMesh's log streams; a problem
// is reported by the checks, in one line, so the remarks are held back while a file is read.
class QuietOpenMeshStreams {
public:
    // Each stream's state is recorded before all three are disabled.
    QuietOpenMeshStreams() : err_(::omerr().is_enabled()), out_(::omout().is_enabled()),
                             log_(::omlog().is_enabled()) {
        ::omerr().disable();
        ::omout().disable();
        ::omlog().disable();
    }
    // Only streams that were on before are enabled again, so a stream the caller had turned off
    // stays off.
    ~QuietOpenMeshStreams() {
        if (err_) ::omerr().enable();
        if (out_) ::omout().enable();
        if (log_) ::omlog().enable();
    }
    // Copying is deleted so that exactly one object restores the recorded state.
    QuietOpenMeshStreams(const QuietOpenMeshStreams &) = delete;
    QuietOpenMeshStreams &operator=(const QuietOpenMeshStreams &) = delete;

private:
    bool err_, out_, log_;
};

}  // namespace

MeshData ImportWithOpenMesh(const CheckedMeshFile &file, const std::string &path, const MeshProgress &progress) {
    MeshData mesh;
    // The expected total covers both points and faces, because tick counts add_vertex and add_face
    // calls alike.
    MeshDataImporter importer(mesh, file.vertices + file.faces, progress);
    OpenMesh::IO::Options options;
    // Only the binary flag is passed; a PLY or OFF reader learns its encoding from the header.
    if (file.binary) options += OpenMesh::IO::Options::Binary;
    std::istringstream in(file.bytes);
    bool read = false;
    {
        // The inner block ends the muting as soon as the read returns, so the checks and failures
        // below run with the streams as the caller had them.
        const QuietOpenMeshStreams quiet;
        read = OpenMesh::IO::IOManager().read(in, file.extension, importer, options);
    }
    if (!read) FailAt(path, 0, "the mesh reader could not read the file");

    // The checks saw every count, index and coordinate; these hold the reader to what it was given.
    const bool stl = std::string(file.extension) == "stl";
    if (!stl && mesh.points.size() != file.vertices)
        FailAt(path, 0, "the mesh reader found " + std::to_string(mesh.points.size()) + " vertices, not " +
                            std::to_string(file.vertices));
    if (stl ? mesh.polygons.size() > file.faces : mesh.polygons.size() != file.faces)
        FailAt(path, 0, "the mesh reader found " + std::to_string(mesh.polygons.size()) + " faces, not " +
                            std::to_string(file.faces));
    for (size_t i = 0; i < mesh.points.size(); ++i)
        CheckVertex(path, 0, static_cast<int64_t>(i + 1), mesh.points[i].data(), kSinglePrecisionLimit);
    std::vector<int64_t> corners;
    for (size_t f = 0; f < mesh.polygons.size(); ++f) {
        // CheckFace takes 64-bit indices, so each polygon is widened into the reused corners
        // buffer.
        corners.assign(mesh.polygons[f].begin(), mesh.polygons[f].end());
        CheckFace(path, 0, static_cast<int64_t>(f + 1), corners.data(), corners.size(),
                  static_cast<int64_t>(mesh.points.size()));
    }
    return mesh;
}

}  // namespace vhost

#endif
