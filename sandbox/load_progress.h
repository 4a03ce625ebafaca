// The progress line on standard error while a large mesh loads: only when standard error is a
// terminal, and only for a load that has already taken a while, so small meshes and logs stay clean.
#pragma once

#include "session_run.h"
#include "stopwatch.h"

namespace sandbox {

class LoadProgressLine {
public:
    LoadProgressLine();
    // An observer for SessionRun; it writes nothing when standard error is no terminal.
    LoadObserver observer();

private:
    void show(const std::string &file, double fraction);

    bool terminal_;
    std::string file_;
    Stopwatch sinceStart_, sinceShown_;
    bool shown_ = false;
};

}  // namespace sandbox
