// The built-instance rules of the cooperative device kernel: which
// (kernel, thread block, device) keys have an instance, and whether a case
// of such a key also passes the size and shared-memory checks.
#pragma once

#include <string>
#include <vector>

#include "catalogue.hpp"

namespace check_model {

bool instanceBuilt(const Entry& entry, unsigned tBlockX, unsigned tBlockY, const Device& device);

// The grid fits the problem and the staged tiles fit the 64 KiB of shared
// memory of the emulated devices.
bool cooperativeCaseFits(const Entry& entry, const Case& c, uint32_t waveSize);

// The case runs: its instance exists and it fits.
bool caseRuns(const Entry& entry, const Case& c, const Device& device);

// The first twelve columns of a cooperative kernel's row: configuration,
// shared-memory layout, blocks per wave, thread block, block and size.
std::vector<std::string> cooperativeColumns(const Entry& entry, const Case& c);

}  // namespace check_model
