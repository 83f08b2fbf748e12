// Control interface of the emulated system-management library, for the
// project's own tests. The benchmark programs never use it.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "korsmi/korsmi.h"

namespace korsmi_emulation {

// The status returned by a call that KORSMI_FAIL makes fail. Such a call
// changes nothing else.
inline constexpr korsmi_status_t kInjectedFault = KORSMI_STATUS_INTERNAL_EXCEPTION;

// Reconfigures the topology from the given variables as if they were the
// whole environment (KORSMI_SOCKETS, KORSMI_PROCESSORS, KORSMI_PCI,
// KORSMI_CLOCK_HZ, KORSMI_FAIL); call counters restart and the library is
// no longer initialised. Returns false and sets `error` for a malformed
// value, changing nothing.
bool configure(const std::map<std::string, std::string>& variables, std::string* error = nullptr);

// Calls made of a korsmi operation since the last configuration.
int callCount(const std::string& operation);

// From now until the next configuration, korsmi_get_clk_freq reports
// `index` as its current level, whatever its level list (of 4 levels),
// as a faulty library might.
void reportClockLevel(uint32_t index);

// Whether the library is initialised (between korsmi_init and korsmi_shut_down).
bool initialised();

}  // namespace korsmi_emulation
