/*
 * Gives tests access to the fault plan, call counts and handles in the library's shared state,
 * which is read and replaced under its mutex. New plans are built before the lock is taken, so a
 * malformed spec never disturbs the one in force.
 */
#include "vantor/emulation.h"

#include "library_state.hpp"

namespace vantor_emulation {

using vantor_impl::state;

bool setFaults(const std::string& spec, std::string* error) {
    vantor_impl::FaultPlan plan;
    std::string reason;
    if (!plan.parse(spec, &reason)) {
        if (error) *error = "vantor: invalid fault spec '" + spec + "' (" + reason + ")";
        return false;
    }
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The call counts live in the plan, so replacing it restarts them too.
    s.faults = plan;
    return true;
}

uint64_t callCount(const std::string& operation) {
    vantor_impl::Operation op;
    if (!vantor_impl::operationNamed(operation, &op)) return 0;
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.faults.calls(op);
}

void configureFromEnvironment() {
    auto plan = vantor_impl::faultsFromEnvironmentOrExit();
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.faults = plan;
}

size_t liveHandles() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.handles.size();
}

}  // namespace vantor_emulation
