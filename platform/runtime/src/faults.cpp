#include "faults.h"

#include <utility>
#include <vector>

#include "parse_number.h"

namespace zel_runtime {

namespace {

struct OperationName {
    const char* name;
    Operation op;
};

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
        default: return zelErrorInvalidValue;
    }
}

bool FaultPlan::parse(const std::string& spec, std::string* error) {
    std::vector<std::pair<Operation, uint64_t>> entries;
    size_t start = 0;
    while (!spec.empty() && start <= spec.size()) {
        size_t end = spec.find(',', start);
        if (end == std::string::npos) end = spec.size();
        const std::string entry = spec.substr(start, end - start);
        const size_t at = entry.find('@');
        const std::string name = entry.substr(0, at);
        Operation op;
        if (entry.empty()) {
            *error = "empty entry";
            return false;
        }
        if (!lookUp(name, &op)) {
            *error = "unknown operation '" + name + "'";
            return false;
        }
        int n = 1;
        if (at != std::string::npos &&
            (!parseNonNegativeInt(entry.substr(at + 1), &n) || n < 1)) {
            *error = "bad call number in '" + entry + "', expected operation[@n] with n >= 1";
            return false;
        }
        entries.emplace_back(op, uint64_t(n));
        start = end + 1;
    }
    mFailingCalls = {};
    mCalls = {};
    for (const auto& [op, n] : entries) mFailingCalls[size_t(op)].insert(n);
    return true;
}

bool FaultPlan::countCall(Operation op) {
    const size_t i = size_t(op);
    ++mCalls[i];
    return !mFailingCalls[i].empty() && mFailingCalls[i].count(mCalls[i]) != 0;
}

}  // namespace zel_runtime
