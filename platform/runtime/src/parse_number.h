// Strict parsing of the environment's numeric values.
#pragma once

#include <string>

namespace zel_runtime {

// A whole non-negative decimal number within int range: digits only, no
// sign, no spaces.
bool parseNonNegativeInt(const std::string& text, int* value);

}  // namespace zel_runtime
