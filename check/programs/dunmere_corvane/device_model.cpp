#include "device_model.hpp"

#include <stdexcept>

namespace catalogue_model {

const std::vector<Device>& devices() {
    static const std::vector<Device> table = {
        {"tarna", 64, Fp8Kind::None}, {"tarnc", 64, Fp8Kind::Fnuz}, {"tarnd", 64, Fp8Kind::Ocp},
        {"lumea", 32, Fp8Kind::None}, {"pyraa", 32, Fp8Kind::Ocp},
    };
    return table;
}

const Device& device(const std::string& profile) {
    for (const Device& d : devices()) {
        if (d.profile == profile) return d;
    }
    throw std::invalid_argument("no device " + profile);
}

}  // namespace catalogue_model
