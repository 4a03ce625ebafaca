/*
 * Puts TimedCallback in place of a registered module's callback. TimedCallback forwards to the
 * saved original and adds the wall time spent there to a file-level total; take() hands that total
 * back and resets it. The saved pointer also acts as the lock: while it is set, a new timer leaves
 * the callback alone. The destructor restores the original by name and clears the pointer.
 */
#include "module_timer.h"

namespace sandbox {

namespace {

KorrinModuleCallback wrapped = nullptr;
Elapsed inside;

int32_t TimedCallback(KorrinHandle context, KorrinItem action, int32_t message, int64_t parameter) {
    const Stopwatch watch;
    // wrapped is set before the callback is swapped in, so the forwarded call always has a target.
    const int32_t result = wrapped(context, action, message, parameter);
    inside += watch.elapsed();
    return result;
}

vhost::RegisteredModule *Find(vhost::Host &host, const std::string &name) {
    for (vhost::RegisteredModule &m : host.registry.modules)
        if (m.name == name) return &m;
    return nullptr;
}

}  // namespace

ModuleTimer::ModuleTimer(vhost::Host &host, const std::string &moduleName) : host_(host), moduleName_(moduleName) {
    vhost::RegisteredModule *module = Find(host_, moduleName_);
    // Already held by another timer, no such module, or no callback: this timer stays inactive and
    // its destructor touches nothing.
    if (wrapped || !module || !module->callback) return;
    timing_ = true;
    wrapped = module->callback;
    module->callback = &TimedCallback;
    inside = {};
}

ModuleTimer::~ModuleTimer() {
    if (!timing_) return;
    // The module is looked up again by name rather than kept as a pointer, so the callback is
    // restored only if a module of that name is still registered.
    if (vhost::RegisteredModule *module = Find(host_, moduleName_)) module->callback = wrapped;
    wrapped = nullptr;
}

Elapsed ModuleTimer::take() {
    const Elapsed taken = inside;
    inside = {};
    return taken;
}

}  // namespace sandbox
