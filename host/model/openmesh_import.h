// PLY, STL and OFF decoded by OpenMesh's readers (host/model/openmesh_import.cpp). The bytes reach
// them only after their format's checks passed; what comes back is held to what those checks saw.
#pragma once

#include <cstddef>
#include <string>

#include "model/mesh.h"
#include "model/mesh_file_rules.h"

namespace vhost {

struct CheckedMeshFile {
    const std::string &bytes;  // what the readers decode (the file, or a plain rewrite of its text)
    const char *extension;     // "ply", "stl" or "off": picks the reader
    bool binary = false;       // binary STL (PLY and OFF say so in their header)
    size_t vertices = 0;       // as the checks counted them
    size_t faces = 0;          // likewise; for STL the triangles, of which OpenMesh drops degenerate ones
};

// Points and polygons exactly as the file lists them: no half-edge mesh is built, so polygons of any
// shape and non-manifold meshes come through unchanged. STL corners at the same position become one
// point, in the order they first appear. Throws std::runtime_error naming path.
MeshData ImportWithOpenMesh(const CheckedMeshFile &file, const std::string &path, const MeshProgress &progress);

}  // namespace vhost
