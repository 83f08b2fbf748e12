// Fault injection plan: which call of which runtime operation fails.
#pragma once

#include <string>

#include <fault_list/fault_list.hpp>

#include "zel/zel_runtime.h"

namespace zel_runtime {

enum class Operation {
    GetDevice,
    GetDeviceProperties,
    Malloc,
    Free,
    EventCreate,
    EventDestroy,
    EventRecord,
    EventSynchronize,
    EventElapsedTime,
    LaunchKernel,
    ExtLaunchKernel,
    GetLastError,
    PushCallConfiguration,
    PopCallConfiguration,
    Count
};

// The status an injected fault of the operation returns.
zelError_t injectedStatus(Operation op);

class FaultPlan : public fault_list::Plan<Operation> {
public:
    // Parses "operation[@n],..." (empty: no faults). On a malformed spec
    // returns false and sets `error` to the reason, leaving the plan unchanged.
    bool parse(const std::string& spec, std::string* error);
};

}  // namespace zel_runtime
