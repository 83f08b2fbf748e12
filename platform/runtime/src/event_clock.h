// The clock that stamps recorded events: the host's monotonic clock, or a
// fixed timeline on which only launches and library calls take time.
#pragma once

#include <cstdint>
#include <string>

#include "zel/emulation.h"

namespace zel_runtime {

// Parses "kernel_ns,library_ns" (two non-negative decimal integers). On a
// malformed value returns false and sets `error` to the reason.
bool parseFixedClock(const std::string& text, zel_emulation::FixedClock* clock,
                     std::string* error);

// The host's monotonic clock, in nanoseconds.
int64_t hostClockNs();

}  // namespace zel_runtime
