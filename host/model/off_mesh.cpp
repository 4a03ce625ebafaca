// OFF meshes: the text is checked line by line, then OpenMesh's OFF reader decodes a plain rewrite of
// it (the header, then one vertex or face per line, comments and colours dropped), since that reader
// misreads comments, counts on the keyword's line and faces split over lines.
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "model/mesh_files.h"
#include "model/mesh_text_lines.h"
#include "model/openmesh_import.h"

namespace vhost {

namespace {

// A count from the header: a whole number from 0 to what 32-bit indices reach.
int64_t ReadCount(const std::string &path, size_t line, std::string_view word, const char *what) {
    // The bounds keep every count within what 32-bit indices reach, so "-1", "2.5" or "3000000000"
    // are all reported through FailAt with the header's line and the quoted word.
    int64_t count = 0;
    if (!ReadInteger(std::string(word), count) || count < 0 || count > std::numeric_limits<int32_t>::max())
        FailAt(path, line, std::string("the header's ") + what + " count " + QuotedWord(word) + " is not a whole number from 0 to 2^31-1");
    return count;
}

}  // namespace

// Checks the whole text in file order (keyword, counts, vertexCount vertex lines, faceCount face
// lines, then nothing more) while building plain, and only then hands plain to OpenMesh. The
// checks report progress from 0 to 0.5 and the import reports the rest.
MeshData ParseOff(const std::string &text, const std::string &path, const MeshProgress &progress) {
    MeshTextLines lines(text, '#');
    std::vector<std::string_view> words;
    // When next() finds no line, words stays empty and the message is "empty file"; otherwise the
    // first word must be exactly OFF, so headers such as COFF or NOFF are refused here.
    if (!lines.next(words) || words[0] != "OFF")
        FailAt(path, lines.line(), words.empty() ? "empty file" : "not a plain OFF file: it starts with " + QuotedWord(words[0]));
    // The counts may follow the keyword on its line.
    std::vector<std::string_view> counts(words.begin() + 1, words.end());
    // "OFF 8 6 12" takes its counts from the keyword's line, while a bare "OFF" takes the next
    // line that has words.
    if (counts.empty()) {
        if (!lines.next(words)) FailAt(path, 0, "the file ends before the header's counts");
        counts = words;
    }
    if (counts.size() != 3)
        FailAt(path, lines.line(), "the header needs 3 counts (vertices, faces, edges), not " + std::to_string(counts.size()));
    const int64_t vertexCount = ReadCount(path, lines.line(), counts[0], "vertex");
    const int64_t faceCount = ReadCount(path, lines.line(), counts[1], "face");
    // The edge count must still be a valid count, but its value is dropped: the rewrite always
    // writes 0 for it.
    ReadCount(path, lines.line(), counts[2], "edge");
    if (vertexCount == 0) FailAt(path, lines.line(), "no vertices");

    // The rewrite puts the counts on their own line after the keyword, which is the layout the
    // reader handles.
    std::string plain = "OFF\n" + std::to_string(vertexCount) + " " + std::to_string(faceCount) + " 0\n";
    plain.reserve(text.size());
    // For example, place("vertex", 3, 8) gives "vertex 3 of the 8 the header gives".
    const auto place = [&](const char *kind, int64_t number, int64_t total) {
        return std::string(kind) + " " + std::to_string(number) + " of the " + std::to_string(total) + " the header gives";
    };
    for (int64_t v = 1; v <= vertexCount; ++v) {
        if (!lines.next(words)) FailAt(path, 0, "the file ends before " + place("vertex", v, vertexCount));
        // Exactly three words are allowed, so a vertex line that carries a colour or a fourth
        // value is refused rather than trimmed.
        if (words.size() != 3)
            FailAt(path, lines.line(), place("vertex", v, vertexCount) + ": " + std::to_string(words.size()) +
                                           " numbers where 3 coordinates should be");
        for (const std::string_view word : words) {
            double value = 0;
            if (!ReadCoordinate(std::string(word), kSinglePrecisionLimit, value))
                FailAt(path, lines.line(), CoordinateProblem(QuotedWord(word), kSinglePrecisionLimit));
        }
        // The checked words go into plain as written, not the parsed doubles, so the reader parses
        // the same text that passed the checks.
        plain.append(words[0]).append(" ").append(words[1]).append(" ").append(words[2]).append("\n");
        if (progress && v % 65536 == 0) progress(0.5 * lines.fraction());
    }
    std::vector<int64_t> corners;
    for (int64_t f = 1; f <= faceCount; ++f) {
        if (!lines.next(words)) FailAt(path, 0, "the file ends before " + place("face", f, faceCount));
        int64_t listed = 0;
        if (!ReadInteger(std::string(words[0]), listed) || listed < 0)
            FailAt(path, lines.line(), place("face", f, faceCount) + ": " + QuotedWord(words[0]) + " is not a corner count");
        // Words beyond the listed corners are allowed (a colour), but fewer words than the corner
        // count fail. A listed count of 0 gives an empty corner list, which is left to CheckFace.
        if (static_cast<size_t>(listed) > words.size() - 1)
            FailAt(path, lines.line(), "face " + std::to_string(f) + " lists " + std::to_string(listed) +
                                           " corners but the line has " + std::to_string(words.size() - 1) + " indices");
        // corners is reused from face to face, and resize keeps only the slots this face needs.
        corners.resize(static_cast<size_t>(listed));
        for (size_t k = 0; k < corners.size(); ++k)
            if (!ReadInteger(std::string(words[k + 1]), corners[k]))
                FailAt(path, lines.line(), "face " + std::to_string(f) + ": " + QuotedWord(words[k + 1]) + " is not a vertex index");
        CheckFace(path, lines.line(), f, corners.data(), corners.size(), vertexCount);
        // A colour may follow the corners; it is not kept.
        plain.append(words[0]);
        for (size_t k = 1; k <= corners.size(); ++k) plain.append(" ").append(words[k]);
        plain.append("\n");
        if (progress && f % 65536 == 0) progress(0.5 * lines.fraction());
    }
    // Any line with words after the last face means the header's counts do not match the body.
    if (lines.next(words))
        FailAt(path, lines.line(), "more lines than the header's " + std::to_string(vertexCount) + " vertices and " +
                                       std::to_string(faceCount) + " faces");
    // The header's counts go along as the expected totals that ImportWithOpenMesh holds the reader
    // to. false marks the rewrite as text.
    return ImportWithOpenMesh({plain, "off", false, static_cast<size_t>(vertexCount), static_cast<size_t>(faceCount)},
                              path, progress);
}

}  // namespace vhost
