/*
 * Turns measured throughput into a whole percentage of the device peak, with guards for values an
 * int32_t cannot hold.
 */
#include "performance.hpp"

#include <cmath>
#include <limits>

namespace velmosa {
namespace detail {

int32_t efficiencyPercent(double measuredTFlopsPerSec, double peakGFlopsPerSec) {
    if (peakGFlopsPerSec == 0.0) {
        return 0;
    }
    // 100000 combines TFlop to GFlop (1000) with percent (100): 1 TFlop/s against 4000 GFlop/s
    // gives 25.
    const double percent = std::round(measuredTFlopsPerSec / peakGFlopsPerSec * 100000.0);
    if (!std::isfinite(percent)) {
        return 0;
    }
    // Clamps before the cast, which is undefined out of range.
    if (percent >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    if (percent <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(percent);
}

}  // namespace detail
}  // namespace velmosa
