/*
 * Gives the fuzz targets a per-process temporary file, one host entered into the linked module on
 * first use, and a way to stop on a broken rule. LinkedHost builds its host once and enters the
 * module through korrinEntry; a failed entry or any broken rule ends in Broken.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "services/find_service.h"

// The linked module's entry point, given a name buffer, the host's find function, its version and
// its kind.
extern "C" int32_t korrinEntry(char *nameBuffer, KorrinFindFunction findFunction, int32_t hostVersion,
                               uint64_t hostKind);

namespace vfuzz {

std::string WriteTemporary(const uint8_t *data, size_t size, const char *extension) {
    // The process id in the name keeps parallel fuzzing processes apart, while each run in one
    // process overwrites the same file, since "wb" truncates it.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("vantic-fuzz-" + std::to_string(::getpid()) + extension))
                                 .string();
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) Broken("cannot write the temporary file");
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);
    return path;
}

void EnterLinkedModule(vhost::Host &host) {
    char name[256] = {};
    // A nonzero result from the entry counts as a broken rule.
    if (korrinEntry(name, &vhost::FindService, host.version, host.kind) != 0) Broken("the module did not enter");
}

vhost::Host &LinkedHost() {
    // Built on first call and never deleted, so the host outlives every target and is not
    // destroyed at exit.
    static vhost::Host *host = [] {
        auto *h = new vhost::Host();
        EnterLinkedModule(*h);
        return h;
    }();
    return *host;
}

void Broken(const char *rule) {
    std::fprintf(stderr, "fuzz: broken rule: %s\n", rule);
    // abort rather than exit, so the fuzzer records the input as a crash.
    std::abort();
}

}  // namespace vfuzz
