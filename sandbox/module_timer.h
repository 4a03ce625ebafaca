// The module's own share of a host event: the host hands mouse events to the module's registered
// callback, so the sandbox puts a timing wrapper in that callback's place for the run. The host
// calls a callback without a pointer of ours, so one timer serves the process at a time, as one host
// does.
#pragma once

#include <string>

#include "model/host.h"
#include "stopwatch.h"

namespace sandbox {

class ModuleTimer {
public:
    // Wraps the callback of the module registered under moduleName (nothing when there is none).
    ModuleTimer(vhost::Host &host, const std::string &moduleName);
    ~ModuleTimer();  // puts the module's own callback back
    ModuleTimer(const ModuleTimer &) = delete;
    ModuleTimer &operator=(const ModuleTimer &) = delete;

    // The time spent inside the module's callback since the last call.
    Elapsed take();
    // False when there was no callback to wrap, or another timer holds it.
    bool timing() const { return timing_; }

private:
    vhost::Host &host_;
    std::string moduleName_;
    bool timing_ = false;
};

}  // namespace sandbox
