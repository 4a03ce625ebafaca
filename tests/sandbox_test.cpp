// The sandbox as a newcomer meets it: the example sessions run and their outcome is what the module
// computes; bad scripts give one clear line and a non-zero exit; the picture is a real PNG.
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/views.h"
#include "outputs.h"
#include "picture.h"
#include "session.h"
#include "session_run.h"

namespace {

namespace fs = std::filesystem;

// The exit status is -1 when the process did not end through a normal exit, so a crash never looks
// like status 0 or 1. Both captured streams are held as whole strings.
struct Outcome {
    int status = 0;
    std::string out, err;
};

// Runs the sandbox binary, capturing both streams.
Outcome RunSandbox(const std::string &arguments) {
    // This is one scratch folder per test process, keyed by the process id. Every RunSandbox call
    // in the process overwrites the same two capture files, so each call's output must be read
    // before the next call.
    const fs::path dir = fs::temp_directory_path() / ("vantic-sandbox-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string out = (dir / "stdout.txt").string(), err = (dir / "stderr.txt").string();
    // The command runs through the shell. The arguments are pasted in unquoted, so any path inside
    // them must be free of spaces and shell metacharacters. The two redirections send stdout and
    // stderr to separate files.
    const std::string command = std::string(VANTIC_SANDBOX_PATH) + " " + arguments + " >" + out + " 2>" + err;
    Outcome o;
    const int raw = std::system(command.c_str());
    // std::system returns a wait status rather than the exit code. WIFEXITED and WEXITSTATUS
    // extract the code.
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    auto slurp = [](const std::string &path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    o.out = slurp(out);
    o.err = slurp(err);
    return o;
}

// The path is built from the compile-time source directory, so the shipped session scripts are
// found whatever the working directory.
std::string Example(const std::string &name) { return std::string(VANTIC_SOURCE_DIR) + "/examples/sessions/" + name; }

// This only removes what an earlier run left behind; it does not create the folder. Tests that
// write files there first create it themselves. Others pass it as --out, and the sandbox then
// makes the folder.
fs::path FreshFolder(const std::string &name) {
    const fs::path dir = fs::temp_directory_path() / ("vantic-sandbox-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    return dir;
}

// target,point,value rows of a CSV the sandbox wrote.
std::vector<std::pair<int32_t, double>> ReadCsv(const fs::path &path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);  // header
    std::vector<std::pair<int32_t, double>> rows;
    // The target column is skipped by taking the text between the first and the last comma as the
    // point. For example, the row "sphere,12,0.75" gives (12, 0.75). This holds only while the
    // first field contains no comma.
    while (std::getline(in, line)) {
        const auto a = line.find(','), b = line.rfind(',');
        rows.emplace_back(std::stoi(line.substr(a + 1, b - a - 1)), std::stod(line.substr(b + 1)));
    }
    return rows;
}

// The demo needs no script. The checks are that stdout mentions the press and the picture file,
// and that the file really exists.
TEST(Sandbox, DemoRunsWithoutFilesAndWritesAPicture) {
    const fs::path out = FreshFolder("demo");
    const Outcome o = RunSandbox("demo --out " + out.string());
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("press"), std::string::npos);
    EXPECT_NE(o.out.find("viewport.png"), std::string::npos);
    EXPECT_TRUE(fs::exists(out / "viewport.png"));
}

TEST(Sandbox, WeightPaintingFallsOffWithDistanceFromTheHit) {
    // Replayed in-process to read the hit, then the same script through the binary for the CSV.
    const sandbox::Session session = sandbox::LoadSession(Example("weight_painting_sphere.json"));
    // The same script is replayed in-process, ignoring each event's report, so that the brush's
    // weights and anchor can be read directly.
    sandbox::SessionRun run(session);
    run.replay("", [](size_t, const std::string &) {});
    const fs::path out = FreshFolder("weights");
    const Outcome o = RunSandbox("run " + Example("weight_painting_sphere.json") + " --out " + out.string());
    ASSERT_EQ(o.status, 0) << o.err;
    const auto weights = ReadCsv(out / "weights.csv");
    // A null result means the first target's id is not in the scene; the assert stops the test
    // before that pointer is dereferenced.
    const vhost::Mesh *mesh = run.loaded.host.scene.meshes.find(run.targets[0].id);
    ASSERT_NE(mesh, nullptr);
    // The CSV holds one row per base point of the first target.
    ASSERT_EQ(weights.size(), mesh->base.size());
    // The same weights as the in-process run, and with falloff 0.5 they never grow with the distance
    // from the last hit (the anchor), reaching 1 at the centre.
    std::vector<std::pair<double, double>> byDistance;
    for (const auto &[point, w] : weights) {
        // The binary's CSV must agree with the in-process brush for target 0. Distances are then
        // taken from the current, deformed positions.
        EXPECT_DOUBLE_EQ(w, run.brush->weights[0][point]);
        const auto &p = mesh->current[static_cast<size_t>(point)];
        const double d = std::hypot(p[0] - run.brush->anchor[0], p[1] - run.brush->anchor[1], p[2] - run.brush->anchor[2]);
        byDistance.emplace_back(d, w);
    }
    // After sorting, the nearest point comes first and must carry exactly 1.0. Each later weight
    // may exceed its predecessor only by the 1e-12 tolerance.
    std::sort(byDistance.begin(), byDistance.end());
    EXPECT_EQ(byDistance.front().second, 1.0);
    for (size_t i = 1; i < byDistance.size(); ++i) EXPECT_LE(byDistance[i].second, byDistance[i - 1].second + 1e-12);
    // At least one weight strictly between 0 and 1 shows the falloff blends, rather than painting
    // an all-or-nothing mask.
    EXPECT_GT(std::count_if(weights.begin(), weights.end(), [](auto &r) { return r.second > 0 && r.second < 1; }), 0);
}

TEST(Sandbox, EdgeLoopOnATubeSelectsOneRing) {
    const fs::path out = FreshFolder("loop");
    const Outcome o = RunSandbox("run " + Example("edge_loop_tube.json") + " --out " + out.string());
    ASSERT_EQ(o.status, 0) << o.err;
    const sandbox::Session session = sandbox::LoadSession(Example("edge_loop_tube.json"));
    sandbox::SessionRun run(session);
    // This run is never replayed; it only builds the mesh, so that its base positions can be
    // compared with the binary's selection.
    const vhost::Mesh *mesh = run.loaded.host.scene.meshes.find(run.targets[0].id);
    std::vector<size_t> selected;
    // The second CSV column is read as the selection flag, and any non-zero value counts as
    // selected.
    for (const auto &[point, flag] : ReadCsv(out / "selection.csv"))
        if (flag) selected.push_back(static_cast<size_t>(point));
    ASSERT_FALSE(selected.empty());
    // A ring around the tube: exactly the points at the height of the first selected one.
    const double height = mesh->base[selected.front()][1];
    std::vector<size_t> ring;
    for (size_t i = 0; i < mesh->base.size(); ++i)
        if (mesh->base[i][1] == height) ring.push_back(i);
    // The ring is built in ascending index order, so this equality also requires the CSV to list
    // the selected points in ascending order.
    EXPECT_EQ(selected, ring);
    // A ring smaller than the whole mesh rules out a selection that simply took every point.
    EXPECT_LT(ring.size(), mesh->base.size());
}

struct BadInput {
    const char *name;
    const char *script;    // written to bad.json
    const char *expected;  // in the one line of stderr
};

class SandboxErrors : public ::testing::TestWithParam<BadInput> {};

TEST_P(SandboxErrors, OneLineNamingTheFileAndNonZeroExit) {
    // Each parameter gets its own folder, named after the case, so fixture files from different
    // cases never mix.
    const fs::path dir = FreshFolder(std::string("bad-") + GetParam().name);
    fs::create_directories(dir);
    // Each fixture is written by a temporary stream that closes at the end of its statement, so
    // every file is complete before the sandbox runs. broken.obj has a non-numeric index.
    // wrapping.obj's index is 2^32 + 1, which would read as 1 if truncated to 32 bits.
    // outside.ply's face names vertex 3 of only 0 to 2.
    std::ofstream(dir / "broken.obj") << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 x\n";
    std::ofstream(dir / "wrapping.obj") << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4294967297\n";
    std::ofstream(dir / "huge.obj") << "v 0 0 0\nv 1 0 1e308\nv 0 1 0\nf 1 2 3\n";
    std::ofstream(dir / "outside.ply") << "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                                          "property float z\nelement face 1\nproperty list uchar int vertex_indices\n"
                                          "end_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 3\n";
    std::ofstream(dir / "mesh.txt") << "v 0 0 0\n";
    const fs::path script = dir / "bad.json";
    std::ofstream(script) << GetParam().script;
    const Outcome o = RunSandbox("run " + script.string());
    EXPECT_NE(o.status, 0);
    // Exactly one newline in stderr is what makes the error a single line.
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    EXPECT_NE(o.err.find(GetParam().expected), std::string::npos) << o.err;
    // Empty stdout shows the script was checked in full before any event produced output.
    EXPECT_EQ(o.out, "") << "nothing runs partially";
}

// The lambda turns each case's name field into the test name, so names must stay unique and
// alphanumeric. Line numbers in the expected messages count lines of bad.json from 1. The "range"
// value 3000000000 is above 2147483647, the largest int32. The value 1e400 is above the largest
// double, about 1.8e308. A key's embedded newline must appear escaped so the message stays on one
// line.
INSTANTIATE_TEST_SUITE_P(
    Scripts, SandboxErrors,
    ::testing::Values(
        BadInput{"json", "{\n  \"targets\": [\n  {\"generator\": \"grid\"}\n", "bad.json:4: invalid JSON"},
        BadInput{"key", "{\n\"targets\": [{\"generator\": \"grid\"}],\n\"brush\": {\"size\": 3},\n\"events\": []}",
                 "bad.json:3: unknown key 'size' in brush"},
        BadInput{"keyWithNewline", "{\"targets\": [{\"generator\": \"grid\", \"ro\\nws\": 2}], \"events\": []}",
                 "bad.json: unknown key 'ro\\nws' in targets"},
        BadInput{"type", "{\"targets\": [{\"generator\": \"grid\"}],\n\"brush\": {\"radius\": \"big\"},\n\"events\": []}",
                 "bad.json:2: 'radius' must be a number"},
        BadInput{"range", "{\"targets\": [{\"generator\": \"grid\", \"columns\": 3000000000}], \"events\": []}",
                 "bad.json:1: 'columns' must be an integer"},
        BadInput{"missing", "{\"targets\": [{\"obj\": \"nowhere.obj\"}], \"events\": []}", "mesh file not found"},
        BadInput{"obj", "{\"targets\": [{\"obj\": \"broken.obj\"}], \"events\": []}", "broken.obj"},
        BadInput{"objIndex", "{\"targets\": [{\"obj\": \"wrapping.obj\"}], \"events\": []}",
                 "wrapping.obj:4: face 1 uses vertex 4294967297"},
        BadInput{"objCoordinate", "{\"targets\": [{\"obj\": \"huge.obj\"}], \"events\": []}",
                 "huge.obj:2: coordinate '1e308'"},
        BadInput{"plyIndex", "{\"targets\": [{\"mesh\": \"outside.ply\"}], \"events\": []}",
                 "outside.ply:13: face 1 uses vertex 3 but the file has 3 vertices"},
        BadInput{"meshFormat", "{\"targets\": [{\"mesh\": \"mesh.txt\"}], \"events\": []}",
                 "bad.json:1: 'mesh.txt' is not a mesh file the sandbox reads"},
        BadInput{"overflow", "{\"targets\": [{\"generator\": \"grid\"}],\n\"brush\": {\"radius\": 1e400},\n\"events\": []}",
                 "bad.json:2: number out of range: 1e400"},
        BadInput{"radius", "{\"targets\": [{\"generator\": \"grid\"}],\n\"brush\": {\"radius\": -40},\n\"events\": []}",
                 "bad.json:2: 'radius' must be at least 0"},
        BadInput{"falloff", "{\"targets\": [{\"generator\": \"grid\"}], \"brush\": {\"falloff\": -1}, \"events\": []}",
                 "'falloff' must be between 0 and 1"},
        BadInput{"undoLevels", "{\"targets\": [{\"generator\": \"grid\"}], \"brush\": {\"undoLevels\": 100000000}, \"events\": []}",
                 "'undoLevels' must lie between 1 and 1000"},
        BadInput{"dolly", "{\"targets\": [{\"generator\": \"grid\"}], \"view\": {\"dolly\": 0}, \"events\": []}",
                 "'dolly' must be greater than 0"},
        BadInput{"gridSize", "{\"targets\": [{\"generator\": \"grid\"}], \"view\": {\"gridSize\": 0}, \"events\": []}",
                 "'gridSize' must be greater than 0"},
        BadInput{"viewType", "{\"targets\": [{\"generator\": \"grid\"}], \"view\": {\"type\": 99}, \"events\": []}",
                 "'type' must be a view type"},
        BadInput{"offset", "{\"targets\": [{\"generator\": \"grid\", \"offset\": [0, 1e300, 0]}], \"events\": []}",
                 "'offset' must lie within 1e100"},
        BadInput{"button", "{\"targets\": [{\"generator\": \"grid\"}], \"events\": [{\"press\": [1, 2], \"button\": 7}]}",
                 "'button' must be 0, 1 or 2"},
        BadInput{"undoFalse", "{\"targets\": [{\"generator\": \"grid\"}], \"events\": [{\"undo\": false}]}",
                 "'undo' must be true"},
        BadInput{"saveWithoutOut", "{\"targets\": [{\"generator\": \"grid\"}], \"events\": [{\"save\": \"a.scn\"}]}",
                 "bad.json: 'save' needs an output folder (--out)"}),
    [](const auto &info) { return std::string(info.param.name); });

// A session on a file of each format the host reads, through the "mesh" key: it runs, says what each
// target cost to load and add, and times every event.
TEST(Sandbox, MeshFilesOfEveryFormatRunAndEveryEventIsTimed) {
    const fs::path dir = FreshFolder("formats");
    fs::create_directories(dir);
    const std::string data = std::string(VANTIC_SOURCE_DIR) + "/tests/data/mesh_formats/";
    // There are three targets: a binary PLY, a binary STL, and an OFF file read through the "obj"
    // key. They are spaced 2 apart along z. The four events (press, drag, release and undo) should
    // each produce one time line.
    std::ofstream(dir / "formats.json")
        << "{\"view\": {\"rotate\": [20, 15, 0], \"dolly\": 8},\n\"targets\": [{\"mesh\": \"" << data
        << "roof_binary.ply\"}, {\"mesh\": \"" << data << "tent_binary.stl\", \"offset\": [0, 0, 2]}, {\"obj\": \""
        << data << "roof.off\", \"name\": \"gable\", \"offset\": [0, 0, -2]}],\n"
        << "\"events\": [{\"press\": [320, 240]}, {\"drag\": [330, 240]}, {\"release\": [330, 240]}, {\"undo\": true}]}\n";
    const Outcome o = RunSandbox("run " + (dir / "formats.json").string());
    ASSERT_EQ(o.status, 0) << o.err;
    // stderr is redirected to a file here, so it is not a terminal.
    EXPECT_EQ(o.err, "") << "no progress line when standard error is no terminal";
    for (const char *target : {"target roof_binary: 7 points, 4 polygons; loaded in ", "target tent_binary: 6 points, 4 polygons",
                               "target gable: 7 points, 4 polygons"})
        EXPECT_NE(o.out.find(target), std::string::npos) << target << "\n" << o.out;
    size_t timed = 0;
    // Each search restarts one character after the previous match, so every "time:" line is
    // counted once.
    for (size_t at = o.out.find("\n    time: "); at != std::string::npos; at = o.out.find("\n    time: ", at + 1)) ++timed;
    EXPECT_EQ(timed, 4u) << o.out;
    // The 20 points are the sum 7 + 6 + 7 over the three targets.
    EXPECT_NE(o.out.find("timing: 3 target(s), 20 points: loaded in "), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("; 4 event(s) in "), std::string::npos) << o.out;
}

// The scanned-mesh example, where ./dev scan has taken its mesh out of Debian's package.
TEST(Sandbox, ScannedMeshExampleRunsWhereItsMeshIsThere) {
    // The test is skipped rather than failed when the scanned mesh has not been fetched.
    if (!fs::exists(std::string(VANTIC_SOURCE_DIR) + "/build/scans/bunny00.off"))
        GTEST_SKIP() << "./dev scan puts the scanned mesh in build/scans/";
    const Outcome o = RunSandbox("run " + Example("scanned_bunny.json"));
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("target bunny: 37706 points, 75408 polygons"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("hit bunny polygon"), std::string::npos) << o.out;
}

// Output problems are found before the first event, or reported as the failure they are: an output
// folder that cannot be made, and a full disk under weights.csv.
TEST(Sandbox, OutputThatCannotBeWrittenFailsWithOneLine) {
    const fs::path dir = FreshFolder("unwritable");
    fs::create_directories(dir);
    // A regular file where the output folder should go makes folder creation fail before any event
    // runs.
    std::ofstream(dir / "a-file") << "x";
    const std::string script = Example("weight_painting_sphere.json");
    Outcome o = RunSandbox("run " + script + " --out " + (dir / "a-file").string());
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "") << "no event runs";
    EXPECT_NE(o.err.find("a-file: cannot create the output folder"), std::string::npos) << o.err;

    const fs::path full = dir / "full";
    fs::create_directories(full);
    // On Linux every write to /dev/full fails with "no space left". Linking weights.csv there lets
    // the folder be created while writing that one file fails.
    fs::create_symlink("/dev/full", full / "weights.csv");
    o = RunSandbox("run " + script + " --out " + full.string());
    EXPECT_EQ(o.status, 1);
    // No "wrote" line may appear, because the failed file must not be reported as written.
    EXPECT_EQ(o.out.find("wrote"), std::string::npos) << o.out;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    EXPECT_NE(o.err.find("weights.csv: cannot write the file"), std::string::npos) << o.err;
    // The folder is removed only when every check is reached; a fatal failure earlier would leave
    // it behind.
    fs::remove_all(dir);
}

TEST(Sandbox, CsvFieldsAreQuotedWhereTheyMustBe) {
    // Fields containing a comma, a quote, a line feed or a carriage return are wrapped in quotes,
    // with each inner quote doubled. Plain and empty text passes through unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"plain name", "plain name"},    {"a,b", "\"a,b\""},       {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""}, {"cr\r", "\"cr\r\""}, {"", ""},
    };
    for (const auto &[text, field] : cases) EXPECT_EQ(sandbox::CsvField(text), field) << text;
}

