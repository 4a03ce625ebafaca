// The calls the allocation sweep runs: one or more per registered function (named by the function,
// then a space and the variant), and the brush tool's events in every mode.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "allocation_sweep_world.h"

namespace sweep {

// One row of the sweep. name is the function name, optionally followed by a space and a variant;
// BrushCall resolves the function from the part before the first space, so "vantic_BrushRayCast
// screen pick" still calls vantic_BrushRayCast. setup runs first and may push undo steps onto
// world.cleanup.
struct Case {
    const char *name;
    std::function<void(World &)> setup;            // what the call needs beyond the world
    std::function<std::string(World &)> call;      // the call; its result as text, what it made in world.made
    // Written in the same form the call returns its result: "null" or "pointer" from Pointer, a
    // number from Int, and "void" for calls that answer nothing.
    const char *failure;                           // the result of a failed call
    // A tool event: the header lets a failed one leave the mouse fields at the event's, the hit fields
    // those of a miss and a box's anchor set; everything else as before.
    bool toolEvent = false;
};

// The setup for calls that need nothing beyond the world; also the default setup of BrushCall.
inline void Nothing(World &) {}

// Decimal text of an integer result; 0 and -1 come out as "0" and "-1", matching the failure
// strings.
inline std::string Int(int64_t v) { return std::to_string(v); }
// Only whether the pointer is null, never its value, so the result text is the same from run to
// run whatever addresses the allocator hands out.
inline std::string Pointer(const void *p) { return p ? "pointer" : "null"; }

// 40 vectors with every kind of component the text form keeps.
inline std::vector<double> Vectors() {
    // 120 doubles, read as 40 vectors of three components.
    std::vector<double> v(120);
    // Component i is (i - 60) / 7: i = 0 gives -60/7, i = 4 gives exactly -8, i = 119 gives 59/7.
    // Only i = 60 gives zero, the first component of vector 20, which is (0, 1/7, 2/7); no vector
    // is all zero.
    for (size_t i = 0; i < v.size(); ++i) v[i] = (static_cast<double>(i) - 60.0) / 7.0;
    return v;
}

// The world's vectors saved into its scene file by the module (before the call under test), then the
// file opened for loading: world.stream is the load's stream.
inline void SavedVectors(World &w) {
    // The module itself writes the 40 vectors under the name "vectors", so the load reads text in
    // the module's own form.
    const KorrinHandle save = vhost::BeginSave(w.host, w.scene());
    w.fn<vantic_SaveVectorList_t>("vantic_SaveVectorList")("vectors", Vectors().data(), 40, save);
    // The save is ended before the same scene file is opened for loading.
    vhost::EndSave(w.host);
    w.stream = vhost::BeginLoad(w.host, w.scene());
}

// One paint stroke, then the host's undo steps the brush's key back as the host does.
inline void StepHostUndoBack(World &w) {
    // The screen pixel of the world point (0.3, 0.2, 0), which lies over the grid.
    const auto [x, y] = w.pixel(0.3, 0.2, 0.0);
    // A press and release with the paint button, sent through the host as a real stroke would be.
    vhost::Press(w.host, w.action, x, y, VANTIC_BUTTON_PAINT);
    vhost::Release(w.host, w.action, x, y, VANTIC_BUTTON_PAINT);
    auto &keys = w.host.scene.channels.objects[w.brush->toolObject].keys;
    // The tool object's key at {0, 15} gets one less than the brush's undo index, so the stored
    // index is one step behind the brush's own when vantic_BrushCheckUndo runs.
    keys[{0, 15}] = {static_cast<double>(w.brush->undoIndex) - 1.0, 0.0, 0.0};
}

// A ray from (0.3, 0.2, 10) straight down along a unit direction meets the plane z = 0 at t = 10,
// at (0.3, 0.2, 0).
constexpr double kOrigin[3] = {0.3, 0.2, 10.0}, kDown[3] = {0.0, 0.0, -1.0};
// A, B and C span the unit right triangle in the plane z = 0; (0.3, 0.2) lies inside it because
// 0.3 + 0.2 is at most 1, so the downward ray from kOrigin strikes the triangle.
constexpr double kA[3] = {0.0, 0.0, 0.0}, kB[3] = {1.0, 0.0, 0.0}, kC[3] = {0.0, 1.0, 0.0};
// The normal of the plane z = 0, which also holds A, B and C.
constexpr double kUp[3] = {0.0, 0.0, 1.0};

// The arithmetic rows allocate nothing: each must come through the sweep at its first run.
inline std::vector<Case> ArithmeticCases() {
    // Puts what the call wrote into its output arrays into world.made; the returned string carries
    // only the return value.
    auto doubles = [](World &w, const double *v, int n) { w.made = Text().put(v, n).str(); };
    // Inputs use exact values: (3, 4, 12) has length exactly 13, the point (0.2, 0.3, 0) lies
    // inside triangle A B C since 0.2 + 0.3 < 1, and the barycentric weights (0.2, 0.3, 0.5) sum
    // to 1.
    return {
        {"vantic_Normalize", Nothing, [=](World &w) { double v[3] = {3, 4, 12}; w.fn<vantic_Normalize_t>("vantic_Normalize")(v); doubles(w, v, 3); return std::string("void"); }, "void"},
        {"vantic_GetViewOrigin", Nothing, [=](World &w) { double v[3]; w.fn<vantic_GetViewOrigin_t>("vantic_GetViewOrigin")(v); doubles(w, v, 3); return std::string("void"); }, "void"},
        {"vantic_GetViewDirection", Nothing, [=](World &w) { double v[3]; w.fn<vantic_GetViewDirection_t>("vantic_GetViewDirection")(v); doubles(w, v, 3); return std::string("void"); }, "void"},
        {"vantic_ComputeNormal", Nothing, [=](World &w) { double n[3]; w.fn<vantic_ComputeNormal_t>("vantic_ComputeNormal")(kA, kB, kC, n); doubles(w, n, 3); return std::string("void"); }, "void"},
        {"vantic_BarycentricCoordinates", Nothing, [=](World &w) { const double p[3] = {0.2, 0.3, 0}; double b[3]; const int32_t r = w.fn<vantic_BarycentricCoordinates_t>("vantic_BarycentricCoordinates")(p, kA, kB, kC, kUp, b); doubles(w, b, 3); return Int(r); }, "-1"},
        {"vantic_BarycentricToWorld", Nothing, [=](World &w) { const double b[3] = {0.2, 0.3, 0.5}; double o[3]; w.fn<vantic_BarycentricToWorld_t>("vantic_BarycentricToWorld")(b, kA, kB, kC, o); doubles(w, o, 3); return std::string("void"); }, "void"},
        {"vantic_PointOnPlane", Nothing, [=](World &w) { double o[3]; const double d = w.fn<vantic_PointOnPlane_t>("vantic_PointOnPlane")(kOrigin, kUp, kA, o); doubles(w, o, 3); return Text().put(d).str(); }, "0"},
        {"vantic_RayIntersectPlane", Nothing, [=](World &w) { double t, h[3]; const int32_t r = w.fn<vantic_RayIntersectPlane_t>("vantic_RayIntersectPlane")(kOrigin, kDown, kUp, kA, &t, h, 1); doubles(w, h, 3); return Int(r); }, "0"},
        {"vantic_RayIntersectTriangle", Nothing, [=](World &w) { double t, b[3]; const int32_t r = w.fn<vantic_RayIntersectTriangle_t>("vantic_RayIntersectTriangle")(kOrigin, kDown, kA, kB, kC, &t, b, 1); doubles(w, b, 3); return Int(r); }, "0"},
        {"vantic_RayIntersectTriangle2", Nothing, [=](World &w) { double t, b[3]; const int32_t r = w.fn<vantic_RayIntersectTriangle2_t>("vantic_RayIntersectTriangle2")(kOrigin, kDown, kA, kB, kC, &t, b, 1); doubles(w, b, 3); return Int(r); }, "0"},
        {"vantic_ComputeBestFitNormal", Nothing, [=](World &w) { const double p[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0}; double n[3]; w.fn<vantic_ComputeBestFitNormal_t>("vantic_ComputeBestFitNormal")(p, 3, n); doubles(w, n, 3); return std::string("void"); }, "void"},
        {"vantic_PointOnTri", Nothing, [=](World &w) { double c[3], b[3]; const double d = w.fn<vantic_PointOnTri_t>("vantic_PointOnTri")(kOrigin, kA, kB, kC, c, b); doubles(w, c, 3); return Text().put(d).str(); }, "0"},
    };
}

// Mesh queries and triangulation: what they hand back is the caller's, released after the call.
inline std::vector<Case> MeshCases() {
    // Each row that gets something back releases it inside its own call, so nothing outlives the
    // row.
    return {
        {"vantic_RayIntersectPolygon", Nothing, [](World &w) {
             double t; int32_t p[3]; double b[3];
             const int32_t r = w.fn<vantic_RayIntersectPolygon_t>("vantic_RayIntersectPolygon")(kOrigin, kDown, w.grid, 21, &t, p, b, 1);
             // The hit distance, the three point indices and the three barycentric values, in that
             // order.
             w.made = Text().put(t).put(p, 3).put(b, 3).str();
             return Int(r); }, "0"},
        {"vantic_RayIntersectTarget", Nothing, [](World &w) {
             double t; int32_t poly, p[3]; double b[3];
             const int32_t r = w.fn<vantic_RayIntersectTarget_t>("vantic_RayIntersectTarget")(kOrigin, kDown, w.grid, &t, &poly, p, b, 1);
             w.made = Text().put(t).put(poly).put(p, 3).put(b, 3).str();
             return Int(r); }, "0"},
        {"vantic_GetNeighbourPoints", Nothing, [](World &w) {
             // Starts at -1 so a count the call never wrote shows up in world.made as -1.
             int32_t count = -1;
             int32_t *n = w.fn<vantic_GetNeighbourPoints_t>("vantic_GetNeighbourPoints")(w.grid, 9, &count);
             // The array is read only when it is not null; on a null result only the count is
             // recorded.
             w.made = Text().put(count).put(n, n ? count : 0).str();
             // Taken before the block is released.
             const std::string result = Pointer(n);
             // The C free of the test: in the probed copy the module's own free forwards to the
             // process's allocator, the same one this free reaches.
             std::free(n);
             return result; }, "null"},
        {"vantic_EffectTargetCount", Nothing, [](World &w) { return Int(w.fn<vantic_EffectTargetCount_t>("vantic_EffectTargetCount")(w.effect)); }, "0"},
        {"vantic_TriangulatePolyId", Nothing, [](World &w) {
             // Starts at -1 so an unwritten count is visible in world.made.
             int32_t count = -1;
             Triangle *t = w.fn<vantic_TriangulatePolyId_t>("vantic_TriangulatePolyId")(w.cubeId, 2, &count, 1);
             w.made = Text().put(count).put(t ? t[0].corners : nullptr, t ? 3 * count : 0).str();
             // The result is handed to the module's vantic_FreeTriangle whether or not it is null.
             w.fn<vantic_FreeTriangle_t>("vantic_FreeTriangle")(t);
             return Pointer(t); }, "null"},
        {"vantic_TriangulateTarget", Nothing, [](World &w) {
             TriangleMesh *mesh = w.fn<vantic_TriangulateTarget_t>("vantic_TriangulateTarget")(w.grid, 1);
             Text t;
             // The mesh && test stops the loop at once on a null result; otherwise each polygon
             // adds 3 * triangleCount corner indices.
             for (int32_t j = 0; mesh && j < mesh->polygonCount; ++j)
                 t.put(mesh->polygons[j].triangles ? mesh->polygons[j].triangles[0].corners : nullptr, 3 * mesh->polygons[j].triangleCount);
             w.made = t.str();
             // Released through the module's vantic_FreeMesh, as with the triangles above.
             w.fn<vantic_FreeMesh_t>("vantic_FreeMesh")(mesh);
             return Pointer(mesh); }, "null"},
        {"vantic_FreeTriangle", [](World &w) {
             int32_t count = 0;
             // The triangles to free are made in setup, so only the release is the call under
             // test.
             w.pending = w.fn<vantic_TriangulatePolyId_t>("vantic_TriangulatePolyId")(w.grid, 0, &count, 0);
             // The cleanup reads w.pending when it runs, not when it is pushed: after the call has
             // set it to null the cleanup passes null, and if the call did not get that far it
             // still releases the triangles.
             w.cleanup.push_back([&w] { w.fn<vantic_FreeTriangle_t>("vantic_FreeTriangle")(w.pending); }); },
         [](World &w) {
             w.fn<vantic_FreeTriangle_t>("vantic_FreeTriangle")(w.pending);
             // Cleared so the pending cleanup does not release the same triangles a second time.
             w.pending = nullptr;
             return std::string("void"); }, "void"},
        {"vantic_FreeMesh", [](World &w) {
             // Built in setup so only the release falls under the sweep.
             w.pending = w.fn<vantic_TriangulateTarget_t>("vantic_TriangulateTarget")(w.cubeId, 0);
             // Like the triangle case, reads w.pending at cleanup time.
             w.cleanup.push_back([&w] { w.fn<vantic_FreeMesh_t>("vantic_FreeMesh")(static_cast<TriangleMesh *>(w.pending)); }); },
         [](World &w) {
             w.fn<vantic_FreeMesh_t>("vantic_FreeMesh")(static_cast<TriangleMesh *>(w.pending));
             // Cleared so the cleanup does not release the mesh again.
             w.pending = nullptr;
             return std::string("void"); }, "void"},
    };
}

// A brush call with the world's brush and a target, answering nothing.
template <class F>
Case BrushCall(const char *name, std::function<void(World &, F *)> call, std::function<void(World &)> setup = Nothing) {
    // Everything before the first space; with no space find gives npos and substr keeps the whole
    // name, so "vantic_BrushAddTarget" resolves to itself.
    const std::string function = std::string(name).substr(0, std::string(name).find(' '));
    // The name is captured by value as a string, so its c_str stays valid for every run of the
    // row; the row answers "void" on success and on failure alike.
    return {name, setup, [function, call](World &w) { call(w, w.fn<F>(function.c_str())); return std::string("void"); }, "void"};
}

// Puts the mouse over a point of the grid.
inline void MouseOverGrid(World &w) {
    // Sets the brush's mouse fields directly rather than through a host event.
    const auto [x, y] = w.pixel(0.3, 0.2, 0.0);
    w.brush->mouseX = x;
    w.brush->mouseY = y;
}

inline std::vector<Case> RecordCases() {
    // Static so the capture-free lambdas below can refer to it after RecordCases has returned.
    static const int32_t edge[2] = {8, 9};
    return {
        // tangent spaces
        {"vantic_CreateTangentSpace", Nothing, [](World &w) {
             TangentSpace *s = w.fn<vantic_CreateTangentSpace_t>("vantic_CreateTangentSpace")(w.cubeId, 11);
             // Reads and cleans up only on success; a null result leaves nothing to delete.
             if (s) {
                 // The point count and the 16 matrix entries of point 3.
                 w.made = Text().put(s->numPoints).put(s->points ? s->points[3].matrix : nullptr, 16).str();
                 w.cleanup.push_back([&w, s] { w.fn<vantic_DeleteTangentSpace_t>("vantic_DeleteTangentSpace")(w.cubeId, 11, s); });
             }
             return Pointer(s); }, "null"},
        {"vantic_FetchTangentSpace", Nothing, [](World &w) {
             // 1 only when the fetch hands back the world's own tangent space.
             return Int(w.fn<vantic_FetchTangentSpace_t>("vantic_FetchTangentSpace")(w.grid, World::kSpaceData) == w.space); }, "0"},
        {"vantic_DeleteTangentSpace", Nothing, [](World &w) {
             w.fn<vantic_DeleteTangentSpace_t>("vantic_DeleteTangentSpace")(w.grid, World::kSpaceData, w.space);
             // Cleared so nothing later in the world uses or deletes the space a second time.
             w.space = nullptr;
             return std::string("void"); }, "void"},
        {"vantic_TangentSpaceCalculate", [](World &w) { w.host.scene.meshes.find(w.grid)->current[9][2] = 0.4; },
         [](World &w) { w.fn<vantic_TangentSpaceCalculate_t>("vantic_TangentSpaceCalculate")(w.space); return std::string("void"); }, "void"},
        {"vantic_TangentGetMatrix", Nothing, [](World &w) {
             // Zero-filled so entries the call leaves untouched read as 0 rather than as whatever
             // the stack held.
             double m[16] = {};
             w.fn<vantic_TangentGetMatrix_t>("vantic_TangentGetMatrix")(w.space, 9, m);
             w.made = Text().put(m, 16).str();
             return std::string("void"); }, "void"},

        // the brush record and its targets
        {"vantic_CreateBrush", Nothing, [](World &w) {
             // A key distinct from the world's brush, so the new brush cannot be confused with it.
             const int32_t action = w.fn<vantic_CreateBrush_t>("vantic_CreateBrush")("SweepOther", 4);
             if (action) {
                 const Brush *b = w.fn<vantic_FetchBrush_t>("vantic_FetchBrush")(static_cast<uint32_t>(action), "SweepOther", 4);
                 // -1 stands for a field that could not be read because the fetch came back null.
                 w.made = Text().put(b != nullptr).put(b ? b->undoLevels : -1).put(b ? b->radius : -1.0).str();
                 w.cleanup.push_back([&w, action] { w.fn<vantic_DeleteBrush_t>("vantic_DeleteBrush")(static_cast<uint32_t>(action), "SweepOther", 4); });
             }
             // The action is recorded only as "action", never as its number.
             return std::string(action ? "action" : "0"); }, "0"},
        {"vantic_FetchBrush", Nothing, [](World &w) {
             // 1 only when the fetch finds the world's own brush.
             return Int(w.fn<vantic_FetchBrush_t>("vantic_FetchBrush")(w.action, World::kKey, World::kDataId) == w.brush); }, "0"},
        {"vantic_DeleteBrush", Nothing, [](World &w) {
             const int32_t r = w.fn<vantic_DeleteBrush_t>("vantic_DeleteBrush")(w.action, World::kKey, World::kDataId);
             // The world's brush is forgotten only when the delete reports success.
             if (r) w.brush = nullptr;
             return Int(r); }, "0"},
        BrushCall<vantic_BrushAddTarget_t>("vantic_BrushAddTarget", [](World &w, auto *f) { f(w.brush, w.spare); }),
        BrushCall<vantic_BrushRemoveTarget_t>("vantic_BrushRemoveTarget", [](World &w, auto *f) { f(w.brush, w.grid); }),
        {"vantic_BrushFindTargetOrder", Nothing, [](World &w) {
             // -1 on failure, as the failure string says.
             return Int(w.fn<vantic_BrushFindTargetOrder_t>("vantic_BrushFindTargetOrder")(w.brush, w.cubeId)); }, "-1"},

        // selection
        BrushCall<vantic_BrushSelectVertex_t>("vantic_BrushSelectVertex", [](World &w, auto *f) { f(w.brush, w.grid, 9); }),
        BrushCall<vantic_BrushDeselectVertex_t>("vantic_BrushDeselectVertex", [](World &w, auto *f) { f(w.brush, w.grid, 9); },
                                                [](World &w) { w.brush->selection[0][9] = 1; }),
        BrushCall<vantic_BrushSelectEdge_t>("vantic_BrushSelectEdge", [](World &w, auto *f) { f(w.brush, w.grid, edge); }),
        BrushCall<vantic_BrushDeselectEdge_t>("vantic_BrushDeselectEdge", [](World &w, auto *f) { f(w.brush, w.grid, edge); },
                                              [](World &w) { w.brush->selection[0][8] = 1; }),
        BrushCall<vantic_BrushSelectPolygon_t>("vantic_BrushSelectPolygon", [](World &w, auto *f) { f(w.brush, w.cubeId, 2); }),
        BrushCall<vantic_BrushDeselectPolygon_t>("vantic_BrushDeselectPolygon", [](World &w, auto *f) { f(w.brush, w.cubeId, 2); },
                                                 [](World &w) { w.brush->selection[1][5] = 1; }),
        BrushCall<vantic_BrushSelectTarget_t>("vantic_BrushSelectTarget", [](World &w, auto *f) { f(w.brush, w.cubeId); }),
        BrushCall<vantic_BrushDeselectTarget_t>("vantic_BrushDeselectTarget", [](World &w, auto *f) { f(w.brush, w.cubeId); },
                                                [](World &w) { w.brush->selection[1][0] = 1; }),
        BrushCall<vantic_BrushSelectAll_t>("vantic_BrushSelectAll", [](World &w, auto *f) { f(w.brush); }),
        BrushCall<vantic_BrushDeselectAll_t>("vantic_BrushDeselectAll", [](World &w, auto *f) { f(w.brush); },
                                             [](World &w) { w.brush->selection[0][3] = 1; }),
        BrushCall<vantic_BrushInverSelection_t>("vantic_BrushInverSelection", [](World &w, auto *f) { f(w.brush); }),
        BrushCall<vantic_BrushSetSelection_t>("vantic_BrushSetSelection", [](World &w, auto *f) {
            // Flags 1 at indices 0, 3 and 6: the eight values are 1, 0, 0, 1, 0, 0, 1, 0.
            std::vector<int32_t> values(8);
            for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<int32_t>(i % 3 == 0);
            f(w.brush, w.cubeId, values.data()); }),
        {"vantic_BrushGetSelection", [](World &w) { w.brush->selection[1][4] = 1; }, [](World &w) {
             int32_t *flags = w.fn<vantic_BrushGetSelection_t>("vantic_BrushGetSelection")(w.brush, w.cubeId);
             // Eight flags are read, and only when the result is not null.
             w.made = Text().put(flags, flags ? 8 : 0).str();
             const std::string result = Pointer(flags);
             // The flags come back for the caller to release with free.
             std::free(flags);
             return result; }, "null"},
        BrushCall<vantic_BrushUpdateSelection_t>("vantic_BrushUpdateSelection", [](World &w, auto *f) { f(w.brush); },
                                                 [](World &w) { w.brush->selection[0][3] = w.brush->selection[1][6] = 1; }),

        // picking, weights, undo
        {"vantic_BrushRayCast", MouseOverGrid, [](World &w) { return Int(w.fn<vantic_BrushRayCast_t>("vantic_BrushRayCast")(w.brush)); }, "0"},
        {"vantic_BrushRayCast screen pick", [](World &w) { MouseOverGrid(w); w.brush->pickMode = VANTIC_PICK_SCREEN; },
         [](World &w) { return Int(w.fn<vantic_BrushRayCast_t>("vantic_BrushRayCast")(w.brush)); }, "0"},
        BrushCall<vantic_BrushDragBoxSelection_t>("vantic_BrushDragBoxSelection", [](World &w, auto *f) {
            // The press in setup was at world (-0.5, -0.4, 0); moving to (1.2, 1.0, 0) drags the
            // box from one to the other across the grid.
            const auto [x, y] = w.pixel(1.2, 1.0, 0.0);
            w.brush->mouseX = x;
            w.brush->mouseY = y;
            f(w.brush); },
            [](World &w) {
                // Box selection must be the mode before the press, so the press sets the box's
                // anchor.
                w.brush->mode = VANTIC_MODE_BOX_SELECTION;
                const auto [x, y] = w.pixel(-0.5, -0.4, 0.0);
                vhost::Press(w.host, w.action, x, y, VANTIC_BUTTON_PAINT);
            }),
        BrushCall<vantic_BrushCalculateWeights_t>("vantic_BrushCalculateWeights", [](World &w, auto *f) { f(w.brush); },
            [](World &w) { MouseOverGrid(w); w.fn<vantic_BrushRayCast_t>("vantic_BrushRayCast")(w.brush); }),
        BrushCall<vantic_BrushCalculateWeights_t>("vantic_BrushCalculateWeights connected", [](World &w, auto *f) { f(w.brush); },
            [](World &w) { MouseOverGrid(w); w.brush->weightMode = VANTIC_WEIGHTS_CONNECTED; w.fn<vantic_BrushRayCast_t>("vantic_BrushRayCast")(w.brush); }),
        BrushCall<vantic_BrushCheckUndo_t>("vantic_BrushCheckUndo", [](World &w, auto *f) { f(w.brush); }, StepHostUndoBack),

        // target lists
        {"vantic_CreateTargetList", Nothing, [](World &w) {
             TargetList *l = w.fn<vantic_CreateTargetList_t>("vantic_CreateTargetList")(w.effect, 6, 1, &InitElement, &FreeElement, &CopyElement, sizeof(Element), nullptr);
             // Reads the list and registers its deletion only when the call made one.
             if (l) {
                 // The target count, then that many target ids.
                 w.made = Text().put(l->numtargets).put(l->targetid, l->numtargets).str();
                 w.cleanup.push_back([&w, l] { w.fn<vantic_DeleteTargetList_t>("vantic_DeleteTargetList")(l); });
             }
             return Pointer(l); }, "null"},
        {"vantic_DeleteTargetList", Nothing, [](World &w) {
             const int32_t r = w.fn<vantic_DeleteTargetList_t>("vantic_DeleteTargetList")(w.list);
             // The world's list is forgotten only when the delete reports success.
             if (r) w.list = nullptr;
             return Int(r); }, "0"},
        {"vantic_FetchTargetList", Nothing, [](World &w) {
             // 1 only when the fetch finds the world's own list.
             return Int(w.fn<vantic_FetchTargetList_t>("vantic_FetchTargetList")(w.effect, World::kListData) == w.list); }, "0"},
        {"vantic_TargetListAddTarget", Nothing, [](World &w) { return Int(w.fn<vantic_TargetListAddTarget_t>("vantic_TargetListAddTarget")(w.list, w.spare)); }, "0"},
        {"vantic_TargetListRemoveTarget", Nothing, [](World &w) { return Int(w.fn<vantic_TargetListRemoveTarget_t>("vantic_TargetListRemoveTarget")(w.list, w.grid)); }, "0"},
        {"vantic_TargetListReplaceTarget", Nothing, [](World &w) { return Int(w.fn<vantic_TargetListReplaceTarget_t>("vantic_TargetListReplaceTarget")(w.list, w.spare, w.grid)); }, "0"},
        {"vantic_TargetListSwitchTargetOrder", Nothing, [](World &w) { return Int(w.fn<vantic_TargetListSwitchTargetOrder_t>("vantic_TargetListSwitchTargetOrder")(w.list, w.grid, w.cubeId)); }, "0"},
        {"vantic_FindTargetOrder", Nothing, [](World &w) { return Int(w.fn<vantic_FindTargetOrder_t>("vantic_FindTargetOrder")(w.list, w.cubeId)); }, "-1"},
        {"vantic_TargetListEffectUpdate", [](World &w) { w.host.scene.meshes.effects[w.effect].targets = {w.spare, w.cubeId}; },
         [](World &w) { return Int(w.fn<vantic_TargetListEffectUpdate_t>("vantic_TargetListEffectUpdate")(w.list)); }, "0"},

        // vector lists
        {"vantic_SaveVectorList", [](World &w) { w.stream = vhost::BeginSave(w.host, w.scene()); }, [](World &w) {
             // Writes into the save stream that setup opened.
             w.fn<vantic_SaveVectorList_t>("vantic_SaveVectorList")("vectors", Vectors().data(), 40, w.stream);
             return std::string("void"); }, "void"},
        {"vantic_LoadVectorList", SavedVectors, [](World &w) {
             // -1 marks a count the load never wrote.
             int32_t count = -1;
             double *v = w.fn<vantic_LoadVectorList_t>("vantic_LoadVectorList")("vectors", &count, w.stream);
             // Three doubles per vector are read, and only when the result is not null.
             w.made = Text().put(count).put(v, v ? 3 * count : 0).str();
             const std::string result = Pointer(v);
             // The vectors are released through the module's vantic_DeleteVectorList whatever the
             // result.
             w.fn<vantic_DeleteVectorList_t>("vantic_DeleteVectorList")(v);
             return result; }, "null"},
        {"vantic_DeleteVectorList", [](World &w) {
             SavedVectors(w);
             int32_t count = 0;
             // The vectors to delete come from a load in setup, so only the delete falls under the
             // sweep.
             w.pending = w.fn<vantic_LoadVectorList_t>("vantic_LoadVectorList")("vectors", &count, w.stream); },
         [](World &w) {
             w.fn<vantic_DeleteVectorList_t>("vantic_DeleteVectorList")(w.pending);
             // Cleared after the delete.
             w.pending = nullptr;
             return std::string("void"); }, "void"},

        // RBF
        {"vantic_CreateRbf", Nothing, [](World &w) {
             Rbf *r = w.fn<vantic_CreateRbf_t>("vantic_CreateRbf")(5);
             // Reads and registers deletion only when the call made an Rbf.
             if (r) {
                 // The node count, five values of matrix row 4 and five weights; a null matrix
                 // gives no row values.
                 w.made = Text().put(r->nodeCount).put(r->matrix ? r->matrix->rows[4] : nullptr, 5).put(r->weights, 5).str();
                 // r is captured by value, so the cleanup deletes the Rbf this row made.
                 w.cleanup.push_back([&w, r] { w.fn<vantic_DeleteRbf_t>("vantic_DeleteRbf")(r); });
             }
             return Pointer(r); }, "null"},
        {"vantic_DeleteRbf", Nothing, [](World &w) {
             w.fn<vantic_DeleteRbf_t>("vantic_DeleteRbf")(w.rbf);
             // Cleared so nothing later uses or deletes the world's Rbf again.
             w.rbf = nullptr;
             return std::string("void"); }, "void"},
        {"vantic_RbfSetDist", Nothing, [](World &w) { w.fn<vantic_RbfSetDist_t>("vantic_RbfSetDist")(w.rbf, 1, 2, 3.5); return std::string("void"); }, "void"},
        {"vantic_RbfSolve", Nothing, [](World &w) { w.fn<vantic_RbfSolve_t>("vantic_RbfSolve")(w.rbf); return std::string("void"); }, "void"},
        {"vantic_RbfInterpolate", [](World &w) { w.fn<vantic_RbfSolve_t>("vantic_RbfSolve")(w.rbf); },
         [](World &w) { return Text().put(w.fn<vantic_RbfInterpolate_t>("vantic_RbfInterpolate")(w.rbf, 1, 2.0)).str(); }, "0"},
    };
}

inline std::vector<Case> FunctionCases() {
    // Rows run in this order: arithmetic, then mesh, then records.
    std::vector<Case> all = ArithmeticCases();
    // Each part is copied out of the initializer list, then appended in order.
    for (std::vector<Case> part : {MeshCases(), RecordCases()}) all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace sweep
