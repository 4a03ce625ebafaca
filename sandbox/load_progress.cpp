#include "load_progress.h"

#include <cstdio>
#include <unistd.h>

namespace sandbox {

namespace {

// A load that takes less than this shows no line; a shown line is redrawn at most this often.
constexpr double kQuietSeconds = 0.5;
constexpr double kRedrawSeconds = 0.2;

}  // namespace

LoadProgressLine::LoadProgressLine() : terminal_(isatty(STDERR_FILENO) == 1) {}

LoadObserver LoadProgressLine::observer() {
    if (!terminal_) return {};
    return [this](const std::string &file, double fraction) { show(file, fraction); };
}

void LoadProgressLine::show(const std::string &file, double fraction) {
    if (file != file_) {
        file_ = file;
        sinceStart_.restart();
    }
    if (fraction >= 1.0) {
        if (shown_) std::fprintf(stderr, "\r\033[K");  // the line goes once the mesh is in
        shown_ = false;
        return;
    }
    if (sinceStart_.elapsed().wall < kQuietSeconds || (shown_ && sinceShown_.elapsed().wall < kRedrawSeconds)) return;
    std::fprintf(stderr, "\rloading %s: %3.0f%%\033[K", file.c_str(), fraction * 100.0);
    std::fflush(stderr);
    shown_ = true;
    sinceShown_.restart();
}

}  // namespace sandbox