TEST(Sandbox, MissingScriptIsOneLine) {
    const Outcome o = RunSandbox("run /nonexistent/session.json");
    EXPECT_NE(o.status, 0);
    EXPECT_NE(o.err.find("/nonexistent/session.json"), std::string::npos);
}

// Reads a PNG back with libpng: its size, and the colour at a pixel.
struct Png {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

Png ReadPng(const fs::path &path) {
    Png png;
    // The simplified libpng API needs the control structure zeroed and its version set before
    // begin_read.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.string().c_str())) return png;
    // Requesting RGB makes libpng convert whatever the file stores, such as RGBA or palette, to
    // three channels.
    image.format = PNG_FORMAT_RGB;
    png.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks for tightly packed rows, matching the buffer size from PNG_IMAGE_SIZE
    // and the indexing below.
    if (!png_image_finish_read(&image, nullptr, png.rgb.data(), 0, nullptr)) return png;
    png.width = static_cast<int32_t>(image.width);
    png.height = static_cast<int32_t>(image.height);
    return png;
}

TEST(Sandbox, PictureShowsWeightColoursWhereTheBrushWas) {
    const fs::path out = FreshFolder("picture");
    const Outcome o = RunSandbox("run " + Example("weight_painting_sphere.json") + " --out " + out.string());
    ASSERT_EQ(o.status, 0) << o.err;
    const sandbox::Session session = sandbox::LoadSession(Example("weight_painting_sphere.json"));
    const Png png = ReadPng(out / "viewport.png");
    ASSERT_EQ(png.width, session.view.pixelSize[0]);
    ASSERT_EQ(png.height, session.view.pixelSize[1]);
    // Full weight is drawn red: the press position is under the painted centre.
    const auto &press = session.events.front();
    // The pixel index is (y * width + x) * 3. For a press at (320, 240) in a 640-wide picture,
    // that is (240 * 640 + 320) * 3 = 461760.
    const uint8_t *p = &png.rgb[(static_cast<size_t>(press.y) * png.width + press.x) * 3];
    EXPECT_GT(p[0], 120);
    EXPECT_LT(p[1], 100);
    EXPECT_LT(p[2], 100);
}

// A grid facing the viewer, drawn alone: a dense one must show its surface, not a mass of edges; a
// coarse one shows its edges, each pixel darkened once even where two polygons share the edge.
TEST(Sandbox, PictureDrawsEdgesOnlyWhereTheyAreLegible) {
    struct Case {
        int32_t columns, rows;
        bool edges;
    };
    // A 700 by 525 grid is dense enough that edges would swamp the surface. The 4 by 3 grid leaves
    // large polygons whose edges stay legible.
    for (const Case c : {Case{700, 525, false}, Case{4, 3, true}}) {
        SCOPED_TRACE(c.columns);
        sandbox::Session session;
        session.view.dolly = 3.0;
        sandbox::TargetSettings grid;
        grid.name = grid.generator = "grid";
        grid.columns = c.columns;
        grid.rows = c.rows;
        grid.width = 2.0;
        grid.height = 1.5;
        session.targets.push_back(grid);
        sandbox::SessionRun run(session);
        // FreshFolder clears a leftover entry of that name. The picture itself goes to a sibling
        // path with ".png" appended.
        const fs::path path = FreshFolder("edges").string() + ".png";
        // Brush coordinates far outside the picture keep weight colours out of the image, leaving
        // only surface and edges.
        sandbox::WritePicture(run, -1000, -1000, path.string());  // the brush far off the picture
        const Png png = ReadPng(path);
        fs::remove(path);
        // The fixed sampling window below assumes this 640-pixel width.
        ASSERT_EQ(png.width, 640);
        // The middle of the picture lies inside the grid, which is lit evenly: its commonest
        // brightness is the surface's.
        std::map<int, size_t> brightness;
        // The window is a 200 by 200 square centred on (320, 240), inside the grid in both cases.
        for (int32_t y = 140; y < 340; ++y)
            for (int32_t x = 220; x < 420; ++x) {
                const uint8_t *p = &png.rgb[(static_cast<size_t>(y) * 640 + static_cast<size_t>(x)) * 3];
                // Brightness is the sum of the three channels, from 0 to 765.
                ++brightness[p[0] + p[1] + p[2]];
            }
        const auto surface = std::max_element(brightness.begin(), brightness.end(),
                                              [](auto &a, auto &b) { return a.second < b.second; })->first;
        size_t atSurface = 0;
        for (const auto &[value, count] : brightness)
            if (std::abs(value - surface) <= 6) atSurface += count;
        const double share = static_cast<double>(atSurface) / (200.0 * 200.0);
        if (c.edges) {
            EXPECT_LT(share, 0.97) << "the edges of large polygons are drawn";
            // The darkest pixel must stay above 60% of the surface brightness minus 6; for a
            // surface of 600 that floor is 354. A pixel darkened twice would fall below it.
            EXPECT_GE(brightness.begin()->first, surface * 0.6 - 6) << "no pixel is darkened twice";
        } else {
            // Here at most 5% of the window may differ from the surface brightness.
            EXPECT_GT(share, 0.95) << "a dense mesh's picture is its surface, not edge colour";
        }
    }
}

}  // namespace
