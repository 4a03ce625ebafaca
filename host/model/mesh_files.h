// Mesh files of every format the host reads: OBJ through tinyobjloader, PLY (ASCII and binary), STL
// (ASCII and binary) and OFF through OpenMesh's readers. Polygons stay as the file has them. Every
// format is held to the same rules (host/model/mesh_file_rules.h) before a library decodes it, and
// every problem is a std::runtime_error of one line naming the file, and the line or element where
// known.
#pragma once

#include <optional>
#include <string>

#include "model/mesh.h"
#include "model/mesh_file_rules.h"

namespace vhost {

enum class MeshFormat { Obj, Ply, Stl, Off };

// The format a file's name gives (.obj, .ply, .stl, .off, in any case); nullopt for any other.
std::optional<MeshFormat> MeshFormatOf(const std::string &path);

// Reads the file in the format its name gives; progress hears how far a large file has come.
MeshData LoadMeshFile(const std::string &path, const MeshProgress &progress = {});
// The same for bytes already read; path only names them in messages.
MeshData ParseMeshFile(MeshFormat format, const std::string &bytes, const std::string &path,
                       const MeshProgress &progress = {});

// One format each (host/model/ply_mesh.cpp, stl_mesh.cpp, off_mesh.cpp). PLY, STL and OFF
// coordinates are read in single precision, as OpenMesh keeps them.
MeshData ParsePly(const std::string &bytes, const std::string &path, const MeshProgress &progress);
MeshData ParseStl(const std::string &bytes, const std::string &path, const MeshProgress &progress);
MeshData ParseOff(const std::string &text, const std::string &path, const MeshProgress &progress);

}  // namespace vhost
