// The built-instance rules of the cooperative device kernel: which
// (kernel, thread block, device) keys have an instance, and whether a case
// of such a key also passes the size and shared-memory checks.
#pragma once

#include "catalogue_model.hpp"
#include "device_model.hpp"

namespace catalogue_model {

struct Case {
    unsigned tBlockX, tBlockY;
    unsigned m, n, k;
};

bool instanceBuilt(const KernelEntry& entry, unsigned tBlockX, unsigned tBlockY,
                   const Device& device);

// The case runs: its instance exists, the grid fits the problem and the
// staged tiles fit the 64 KiB of shared memory of the emulated devices.
bool caseRuns(const KernelEntry& entry, const Case& c, const Device& device);

}  // namespace catalogue_model
