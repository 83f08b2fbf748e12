/*
 * Supplies the two sources of event time: the parsed durations of the fixed timeline and the
 * host's steady clock.
 */
#include "event_clock.h"

#include <chrono>

#include "parse_number.h"

namespace zel_runtime {

bool parseFixedClock(const std::string& text, zel_emulation::FixedClock* clock,
                     std::string* error) {
    const size_t comma = text.find(',');
    int kernel = 0, library = 0;
    if (comma == std::string::npos || !parseNonNegativeInt(text.substr(0, comma), &kernel) ||
        !parseNonNegativeInt(text.substr(comma + 1), &library)) {
        if (error) *error = "expected kernel_ns,library_ns as non-negative decimal integers";
        return false;
    }
    // Written only once both numbers parsed; "1000,200" gives kernelNs 1000 and libraryNs 200.
    clock->enabled = true;
    clock->kernelNs = uint64_t(kernel);
    clock->libraryNs = uint64_t(library);
    return true;
}

int64_t hostClockNs() {
    // The steady clock's epoch is arbitrary, so only differences between readings mean anything.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace zel_runtime
