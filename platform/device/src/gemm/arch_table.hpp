// The targets that GEMM kernel instances are built for, and how the
// emulated device's architecture name maps to one of them.
#pragma once

#include <cstdint>
#include <string>

namespace zel_device::detail {

// The target id of an architecture name: the first target, in table order,
// whose name the architecture name contains; 0 when none does.
uint32_t targetIdOf(const std::string& archName);

}  // namespace zel_device::detail
