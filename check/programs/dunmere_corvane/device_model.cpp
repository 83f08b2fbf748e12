/*
 * Looks up five devices by name once; their order is fixed because tests pair run i with device i
 * and expect lumea at index 3.
 */
#include "device_model.hpp"

namespace catalogue_model {

const std::vector<check_model::Device>& devices() {
    static const std::vector<check_model::Device> table = [] {
        std::vector<check_model::Device> chosen;
        for (const char* name : {"tarna", "tarnc", "tarnd", "lumea", "pyraa"}) {
            chosen.push_back(check_model::device(name));
        }
        return chosen;
    }();
    return table;
}

}  // namespace catalogue_model
