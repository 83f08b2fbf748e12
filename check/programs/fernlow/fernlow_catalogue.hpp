// fernlow's catalogue as the single-block benchmark defines it: the suites
// in registration order with their kernel lists.
#pragma once

#include "catalogue.hpp"

namespace fernlow {

// The 19 suites as registered, before the 8-bit float gate.
const check_model::Catalogue& catalogue();

}  // namespace fernlow
