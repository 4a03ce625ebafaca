// The allocation probe: a copy of the module built for the allocation sweep (vanticAPI_probed) counts
// every allocation its own code makes and can make the n-th of them fail. Its control functions are
// looked up in that library by name; the shipped module has none of this.
#pragma once

#include <cstdint>

extern "C" {
// From this call on, counts the module's allocations; the failAt-th (1, 2, ...) fails, as does none
// when failAt is 0. Counting goes on until the next arm or disarm.
typedef void vanticProbeArm_t(int64_t failAt);
// Stops counting; every allocation succeeds.
typedef void vanticProbeDisarm_t(void);
// How many allocations were counted since the last arm.
typedef int64_t vanticProbeCount_t(void);
// Whether the allocation to fail was reached since the last arm.
typedef int32_t vanticProbeFired_t(void);
}
