// Fault injection plan: which call of which runtime operation fails.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>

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

class FaultPlan {
public:
    // Parses "operation[@n],..." (empty: no faults). On a malformed spec
    // returns false and sets `error` to the reason, leaving the plan unchanged.
    bool parse(const std::string& spec, std::string* error);

    // Counts one call of the operation; true when this call is to fail.
    bool countCall(Operation op);

private:
    static constexpr size_t kOps = size_t(Operation::Count);
    std::array<std::set<uint64_t>, kOps> mFailingCalls{};
    std::array<uint64_t, kOps> mCalls{};
};

}  // namespace zel_runtime
