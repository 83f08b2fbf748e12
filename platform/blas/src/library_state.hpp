// The library's process-wide state: live handles, call counts and the
// fault plan, behind one lock.
#pragma once

#include <cstdint>
#include <mutex>
#include <set>
#include <string>

#include <fault_list/fault_list.hpp>

namespace vantor_impl {

enum class Operation { CreateHandle, DestroyHandle, GemmEx, Count };

// The operation of a function name; false for an unknown one.
bool operationNamed(const std::string& name, Operation* op);

class FaultPlan : public fault_list::Plan<Operation> {
public:
    // Parses "operation[@n],..." (empty: no faults) of the injectable
    // operations; false with `error` set for a malformed spec.
    bool parse(const std::string& spec, std::string* error);
};

struct LibraryState {
    std::mutex mutex;
    FaultPlan faults;
    std::set<uintptr_t> handles;  // live handle values
    uintptr_t nextHandle = 1;     // values are never reused
};

// The state, configured from VANTOR_FAIL when the library loads (exits with
// status 1 on a malformed value).
LibraryState& state();

// Counts a call of `op` under the lock; true when it is an injected fault.
bool countCall(Operation op);

// VANTOR_FAIL parsed into a plan; on a malformed value writes the message
// and exits with status 1.
FaultPlan faultsFromEnvironmentOrExit();

}  // namespace vantor_impl
