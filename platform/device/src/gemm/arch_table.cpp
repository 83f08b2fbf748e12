#include "arch_table.hpp"

namespace zel_device::detail {

namespace {

struct Target {
    const char* name;
    uint32_t id;
};

// In the product's supported-target order.
constexpr Target kTargets[] = {
    {"tarna", 0x0100u}, {"tarnb", 0x0101u}, {"tarnc", 0x0102u}, {"tarnd", 0x0103u},
    {"lumea", 0x0200u}, {"lumeb", 0x0201u}, {"lumec", 0x0202u}, {"lumed", 0x0203u},
    {"lumee", 0x0204u}, {"lumef", 0x0205u}, {"lumeg", 0x0206u}, {"lumeh", 0x0207u},
    {"lumei", 0x0208u}, {"lumej", 0x0209u}, {"pyraa", 0x0300u}, {"pyrab", 0x0301u},
    {"pyrac", 0x0302u},
};

}  // namespace

uint32_t targetIdOf(const std::string& archName) {
    for (const Target& target : kTargets) {
        if (archName.find(target.name) != std::string::npos) return target.id;
    }
    return 0;
}

}  // namespace zel_device::detail
