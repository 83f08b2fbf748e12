/*
 * Links operation names to their enum values and turns a fault spec into plan entries. One table
 * serves both uses: operationNamed finds every listed name, while parse admits only those marked
 * injectable.
 */
#include <vector>

#include <fault_list/fault_list.hpp>

#include "library_state.hpp"

namespace vantor_impl {

namespace {

struct OperationName {
    const char* name;
    Operation op;
    bool injectable;
};

constexpr OperationName kNames[] = {
    {"vantor_create_handle", Operation::CreateHandle, true},
    {"vantor_destroy_handle", Operation::DestroyHandle, false},
    {"vantor_gemm_ex", Operation::GemmEx, true},
};

}  // namespace

bool operationNamed(const std::string& name, Operation* op) {
    for (const auto& entry : kNames) {
        if (name == entry.name) {
            *op = entry.op;
            return true;
        }
    }
    return false;
}

bool FaultPlan::parse(const std::string& spec, std::string* error) {
    // vantor_destroy_handle is counted but cannot be made to fail.
    const auto injectable = [](const std::string& name) {
        for (const auto& entry : kNames) {
            if (name == entry.name) return entry.injectable;
        }
        return false;
    };
    std::vector<fault_list::Entry> entries;
    // Returning before assign leaves the plan as it was when the spec is malformed.
    if (!fault_list::parse(spec, injectable, &entries, error)) return false;
    assign(entries, [](const std::string& name) {
        // The lookup result can be ignored, because the injectable filter accepts only names found
        // in kNames.
        Operation op{};
        operationNamed(name, &op);
        return op;
    });
    return true;
}

}  // namespace vantor_impl
