/*
 * Builds the device table once, on first use, and hands out one fixed order that index-based
 * callers depend on.
 */
#include "device_model.hpp"

namespace catalogue_model {

const std::vector<Device>& devices() {
    static const std::vector<Device> table = [] {
        std::vector<Device> chosen;
        for (const char* name : {"tarna", "tarnc", "tarnd", "lumea", "pyraa"}) {
            chosen.push_back(target(name));
        }
        return chosen;
    }();
    return table;
}

}  // namespace catalogue_model
