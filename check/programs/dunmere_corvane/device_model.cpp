#include "device_model.hpp"

#include <stdexcept>

namespace catalogue_model {

const std::vector<Device>& devices() {
    static const std::vector<Device> table = [] {
        std::vector<Device> chosen;
        for (const char* name : {"tarna", "tarnc", "tarnd", "lumea", "pyraa"}) {
            const check_model::Target& target = check_model::target(name);
            chosen.push_back({target.name, target.waveSize, target.fp8});
        }
        return chosen;
    }();
    return table;
}

const Device& device(const std::string& profile) {
    for (const Device& d : devices()) {
        if (d.profile == profile) return d;
    }
    throw std::invalid_argument("no device " + profile);
}

}  // namespace catalogue_model
