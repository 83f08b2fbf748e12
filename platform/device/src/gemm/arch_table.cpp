#include "arch_table.hpp"

// The programs' target table: the device-code packs hold instances for the
// same target ids the programs dispatch on.
#include "device_targets.hpp"

namespace zel_device::detail {

uint32_t targetIdOf(const std::string& archName) { return velmosa::kTargets.match(archName.c_str()); }

}  // namespace zel_device::detail
