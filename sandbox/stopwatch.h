// Wall-clock and processor time of a stretch of work, for the timings the report gives.
#pragma once

#include <string>

namespace sandbox {

struct Elapsed {
    double wall = 0.0, cpu = 0.0;  // seconds
    Elapsed &operator+=(const Elapsed &other) {
        wall += other.wall;
        cpu += other.cpu;
        return *this;
    }
};

// "12.3 ms wall, 12.1 ms CPU" (seconds once past one).
std::string Describe(const Elapsed &elapsed);

class Stopwatch {
public:
    Stopwatch() { restart(); }
    void restart();
    Elapsed elapsed() const;

private:
    double wall_ = 0.0, cpu_ = 0.0;
};

}  // namespace sandbox
