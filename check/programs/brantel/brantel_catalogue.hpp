// brantel's catalogue as its suite table gives it.
#pragma once

#include "catalogue.hpp"

namespace brantel {

// The 24 suites in registration order.
const check_model::Catalogue& catalogue();

}  // namespace brantel
