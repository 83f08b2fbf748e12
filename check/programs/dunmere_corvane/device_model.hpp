// The emulated devices the program runs use, described by the catalogue
// model's target table.
#pragma once

#include <string>
#include <vector>

#include "check_model.hpp"

namespace catalogue_model {

using check_model::Fp8Kind;

struct Device {
    std::string profile;  // KORZEL_DEVICE value
    unsigned waveSize;
    Fp8Kind fp8;  // the 8-bit float kind the target supports
};

// tarna (wave 64, no 8-bit floats, no f64), tarnc (wave 64, fnuz), tarnd
// (wave 64, OCP), lumea (wave 32, none), pyraa (wave 32, OCP).
const std::vector<Device>& devices();
const Device& device(const std::string& profile);

}  // namespace catalogue_model
