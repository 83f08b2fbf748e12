/*
 * Accumulates in a long long and stops as soon as INT_MAX is passed, so even very long input
 * cannot overflow.
 */
#include "parse_number.h"

#include <climits>

namespace zel_runtime {

bool parseNonNegativeInt(const std::string& text, int* value) {
    if (text.empty()) return false;
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        if (v > INT_MAX) return false;
    }
    *value = int(v);
    return true;
}

}  // namespace zel_runtime
