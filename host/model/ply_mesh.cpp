// PLY meshes, ASCII and binary of either byte order, as scanners write them: extra vertex properties
// (normals, colours, confidence) and extra elements are passed over. The header is read here and the
// body walked row by row, checking every position and corner list, before OpenMesh's PLY reader
// decodes the file.
#include <bit>
#include <cfloat>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "model/mesh_files.h"
#include "model/mesh_text_lines.h"
#include "model/openmesh_import.h"

namespace vhost {

namespace {

// size is in bytes. integer and isSigned select the range in FitsType and the C type in Decode;
// both float types count as signed.
struct ScalarType {
    const char *names[2];
    size_t size;
    bool integer, isSigned;
};

// Contract: the scalar types a PLY header may name, under both of their names.
constexpr ScalarType kTypes[] = {
    {{"char", "int8"}, 1, true, true},      {{"uchar", "uint8"}, 1, true, false},
    {{"short", "int16"}, 2, true, true},    {{"ushort", "uint16"}, 2, true, false},
    {{"int", "int32"}, 4, true, true},      {{"uint", "uint32"}, 4, true, false},
    {{"float", "float32"}, 4, false, true}, {{"double", "float64"}, 8, false, true},
};

// A linear search over both names of every type. Unknown names, such as "int64", give null, which
// ReadHeader reports as an unknown property type.
const ScalarType *TypeNamed(std::string_view name) {
    for (const ScalarType &t : kTypes)
        if (name == t.names[0] || name == t.names[1]) return &t;
    return nullptr;
}

// ReadHeader sets axis only for a vertex's x, y and z, and sets corners only for a face's
// vertex_indices or vertex_index; every other property is read and passed over.
struct Property {
    std::string name;
    const ScalarType *type = nullptr;
    const ScalarType *countType = nullptr;  // a list's count; null for a scalar
    int axis = -1;                          // 0, 1, 2 for the vertex's x, y, z
    bool corners = false;                   // the face's corner list
};

struct Element {
    std::string name;
    int64_t count = 0;
    std::vector<Property> properties;
};

enum class Encoding { Ascii, LittleEndian, BigEndian };

// vertices and faces come from the elements named "vertex" and "face", and stay 0 when an element
// is absent.
struct Header {
    Encoding encoding = Encoding::Ascii;
    std::vector<Element> elements;
    size_t bodyStart = 0;  // the byte after end_header's line
    int64_t vertices = 0, faces = 0;
};

// Ranges come from the byte size. For example, uchar allows 0..255 and short allows -32768..32767,
// so 300 fails as a uchar. For uint, the shift reaches 2^32, which still fits int64.
bool FitsType(int64_t value, const ScalarType &type) {
    const int bits = static_cast<int>(type.size * 8);
    const int64_t low = type.isSigned ? -(int64_t{1} << (bits - 1)) : 0;
    const int64_t high = (int64_t{1} << (type.isSigned ? bits - 1 : bits)) - 1;
    return value >= low && value <= high;
}

Header ReadHeader(const std::string &bytes, const std::string &path) {
    Header header;
    MeshTextLines lines(bytes, '\0');
    std::vector<std::string_view> words;
    // The raw first three bytes must be "ply", and the first line must hold that single word and
    // nothing else.
    if (bytes.compare(0, 3, "ply") != 0 || !lines.next(words) || words.size() != 1 || words[0] != "ply")
        FailAt(path, 1, "not a PLY file: the first line must be 'ply'");
    bool format = false, ended = false;
    // The loop stops at end_header, so a binary body is never split into header words.
    while (!ended && lines.next(words)) {
        const size_t line = lines.line();
        const std::string_view key = words[0];
        if (key == "end_header") {
            if (words.size() != 1) FailAt(path, line, "'end_header' must stand alone on its line");
            // bodyStart is where both walkers begin reading rows.
            header.bodyStart = lines.offset();
            ended = true;
            continue;
        }
        // comment and obj_info lines are skipped wherever they stand in the header.
        if (key == "comment" || key == "obj_info") continue;
        if (key == "format") {
            if (words.size() != 3 || words[2] != "1.0") FailAt(path, line, "the format line must be 'format ENCODING 1.0'");
            if (words[1] == "ascii") header.encoding = Encoding::Ascii;
            else if (words[1] == "binary_little_endian") header.encoding = Encoding::LittleEndian;
            else if (words[1] == "binary_big_endian") header.encoding = Encoding::BigEndian;
            else FailAt(path, line, "unknown encoding " + QuotedWord(words[1]));
            format = true;
        } else if (key == "element") {
            int64_t count = 0;
            // Element names must be unique, so the per-name checks after the loop and CheckRow
            // each see one vertex and one face element at most.
            if (words.size() != 3 || !ReadInteger(std::string(words[2]), count) || count < 0 ||
                count > std::numeric_limits<int32_t>::max())
                FailAt(path, line, "an element line must be 'element NAME COUNT', COUNT from 0 to 2^31-1");
            for (const Element &e : header.elements)
                if (e.name == words[1]) FailAt(path, line, "element " + QuotedWord(words[1]) + " is declared twice");
            header.elements.push_back({std::string(words[1]), count, {}});
        } else if (key == "property") {
            if (header.elements.empty()) FailAt(path, line, "a property before any element");
            Property p;
            // A list takes exactly five words (property list COUNT TYPE NAME); the name is the
            // last word in either form.
            const bool list = words.size() == 5 && words[1] == "list";
            if (!list && words.size() != 3) FailAt(path, line, "a property line must be 'property TYPE NAME' or 'property list COUNT TYPE NAME'");
            p.name = words.back();
            p.type = TypeNamed(words[list ? 3 : 1]);
            if (list) p.countType = TypeNamed(words[2]);
            if (!p.type || (list && !p.countType)) FailAt(path, line, "unknown property type in " + QuotedWord(p.name));
            // A list's count must be an integer type, so "property list float int vertex_indices"
            // is refused.
            if (list && !p.countType->integer) FailAt(path, line, "the list " + QuotedWord(p.name) + " needs an integer count type");
            Element &element = header.elements.back();
            for (const Property &q : element.properties)
                if (q.name == p.name) FailAt(path, line, "property " + QuotedWord(p.name) + " is declared twice");
            if (element.name == "vertex" && (p.name == "x" || p.name == "y" || p.name == "z")) {
                if (list || p.type->integer) FailAt(path, line, "vertex property " + QuotedWord(p.name) + " must be a float or a double");
                // The axis comes from the letter: x gives 0, y gives 1, z gives 2. Integer
                // coordinates are refused just above.
                p.axis = p.name[0] - 'x';
            }
            if (element.name == "face" && (p.name == "vertex_indices" || p.name == "vertex_index")) {
                // Either name is accepted for the corner list, which must be a list of integers.
                if (!list || !p.type->integer) FailAt(path, line, "the face's " + QuotedWord(p.name) + " must be a list of integers");
                p.corners = true;
            }
            element.properties.push_back(p);
        } else {
            // Any other keyword fails, so no header line is silently ignored.
            FailAt(path, line, "unknown header line " + QuotedWord(key));
        }
    }
    if (!ended) FailAt(path, 0, "the header has no 'end_header' line");
    if (!format) FailAt(path, 0, "the header has no format line");
    // A vertex element needs all three axes, and a face element needs exactly one corner list.
    // Elements with other names need nothing, and a file with no face element reaches the import
    // with 0 faces.
    for (const Element &e : header.elements) {
        int axes = 0, corners = 0;
        for (const Property &p : e.properties) {
            axes += p.axis >= 0;
            corners += p.corners;
        }
        if (e.name == "vertex") {
            if (axes != 3) FailAt(path, 0, "the vertex element needs the properties x, y and z");
            header.vertices = e.count;
        }
        if (e.name == "face") {
            if (corners != 1) FailAt(path, 0, "the face element needs one list 'vertex_indices'");
            header.faces = e.count;
        }
    }
    // A missing vertex element and a declared count of 0 both end here.
    if (header.vertices == 0) FailAt(path, 0, "no vertices");
    return header;
}

// What the checks of one row keep: the position of a vertex, the corners of a face.
struct Row {
    // Row is reused across rows. xyz is not reset, but every vertex row writes all three axes
    // because the header demands them.
    double xyz[3] = {0, 0, 0};
    std::vector<int64_t> corners;
};

// The rows of one element, whatever the encoding, are checked alike.
void CheckRow(const std::string &path, size_t line, const Element &element, int64_t number, const Row &row,
              int64_t vertexCount) {
    if (element.name == "vertex") CheckVertex(path, line, number, row.xyz, kSinglePrecisionLimit);
    if (element.name == "face") CheckFace(path, line, number, row.corners.data(), row.corners.size(), vertexCount);
}

// For example, this gives "face 4 of the 12 the header gives".
std::string RowName(const Element &element, int64_t number) {
    return element.name + " " + std::to_string(number) + " of the " + std::to_string(element.count) + " the header gives";
}

// Each row is one line, elements are read in header order, and every value of a row is read and
// checked against its declared type, not just the ones kept.
void WalkAscii(const std::string &bytes, const std::string &path, const Header &header, const MeshProgress &progress) {
    MeshTextLines lines(bytes, '\0', header.bodyStart);
    std::vector<std::string_view> words;
    Row row;
    int64_t rows = 0;
    for (const Element &element : header.elements)
        for (int64_t number = 1; number <= element.count; ++number) {
            if (!lines.next(words)) FailAt(path, 0, "the file ends before " + RowName(element, number));
            size_t at = 0;
            const auto take = [&](const ScalarType &type, const std::string &what) {
                if (at >= words.size())
                    FailAt(path, lines.line(), RowName(element, number) + ": the line ends before " + what);
                const std::string word(words[at++]);
                double value = 0;
                int64_t whole = 0;
                // Integers must read as whole numbers and fit the declared type. Floats must stay
                // within the single-precision limit for 4-byte types, or within DBL_MAX for
                // doubles.
                const bool ok = type.integer ? ReadInteger(word, whole) && FitsType(whole, type)
                                             : ReadCoordinate(word, type.size == 4 ? kSinglePrecisionLimit : DBL_MAX, value);
                if (!ok) FailAt(path, lines.line(), RowName(element, number) + ": " + QuotedWord(word) + " is not a " + type.names[0] + " for " + what);
                return type.integer ? static_cast<double>(whole) : value;
            };
            row.corners.clear();
            for (const Property &p : element.properties) {
                const std::string what = "property " + QuotedWord(p.name);
                if (!p.countType) {
                    const double value = take(*p.type, what);
                    if (p.axis >= 0) row.xyz[p.axis] = value;
                    continue;
                }
                // The list length passes through double. That is exact here, because every integer
                // type reaches at most 32 bits.
                const auto listed = static_cast<int64_t>(take(*p.countType, what));
                if (listed < 0) FailAt(path, lines.line(), RowName(element, number) + ": a negative list length");
                for (int64_t k = 0; k < listed; ++k) {
                    const auto item = static_cast<int64_t>(take(*p.type, what));
                    if (p.corners) row.corners.push_back(item);
                }
            }
            // A row with more words than its properties consume is refused, as is one with fewer.
            if (at != words.size())
                FailAt(path, lines.line(), RowName(element, number) + ": the line holds more values than the header's properties");
            CheckRow(path, lines.line(), element, number, row, header.vertices);
            if (progress && ++rows % 65536 == 0) progress(0.5 * lines.fraction());
        }
    // Any line with words after the last row means the header's counts do not match the body.
    if (lines.next(words))
        FailAt(path, lines.line(), "more lines than the header's elements and counts give");
}

// One binary scalar, in the file's byte order.
double Decode(const unsigned char *at, const ScalarType &type, bool bigEndian) {
    // The value is copied into raw before use, so an unaligned position in the file is never read
    // as a wider type. The bytes are reversed when the file's order differs from the host's. For
    // example, big-endian int16 bytes 01 02 decode to 258 on a little-endian host.
    unsigned char raw[8];
    std::memcpy(raw, at, type.size);
    if (bigEndian != (std::endian::native == std::endian::big))
        for (size_t i = 0; i < type.size / 2; ++i) std::swap(raw[i], raw[type.size - 1 - i]);
    // The argument only selects T; its value is never used.
    const auto as = [&raw]<class T>(T) {
        T value;
        std::memcpy(&value, raw, sizeof value);
        return static_cast<double>(value);
    };
    if (!type.integer) return type.size == 4 ? as(float{}) : as(double{});
    switch (type.size) {
    case 1: return type.isSigned ? as(int8_t{}) : as(uint8_t{});
    case 2: return type.isSigned ? as(int16_t{}) : as(uint16_t{});
    // The default case covers the 4-byte integer types, since 8 bytes only occur for float64,
    // which returns above.
    default: return type.isSigned ? as(int32_t{}) : as(uint32_t{});
    }
}

// at is a byte cursor that only moves forward by each value's size. Every step checks the bytes
// that remain first, so at never passes the end.
void WalkBinary(const std::string &bytes, const std::string &path, const Header &header, const MeshProgress &progress) {
    const bool big = header.encoding == Encoding::BigEndian;
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    size_t at = header.bodyStart;
    Row row;
    int64_t rows = 0;
    for (const Element &element : header.elements)
        for (int64_t number = 1; number <= element.count; ++number) {
            const auto take = [&](const ScalarType &type) {
                // bytes.size() - at cannot underflow, because at never exceeds the size.
                if (bytes.size() - at < type.size) FailAt(path, 0, "the file ends inside " + RowName(element, number));
                const double value = Decode(data + at, type, big);
                at += type.size;
                return value;
            };
            row.corners.clear();
            for (const Property &p : element.properties) {
                if (!p.countType) {
                    const double value = take(*p.type);
                    if (p.axis >= 0) row.xyz[p.axis] = value;
                    continue;
                }
                const double listed = take(*p.countType);
                if (listed < 0) FailAt(path, 0, RowName(element, number) + ": a negative list length");
                const auto count = static_cast<size_t>(listed);
                if (!p.corners) {
                    // Lists that are not corners are skipped in one step. The comparison uses
                    // division, so count times size is formed only once it is known to fit in the
                    // remaining bytes.
                    if ((bytes.size() - at) / p.type->size < count)
                        FailAt(path, 0, "the file ends inside " + RowName(element, number));
                    at += count * p.type->size;
                    continue;
                }
                // Each corner goes through take, so a corner list cut short by the end of the file
                // fails inside the row.
                for (size_t k = 0; k < count; ++k) row.corners.push_back(static_cast<int64_t>(take(*p.type)));
            }
            CheckRow(path, 0, element, number, row, header.vertices);
            if (progress && ++rows % 65536 == 0) progress(0.5 * static_cast<double>(at) / static_cast<double>(bytes.size()));
        }
    // Only whitespace may follow the last row, such as a trailing newline. The reported byte count
    // includes any such whitespace.
    if (bytes.find_first_not_of(" \t\r\n", at) != std::string::npos)
        FailAt(path, 0, std::to_string(bytes.size() - at) + " bytes follow the last element: the header's counts do not match the data");
}

}  // namespace

MeshData ParsePly(const std::string &bytes, const std::string &path, const MeshProgress &progress) {
    const Header header = ReadHeader(bytes, path);
    if (header.encoding == Encoding::Ascii) WalkAscii(bytes, path, header, progress);
    else WalkBinary(bytes, path, header, progress);
    // Any encoding other than ASCII is passed as binary, together with the header's counts that
    // the import result is held to.
    return ImportWithOpenMesh({bytes, "ply", header.encoding != Encoding::Ascii, static_cast<size_t>(header.vertices),
                               static_cast<size_t>(header.faces)},
                              path, progress);
}

}  // namespace vhost
