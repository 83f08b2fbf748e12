// The emulated devices the program runs use: devices of the shared model.
#pragma once

#include <vector>

#include "check_model.hpp"

namespace catalogue_model {

// tarna (wave 64, no 8-bit floats, no f64), tarnc (wave 64, fnuz), tarnd
// (wave 64, OCP), lumea (wave 32, none), pyraa (wave 32, OCP).
const std::vector<check_model::Device>& devices();

}  // namespace catalogue_model
