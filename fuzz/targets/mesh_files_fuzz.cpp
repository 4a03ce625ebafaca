// Mesh files of every format from any bytes: either refused with one line naming the file, or a mesh
// whose every face has 3 or more corners that are points of it, at finite coordinates within the limit.
#include <stdexcept>
#include <string>

#include "fuzz_support.h"
#include "fuzz_targets.h"
#include "model/mesh_files.h"

namespace vfuzz {

namespace {

int ReadMesh(vhost::MeshFormat format, const char *path, double limit, const uint8_t *data, size_t size) {
    try {
        const vhost::MeshData mesh =
            vhost::ParseMeshFile(format, std::string(reinterpret_cast<const char *>(data), size), path);
        for (const auto &polygon : mesh.polygons) {
            if (polygon.size() < 3) Broken("a face of fewer than 3 corners was taken");
            for (int32_t index : polygon)
                if (index < 0 || static_cast<size_t>(index) >= mesh.points.size()) Broken("an index outside the mesh");
        }
        for (const auto &p : mesh.points)
            for (double c : p)
                if (!(c >= -limit && c <= limit)) Broken("a coordinate outside the limit was taken");
    } catch (const std::runtime_error &e) {
        const std::string what = e.what();
        if (what.find('\n') != std::string::npos || what.rfind(path, 0) != 0)
            Broken("a mesh file problem is not one line naming the file");
    }
    return 0;
}

}  // namespace

int ObjMesh(const uint8_t *data, size_t size) {
    return ReadMesh(vhost::MeshFormat::Obj, "fuzz.obj", vhost::kCoordinateLimit, data, size);
}
int PlyMesh(const uint8_t *data, size_t size) {
    return ReadMesh(vhost::MeshFormat::Ply, "fuzz.ply", vhost::kSinglePrecisionLimit, data, size);
}
int StlMesh(const uint8_t *data, size_t size) {
    return ReadMesh(vhost::MeshFormat::Stl, "fuzz.stl", vhost::kSinglePrecisionLimit, data, size);
}
int OffMesh(const uint8_t *data, size_t size) {
    return ReadMesh(vhost::MeshFormat::Off, "fuzz.off", vhost::kSinglePrecisionLimit, data, size);
}

}  // namespace vfuzz
