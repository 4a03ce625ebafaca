/*
 * Implements the checks shared by every mesh format: parsing a coordinate or an integer from one
 * word, checking a built face or vertex, and reading a whole file. Every failure goes through
 * FailAt as one std::runtime_error line.
 */
#include "model/mesh_file_rules.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vhost {

void FailAt(const std::string &path, size_t line, const std::string &problem) {
    throw std::runtime_error(path + (line ? ":" + std::to_string(line) : std::string()) + ": " + problem);
}

bool ReadCoordinate(const std::string &word, double limit, double &value) {
    // The character filter runs before strtod so that hexadecimal, "inf", "nan" and leading
    // spaces, which strtod would accept, are refused.
    if (word.empty() || word.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
    char *end = nullptr;
    value = std::strtod(word.c_str(), &end);
    // end must reach the word's end, so "1.5e" or "1-2" fail, as does an overflow to infinity or a
    // value beyond limit.
    return end == word.c_str() + word.size() && std::isfinite(value) && std::fabs(value) <= limit;
}

bool ReadInteger(const std::string &word, int64_t &value) {
    if (word.empty() || word.find_first_not_of("0123456789+-") != std::string::npos) return false;
    char *end = nullptr;
    // Cleared first because strtoll sets errno only on overflow; a stale ERANGE would otherwise
    // refuse a good word.
    errno = 0;
    const long long read = std::strtoll(word.c_str(), &end, 10);
    // A word too large for 64 bits, such as twenty digits, is refused rather than clamped.
    if (errno == ERANGE || end != word.c_str() + word.size()) return false;
    value = read;
    return true;
}

// Built by appending: GCC 12 at -O3 takes "'" + std::string(word) + "'" for an overlapping copy (-Wrestrict).
std::string QuotedWord(std::string_view word) {
    std::string quoted;
    quoted.reserve(word.size() + 2);
    quoted.push_back('\'');
    quoted.append(word);
    quoted.push_back('\'');
    return quoted;
}

std::string CoordinateProblem(const std::string &shown, double limit) {
    char bound[32];
    // %.2g turns 1e100 into "1e+100" and the single precision limit into "3.4e+38", which the next
    // line shortens to "3.4e38".
    std::snprintf(bound, sizeof bound, "%.2g", limit);
    std::string text = bound;  // "1e+100" shown as "1e100"
    if (const auto plus = text.find("e+"); plus != std::string::npos) text.erase(plus + 1, 1);
    return "coordinate " + shown + " is not a finite number within " + text;
}

void CheckFace(const std::string &path, size_t line, int64_t face, const int64_t *indices, size_t corners,
               int64_t vertexCount) {
    if (corners < 3) FailAt(path, line, "face " + std::to_string(face) + " has fewer than 3 corners");
    for (size_t k = 0; k < corners; ++k)
        if (indices[k] < 0 || indices[k] >= vertexCount)
            FailAt(path, line,
                   "face " + std::to_string(face) + " uses vertex " + std::to_string(indices[k]) +
                       " but the file has " + std::to_string(vertexCount) + " vertices");
}

void CheckVertex(const std::string &path, size_t line, int64_t vertex, const double xyz[3], double limit) {
    for (int k = 0; k < 3; ++k)
        if (!(std::fabs(xyz[k]) <= limit))
            FailAt(path, line, "vertex " + std::to_string(vertex) + ": " + CoordinateProblem(std::to_string(k + 1), limit));
}

std::string ReadMeshFileBytes(const std::string &path) {
    std::error_code error;
    // error keeps the filesystem calls from throwing, and a path that exists but is, say, a folder
    // is told apart from one that is absent.
    if (!std::filesystem::is_regular_file(path, error))
        FailAt(path, 0, std::filesystem::exists(path, error) ? "not a regular file" : "no such file");
    std::ifstream in(path, std::ios::binary);
    if (!in) FailAt(path, 0, "cannot be read");
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace vhost
