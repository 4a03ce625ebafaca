/*
 * Times a stretch of work on two clocks: restart records monotonic wall time and whole-process CPU
 * time, elapsed subtracts both from fresh readings, and Describe formats each.
 */
#include "stopwatch.h"

#include <cstdio>
#include <ctime>

namespace sandbox {

namespace {

double Now(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string Seconds(double s) {
    char text[32];
    // Below one second the value is shown in milliseconds: 0.0123 gives "12.30 ms", while 1.5
    // gives "1.500 s".
    if (s < 1.0) std::snprintf(text, sizeof text, "%.2f ms", s * 1e3);
    else std::snprintf(text, sizeof text, "%.3f s", s);
    return text;
}

}  // namespace

void Stopwatch::restart() {
    wall_ = Now(CLOCK_MONOTONIC);
    cpu_ = Now(CLOCK_PROCESS_CPUTIME_ID);
}

Elapsed Stopwatch::elapsed() const { return {Now(CLOCK_MONOTONIC) - wall_, Now(CLOCK_PROCESS_CPUTIME_ID) - cpu_}; }

std::string Describe(const Elapsed &elapsed) { return Seconds(elapsed.wall) + " wall, " + Seconds(elapsed.cpu) + " CPU"; }

}  // namespace sandbox
