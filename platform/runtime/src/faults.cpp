/*
 * Maps the operation names of a fault spec to Operation values and decides which status an
 * injected fault returns. FaultPlan::parse checks the spec against the name table first and fills
 * the plan only on success. Runtime entry points then ask the plan and return injectedStatus when
 * a fault is due.
 */
#include "faults.h"

#include <vector>

#include <fault_list/fault_list.hpp>

namespace zel_runtime {

namespace {

struct OperationName {
    const char* name;
    Operation op;
};

// Both spellings of the properties query map to one Operation, because the header's macro sends
// them to the same entry point.
constexpr OperationName kNames[] = {
    {"zelGetDevice", Operation::GetDevice},
    {"zelGetDeviceProperties", Operation::GetDeviceProperties},
    {"zelGetDevicePropertiesR0600", Operation::GetDeviceProperties},
    {"zelMalloc", Operation::Malloc},
    {"zelFree", Operation::Free},
    {"zelEventCreate", Operation::EventCreate},
    {"zelEventDestroy", Operation::EventDestroy},
    {"zelEventRecord", Operation::EventRecord},
    {"zelEventSynchronize", Operation::EventSynchronize},
    {"zelEventElapsedTime", Operation::EventElapsedTime},
    {"zelLaunchKernel", Operation::LaunchKernel},
    {"zelExtLaunchKernel", Operation::ExtLaunchKernel},
    {"zelGetLastError", Operation::GetLastError},
    {"__zelPushCallConfiguration", Operation::PushCallConfiguration},
    {"__zelPopCallConfiguration", Operation::PopCallConfiguration},
};

bool lookUp(const std::string& name, Operation* op) {
    for (const auto& entry : kNames) {
        if (name == entry.name) {
            *op = entry.op;
            return true;
        }
    }
    return false;
}

}  // namespace

zelError_t injectedStatus(Operation op) {
    switch (op) {
        case Operation::Malloc: return zelErrorOutOfMemory;
        case Operation::LaunchKernel:
        case Operation::ExtLaunchKernel: return zelErrorLaunchFailure;
        // Operations without a case of their own, including newly added ones, report an invalid
        // argument.
        default: return zelErrorInvalidValue;
    }
}

bool FaultPlan::parse(const std::string& spec, std::string* error) {
    std::vector<fault_list::Entry> entries;
    Operation op;
    if (!fault_list::parse(spec, [&op](const std::string& name) { return lookUp(name, &op); },
                           &entries, error)) {
        return false;
    }
    // The names were already checked with lookUp during parsing, so its result is ignored here and
    // op holds the matching value.
    assign(entries, [&op](const std::string& name) {
        lookUp(name, &op);
        return op;
    });
    return true;
}

}  // namespace zel_runtime
