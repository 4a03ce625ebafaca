/*
 * Picks a mesh format from a file's extension and sends the bytes to that format's parser.
 * LoadMeshFile reads the file first, while ParseMeshFile takes bytes already in memory.
 */
#include "model/mesh_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace vhost {

std::optional<MeshFormat> MeshFormatOf(const std::string &path) {
    std::string extension = std::filesystem::path(path).extension().string();
    // Lowercased so "MODEL.OBJ" maps to Obj; a path without an extension gives an empty string and
    // so nullopt.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".obj") return MeshFormat::Obj;
    if (extension == ".ply") return MeshFormat::Ply;
    if (extension == ".stl") return MeshFormat::Stl;
    if (extension == ".off") return MeshFormat::Off;
    return std::nullopt;
}

MeshData LoadMeshFile(const std::string &path, const MeshProgress &progress) {
    const std::optional<MeshFormat> format = MeshFormatOf(path);
    // The name is checked before the file is read, so an unknown kind fails without opening it.
    if (!format) FailAt(path, 0, "not a mesh file the host reads (.obj, .ply, .stl or .off)");
    return ParseMeshFile(*format, ReadMeshFileBytes(path), path, progress);
}

MeshData ParseMeshFile(MeshFormat format, const std::string &bytes, const std::string &path,
                       const MeshProgress &progress) {
    switch (format) {
    case MeshFormat::Ply: return ParsePly(bytes, path, progress);
    case MeshFormat::Stl: return ParseStl(bytes, path, progress);
    case MeshFormat::Off: return ParseOff(bytes, path, progress);
    // OBJ leaves the switch, so any value outside the enum is also read as OBJ; only the OBJ
    // parser takes no progress.
    case MeshFormat::Obj: break;
    }
    return ParseObj(bytes, path);
}

}  // namespace vhost
