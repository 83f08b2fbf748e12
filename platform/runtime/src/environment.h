// Builds the emulated device and fault plan from KORZEL_* variables.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "faults.h"
#include "zel/emulation.h"

namespace zel_runtime {

struct Configuration {
    zel_emulation::DeviceProfile device;
    FaultPlan faults;
    zel_emulation::FixedClock clock;  // disabled: events use the host's clock
};

// Looks a variable up; empty optional when it is unset.
using VariableSource = std::function<std::optional<std::string>(const char* name)>;

// Reads every KORZEL_* variable from `source`. On a malformed value returns
// false and sets `error` to a message naming the variable and its value.
bool readConfiguration(const VariableSource& source, Configuration* out, std::string* error);

// The process environment as a variable source.
VariableSource processEnvironment();

}  // namespace zel_runtime
