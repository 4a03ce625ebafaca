// The rules every mesh file is held to, whatever its format: finite coordinates within a limit,
// faces of at least 3 corners that name points of the mesh, and every problem one line naming the
// file (and the line where known). The readers of each format check their text or bytes with these
// before a library decodes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vhost {

// Contract: the largest coordinate an OBJ file may hold. Far beyond any scene, yet squares and
// cross products of coordinate differences stay finite.
constexpr double kCoordinateLimit = 1e100;
// Contract: the largest coordinate a PLY, STL or OFF file may hold: their reader keeps single
// precision, so a coordinate must fit a float.
constexpr double kSinglePrecisionLimit = 3.4028234663852886e38;

// Throws std::runtime_error "path:line: problem", or "path: problem" for line 0.
[[noreturn]] void FailAt(const std::string &path, size_t line, const std::string &problem);

// A decimal number as mesh files write them, finite and within limit; hexadecimal, "inf" and "nan"
// are refused.
bool ReadCoordinate(const std::string &word, double limit, double &value);
// A decimal integer that fits 64 bits.
bool ReadInteger(const std::string &word, int64_t &value);

// A word of the file as a problem shows it: 'word'.
std::string QuotedWord(std::string_view word);

// The problem text for a coordinate that is not a finite number within the limit.
std::string CoordinateProblem(const std::string &shown, double limit);

// Face `face` (counted from 1): at least 3 corners, each an index in [0, vertexCount). Throws with
// the file, the line (0 when unknown) and the face.
void CheckFace(const std::string &path, size_t line, int64_t face, const int64_t *indices, size_t corners,
               int64_t vertexCount);
// Vertex `vertex` (counted from 1): three finite coordinates within limit.
void CheckVertex(const std::string &path, size_t line, int64_t vertex, const double xyz[3], double limit);

// The whole file as bytes; a missing, unreadable or non-regular file is one line naming it.
std::string ReadMeshFileBytes(const std::string &path);

// Told, now and then while a large mesh is read, how far the reading has come (0 to 1).
using MeshProgress = std::function<void(double fraction)>;

}  // namespace vhost
