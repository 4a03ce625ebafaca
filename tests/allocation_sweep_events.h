// The brush tool's events for the allocation sweep: press, drag and release in every mode (and the
// paint mode again with the screen pick and connected weights), the host's undo, and a scene save.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "allocation_sweep_cases.h"

namespace sweep {

enum class Event { Press, Drag, Release };

inline std::vector<Case> ToolEventCases() {
    static std::vector<std::string> names;  // the cases keep pointers into it
    struct Mode {
        int32_t mode, pickMode, weightMode;
        const char *label;
    };
    const Mode modes[] = {{0, 0, 0, "weights"},        {0, 1, 1, "weights screen connected"},
                          {1, 0, 0, "view plane drag"}, {2, 0, 0, "surface drag"},
                          {3, 0, 0, "points"},          {4, 0, 0, "edges"},
                          {5, 0, 0, "edge loops"},      {6, 0, 0, "polygons"},
                          {7, 0, 0, "by weights"},      {8, 0, 0, "box"}};
    const std::pair<Event, const char *> events[] = {{Event::Press, "press"}, {Event::Drag, "drag"}, {Event::Release, "release"}};
    names.clear();
    // Reserving all 30 names up front keeps push_back from reallocating, which would move the
    // strings and leave the cases' name pointers dangling.
    names.reserve(std::size(modes) * std::size(events));
    std::vector<Case> all;
    for (const Mode &m : modes) {
        for (const auto &[event, label] : events) {
            names.push_back(std::string(label) + " " + m.label);
            const Event e = event;
            // Everything before the event under test happens in the setup.
            auto setup = [m, e](World &w) {
                w.brush->mode = m.mode;
                w.brush->pickMode = m.pickMode;
                w.brush->weightMode = m.weightMode;
                const auto [x, y] = w.pixel(0.3, 0.2, 0.0);
                if (e != Event::Press) vhost::Press(w.host, w.action, x, y, VANTIC_BUTTON_PAINT);
                if (e == Event::Release) {
                    const auto [x2, y2] = w.pixel(0.9, 0.6, 0.0);
                    vhost::Drag(w.host, w.action, x2, y2, VANTIC_BUTTON_PAINT);
                }
            };
            auto call = [e](World &w) {
                // A press lands on the start point. A drag or release lands on the end point, so a
                // release comes where the setup's drag left the mouse.
                const auto [x, y] = e == Event::Press ? w.pixel(0.3, 0.2, 0.0) : w.pixel(0.9, 0.6, 0.0);
                int32_t r = 0;
                if (e == Event::Press) r = vhost::Press(w.host, w.action, x, y, VANTIC_BUTTON_PAINT);
                if (e == Event::Drag) r = vhost::Drag(w.host, w.action, x, y, VANTIC_BUTTON_PAINT);
                if (e == Event::Release) r = vhost::Release(w.host, w.action, x, y, VANTIC_BUTTON_PAINT);
                return Int(r);
            };
            // The tool event answers "0" when it fails. The true flag lets the sweep accept mouse,
            // hit and anchor fields that the failed event changed.
            all.push_back({names.back().c_str(), setup, call, "0", true});
        }
    }
    all.push_back({"undo", StepHostUndoBack, [](World &w) {
                       // The undo case needs no answer, so it reports "void" whether or not an
                       // allocation fails.
                       w.fn<vantic_BrushCheckUndo_t>("vantic_BrushCheckUndo")(w.brush);
                       return std::string("void"); }, "void"});
    all.push_back({"save", Nothing, [](World &w) {
                       vhost::SaveScene(w.host, w.scene());
                       std::stringstream text;
                       // The saved file's text is read back into made, so each run's written scene
                       // compares byte for byte with the clean run's.
                       text << std::ifstream(w.scene()).rdbuf();
                       w.made = text.str();
                       return std::string("void"); }, "void"});
    return all;
}

}  // namespace sweep
