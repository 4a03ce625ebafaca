/*
 * Turns a session script's JSON text into a Session and checks every value before anything runs.
 * ParseSession gives the text to one ScriptReader, which parses it and offers typed, range-checked
 * getters. ReadView, ReadTarget, ReadBrush and ReadEvent each start from the defaults of their
 * settings struct and replace only the keys that are present. Every problem goes through
 * ScriptReader::fail, which throws a SessionError placed on the line where the quoted key first
 * appears in the text. LoadSession reads a file and passes its text to ParseSession, while
 * DemoSession builds a fixed session with no script at all.
 */
#include "session.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "model/mesh_files.h"

namespace sandbox {

namespace {

using nlohmann::json;

// A problem stays on one line: control characters a script put into a key or a name are shown escaped.
std::string OneLine(const std::string &text) {
    // Each control byte becomes a printable escape: a newline becomes the two characters \n and
    // byte 0x1b becomes the four characters \x1b. Every other byte, including the bytes of UTF-8
    // text, is copied unchanged.
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') shown += "\\n";
        else if (c == '\t') shown += "\\t";
        else if (c == '\r') shown += "\\r";
        else if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            // The escape needs at most five bytes with its terminator, so eight bytes always hold
            // it.
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

// Reads one script, keeping its text so that a problem can be placed on a line.
class ScriptReader {
public:
    ScriptReader(std::string path, std::string text) : path_(std::move(path)), text_(std::move(text)) {}

    [[noreturn]] void fail(const std::string &problem, const std::string &near = {}) const {
        // The line is that of the first place the key appears in quotes anywhere in the text, so a
        // key used in several objects is placed at its first use. Without a key, or when the
        // quoted key is not found, the message carries no line number.
        const int line = near.empty() ? 0 : lineOf("\"" + near + "\"");
        throw SessionError(path_ + (line ? ":" + std::to_string(line) : "") + ": " + OneLine(problem));
    }

    json parse() const {
        try {
            return json::parse(text_);
        } catch (const json::parse_error &e) {
            // lineAtByte counts the newlines that come before the position the parser reports.
            const int line = lineAtByte(e.byte);
            std::string what = e.what();
            // nlohmann's text starts with its own error id; keep the part that explains.
            const auto colon = what.find("parse error");
            throw SessionError(path_ + ":" + std::to_string(line) + ": invalid JSON: " +
                               (colon == std::string::npos ? what : what.substr(colon)));
        } catch (const json::out_of_range &e) {
            // A number too large for a double: the library names the text, not where it stands.
            const std::string what = e.what();
            // The number is the text between the first and last single quote of the message; with
            // no quote, or only one, open is not less than close and no number is shown.
            const auto open = what.find('\''), close = what.rfind('\'');
            const std::string number = open < close ? what.substr(open + 1, close - open - 1) : "";
            const int line = number.empty() ? 0 : lineOf(number);
            throw SessionError(path_ + (line ? ":" + std::to_string(line) : "") + ": number out of range" +
                               (number.empty() ? "" : ": " + number));
        }
    }

    // The number under key, which must lie in [low, high]; open ends exclude the bound itself.
    double numberWithin(const json &object, const char *key, double fallback, double low, double high,
                        bool openLow, const char *range) const {
        // openLow picks the comparison: with low 0, 'dolly' (open) refuses 0 but takes 1e-9, and
        // brush 'radius' (closed) takes 0.
        const double value = number(object, key, fallback);
        if (!(openLow ? value > low : value >= low) || !(value <= high))
            fail(std::string("'") + key + "' must be " + range, key);
        return value;
    }

    void onlyKeys(const json &object, const std::string &where, std::initializer_list<const char *> keys) const {
        // where is also the text searched for the line, so a non-object 'targets' entry is placed
        // on the line of the key "targets"; an unknown key is placed on its own line.
        if (!object.is_object()) fail("'" + where + "' must be an object", where);
        std::set<std::string> allowed(keys.begin(), keys.end());
        for (const auto &item : object.items())
            if (!allowed.count(item.key())) fail("unknown key '" + item.key() + "' in " + where, item.key());
    }

    double number(const json &object, const char *key, double fallback) const {
        if (!object.contains(key)) return fallback;
        // JSON integers pass too and are converted to double.
        if (!object[key].is_number()) fail(std::string("'") + key + "' must be a number", key);
        return object[key].get<double>();
    }

    int32_t integer(const json &object, const char *key, int32_t fallback) const {
        if (!object.contains(key)) return fallback;
        const json &value = object[key];
        // is_number_integer is true for signed and unsigned JSON integers. The unsigned test
        // catches values above INT64_MAX, whose get<int64_t> would wrap to a negative number and
        // pass the first two bounds. Example: 3000000000 fails the upper bound, and 2.0 fails
        // because the parser keeps it as a float.
        if (!value.is_number_integer() || value.get<int64_t>() < INT32_MIN || value.get<int64_t>() > INT32_MAX ||
            (value.is_number_unsigned() && value.get<uint64_t>() > INT32_MAX))
            fail(std::string("'") + key + "' must be an integer", key);
        return value.get<int32_t>();
    }

    std::string text(const json &object, const char *key, const std::string &fallback) const {
        if (!object.contains(key)) return fallback;
        if (!object[key].is_string()) fail(std::string("'") + key + "' must be a string", key);
        return object[key].get<std::string>();
    }

    // N fixes the exact length, so [1, 2] fails where three values are needed. T comes from the
    // fallback: an integral T needs every element to be an int32 JSON integer (checked as in
    // integer), and a floating T takes any number.
    template <size_t N, class T>
    std::array<T, N> array(const json &object, const char *key, std::array<T, N> fallback) const {
        if (!object.contains(key)) return fallback;
        const json &value = object[key];
        if (!value.is_array() || value.size() != N)
            fail(std::string("'") + key + "' must be an array of " + std::to_string(N) + " numbers", key);
        std::array<T, N> out{};
        for (size_t i = 0; i < N; ++i) {
            const bool integral = value[i].is_number_integer() && value[i].get<int64_t>() >= INT32_MIN &&
                                  value[i].get<int64_t>() <= INT32_MAX && !(value[i].is_number_unsigned() && value[i].get<uint64_t>() > INT32_MAX);
            if (!value[i].is_number() || (std::is_integral_v<T> && !integral))
                fail(std::string("'") + key + "' must hold " + (std::is_integral_v<T> ? "integers" : "numbers"), key);
            out[i] = value[i].get<T>();
        }
        return out;
    }

private:
    int lineOf(const std::string &needle) const {
        const auto at = text_.find(needle);
        // at + 1 turns find's 0-based offset into the 1-based position that lineAtByte expects.
        return at == std::string::npos ? 0 : lineAtByte(at + 1);
    }
    int lineAtByte(size_t byte) const {
        int line = 1;
        for (size_t i = 0; i + 1 < byte && i < text_.size(); ++i)
            if (text_[i] == '\n') ++line;
        return line;
    }

    std::string path_;
    std::string text_;
};

ViewSettings ReadView(const ScriptReader &r, const json &v) {
    r.onlyKeys(v, "view", {"name", "type", "move", "rotate", "dolly", "gridSize", "pixelSize", "cameraPosition",
                           "cameraRotation"});
    ViewSettings view;
    view.name = r.text(v, "name", view.name);
    // type stays unset when the key is absent, so the view keeps its own type. The fallback 2 is
    // never used, because the key is known to be present here.
    if (v.contains("type")) view.type = r.integer(v, "type", 2);
    view.move = r.array<3>(v, "move", view.move);
    view.rotate = r.array<3>(v, "rotate", view.rotate);
    // Takes 0, 2, and 3 to 5 with either sign; 1, -2 and 6 are refused.
    if (view.type && *view.type != 0 && *view.type != 2 && std::abs(*view.type) != 3 && std::abs(*view.type) != 4 &&
        std::abs(*view.type) != 5)
        r.fail("'type' must be a view type: 0 camera, 2 perspective, 3 to 5 or -3 to -5 axis views", "type");
    view.dolly = r.numberWithin(v, "dolly", view.dolly, 0.0, DBL_MAX, true, "greater than 0");
    view.gridSize = r.numberWithin(v, "gridSize", view.gridSize, 0.0, DBL_MAX, true, "greater than 0");
    view.pixelSize = r.array<2>(v, "pixelSize", view.pixelSize);
    // pixelSize is read as integers, so 16.5 already fails inside array before this bound check.
    if (view.pixelSize[0] < 16 || view.pixelSize[1] < 16 || view.pixelSize[0] > 8192 || view.pixelSize[1] > 8192)
        r.fail("'pixelSize' must lie between 16 and 8192 pixels", "pixelSize");
    view.cameraPosition = r.array<3>(v, "cameraPosition", view.cameraPosition);
    view.cameraRotation = r.array<3>(v, "cameraRotation", view.cameraRotation);
    return view;
}

TargetSettings ReadTarget(const ScriptReader &r, const json &t, const std::string &folder) {
    r.onlyKeys(t, "targets", {"name", "mesh", "obj", "generator", "columns", "rows", "segments", "rings", "width",
                              "height", "size", "radius", "offset"});
    TargetSettings target;
    // "obj" is the older name of "mesh": both take a file of any format the host reads.
    if (t.contains("mesh") && t.contains("obj")) r.fail("a target needs one of 'mesh' and 'obj', not both", "obj");
    // 'obj' is used only when it is present; otherwise 'mesh' is used, including when neither key
    // exists.
    const char *fileKey = t.contains("obj") ? "obj" : "mesh";
    target.meshFile = r.text(t, fileKey, "");
    target.generator = r.text(t, "generator", "");
    // The two empty() results are equal both when neither key is given and when both are. An empty
    // string given for 'mesh' counts as not given.
    if (target.meshFile.empty() == target.generator.empty())
        r.fail("a target needs exactly one of 'mesh' and 'generator'", target.meshFile.empty() ? "generator" : fileKey);
    if (!target.meshFile.empty()) {
        // A relative file is joined to the script's folder; an absolute file replaces the folder,
        // as std::filesystem's operator/ does.
        const auto path = std::filesystem::path(folder) / target.meshFile;
        // The format is checked before the file's existence, so a wrong extension is reported even
        // for a missing file.
        if (!vhost::MeshFormatOf(path.string()))
            r.fail("'" + target.meshFile + "' is not a mesh file the sandbox reads (.obj, .ply, .stl or .off)", fileKey);
        if (!std::filesystem::exists(path)) r.fail("mesh file not found: " + path.string(), fileKey);
        // The joined path is stored, so the run opens the file through the script's folder and not
        // through the bare name.
        target.meshFile = path.string();
    } else if (target.generator != "grid" && target.generator != "cube" && target.generator != "sphere" &&
               target.generator != "tube") {
        r.fail("unknown generator '" + target.generator + "' (grid, cube, sphere or tube)", "generator");
    }
    // The default name is the generator's name, or the file's stem: "meshes/head.obj" gives
    // "head".
    target.name = r.text(t, "name", target.meshFile.empty() ? target.generator
                                                            : std::filesystem::path(target.meshFile).stem().string());
    target.columns = r.integer(t, "columns", target.columns);
    target.rows = r.integer(t, "rows", target.rows);
    target.segments = r.integer(t, "segments", target.segments);
    target.rings = r.integer(t, "rings", target.rings);
    // All four counts are checked for every target, mesh files included, whose defaults 8, 8, 16
    // and 8 pass. The message is placed by the generator's value, and a mesh-file target has none,
    // so its message has no line.
    for (int32_t count : {target.columns, target.rows, target.segments, target.rings})
        if (count < 1 || count > 2000) r.fail("mesh resolutions must lie between 1 and 2000", target.generator);
    const char *sizeRange = "greater than 0 and at most 1e100";
    // Every size is checked even when the target's generator does not use it.
    target.width = r.numberWithin(t, "width", target.width, 0.0, kMaxTargetExtent, true, sizeRange);
    target.height = r.numberWithin(t, "height", target.height, 0.0, kMaxTargetExtent, true, sizeRange);
    target.size = r.numberWithin(t, "size", target.size, 0.0, kMaxTargetExtent, true, sizeRange);
    target.radius = r.numberWithin(t, "radius", target.radius, 0.0, kMaxTargetExtent, true, sizeRange);
    target.offset = r.array<3>(t, "offset", target.offset);
    for (double o : target.offset)
        if (!(std::fabs(o) <= kMaxTargetExtent)) r.fail("'offset' must lie within 1e100 of the origin", "offset");
    return target;
}

BrushSettings ReadBrush(const ScriptReader &r, const json &b) {
    r.onlyKeys(b, "brush", {"mode", "pickMode", "weightMode", "radius", "falloff", "undoLevels"});
    BrushSettings brush;
    brush.mode = r.integer(b, "mode", brush.mode);
    // mode is bounded to 0..8; pickMode and weightMode are taken with no bound here.
    if (brush.mode < 0 || brush.mode > 8) r.fail("'mode' must lie between 0 and 8", "mode");
    brush.pickMode = r.integer(b, "pickMode", brush.pickMode);
    brush.weightMode = r.integer(b, "weightMode", brush.weightMode);
    // The radius may be exactly 0, and the falloff may be 0 or 1 themselves.
    brush.radius = r.numberWithin(b, "radius", brush.radius, 0.0, DBL_MAX, false, "at least 0");
    brush.falloff = r.numberWithin(b, "falloff", brush.falloff, 0.0, 1.0, false, "between 0 and 1");
    brush.undoLevels = r.integer(b, "undoLevels", brush.undoLevels);
    if (brush.undoLevels < 1 || brush.undoLevels > kMaxUndoLevels)
        r.fail("'undoLevels' must lie between 1 and " + std::to_string(kMaxUndoLevels), "undoLevels");
    return brush;
}

SessionEvent ReadEvent(const ScriptReader &r, const json &e) {
    r.onlyKeys(e, "events", {"press", "drag", "release", "button", "undo", "save"});
    SessionEvent event;
    // kinds counts how many of the five action keys the event has; each key found overwrites
    // event.kind.
    int kinds = 0;
    for (auto [key, kind] : {std::pair<const char *, EventKind>{"press", EventKind::Press},
                             {"drag", EventKind::Drag},
                             {"release", EventKind::Release}}) {
        if (!e.contains(key)) continue;
        ++kinds;
        event.kind = kind;
        // press, drag and release each take [x, y] as two int32 integers.
        const auto at = r.array<2>(e, key, std::array<int32_t, 2>{});
        event.x = at[0];
        event.y = at[1];
    }
    if (e.contains("undo")) {
        ++kinds;
        event.kind = EventKind::Undo;
        if (e["undo"] != true) r.fail("'undo' must be true", "undo");
    }
    if (e.contains("save")) {
        ++kinds;
        event.kind = EventKind::Save;
        event.file = r.text(e, "save", "");
        // Only a slash is refused here; the run later joins the name to the output folder.
        if (event.file.empty() || event.file.find('/') != std::string::npos)
            r.fail("'save' must name a file inside the output folder", "save");
    }
    // Example: {"press": [1, 2], "undo": true} makes kinds 2 and is refused, and an event with
    // only 'button' makes kinds 0.
    if (kinds != 1) r.fail("an event needs exactly one of 'press', 'drag', 'release', 'undo', 'save'", "events");
    // 'button' is read for every kind of event and is 0 when absent.
    event.button = r.integer(e, "button", 0);
    if (event.button < 0 || event.button > 2) r.fail("'button' must be 0, 1 or 2", "button");
    return event;
}

}  // namespace

Session LoadSession(const std::string &path) {
    // Binary mode keeps the bytes unchanged, so the parser's byte positions match the text that
    // lineAtByte counts.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SessionError(path + ": cannot open the session script");
    std::stringstream buffer;
    buffer << in.rdbuf();
    return ParseSession(buffer.str(), path);
}

Session ParseSession(const std::string &text, const std::string &path) {
    // One reader serves the whole script, so every message carries the same path and is placed
    // against the same text.
    const ScriptReader reader(path, text);
    const json script = reader.parse();
    reader.onlyKeys(script, "the session", {"view", "targets", "brush", "events", "pictures"});

    Session session;
    session.source = path;
    // "sessions/a.json" gives "sessions", while a bare "a.json" gives an empty parent, which
    // becomes ".".
    session.folder = std::filesystem::path(path).parent_path().string();
    if (session.folder.empty()) session.folder = ".";
    // 'view' and 'brush' are optional. 'targets' must hold at least one entry, while 'events' must
    // be an array but may be empty.
    if (script.contains("view")) session.view = ReadView(reader, script["view"]);
    if (!script.contains("targets") || !script["targets"].is_array() || script["targets"].empty())
        reader.fail("'targets' must be a non-empty array", "targets");
    // Targets are read in order, and the first bad target stops the load with its error.
    for (const auto &t : script["targets"]) session.targets.push_back(ReadTarget(reader, t, session.folder));
    if (script.contains("brush")) session.brush = ReadBrush(reader, script["brush"]);
    if (!script.contains("events") || !script["events"].is_array())
        reader.fail("'events' must be an array", "events");
    for (const auto &e : script["events"]) session.events.push_back(ReadEvent(reader, e));
    // 'pictures' defaults to "last"; only "each" sets pictureEachEvent.
    const std::string pictures = reader.text(script, "pictures", "last");
    if (pictures != "last" && pictures != "each") reader.fail("'pictures' must be \"last\" or \"each\"", "pictures");
    session.pictureEachEvent = pictures == "each";
    return session;
}

// Builds a perspective view of one generated sphere with 32 segments and 16 rings, and a brush of
// radius 70.
Session DemoSession() {
    Session session;
    session.view.name = "Perspective";
    session.view.rotate = {30.0, 20.0, 0.0};
    session.view.dolly = 2.0;
    session.view.gridSize = 2.0;
    TargetSettings sphere;
    sphere.name = "sphere";
    sphere.generator = "sphere";
    sphere.segments = 32;
    sphere.rings = 16;
    session.targets.push_back(sphere);
    session.brush.mode = 0;
    session.brush.radius = 70.0;
    session.brush.falloff = 0.5;
    const int32_t y = 240;
    session.events.push_back({EventKind::Press, 300, y, 0, {}});
    // x runs 310, 330, 350, so the stroke is a press at (300, 240), three drags and a release at
    // (350, 240), all with button 0.
    for (int32_t x = 310; x <= 350; x += 20) session.events.push_back({EventKind::Drag, x, y, 0, {}});
    session.events.push_back({EventKind::Release, 350, y, 0, {}});
    return session;
}

}  // namespace sandbox
