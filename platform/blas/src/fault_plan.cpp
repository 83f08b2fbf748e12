#include <cstdint>
#include <utility>
#include <vector>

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

// A call number: decimal digits only, at least 1.
bool parseCallNumber(const std::string& text, uint64_t* value) {
    if (text.empty() || text.size() > 18) return false;
    uint64_t n = 0;
    for (const char ch : text) {
        if (ch < '0' || ch > '9') return false;
        n = n * 10 + uint64_t(ch - '0');
    }
    *value = n;
    return n >= 1;
}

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
    std::vector<std::pair<Operation, uint64_t>> entries;
    size_t start = 0;
    while (!spec.empty() && start <= spec.size()) {
        size_t end = spec.find(',', start);
        if (end == std::string::npos) end = spec.size();
        const std::string entry = spec.substr(start, end - start);
        const size_t at = entry.find('@');
        const std::string name = entry.substr(0, at);
        if (entry.empty()) {
            *error = "empty entry";
            return false;
        }
        Operation op;
        if (!operationNamed(name, &op) || op == Operation::DestroyHandle) {
            *error = "unknown operation '" + name +
                     "', expected vantor_create_handle or vantor_gemm_ex";
            return false;
        }
        uint64_t n = 1;
        if (at != std::string::npos && !parseCallNumber(entry.substr(at + 1), &n)) {
            *error = "bad call number in '" + entry + "', expected operation[@n] with n >= 1";
            return false;
        }
        entries.emplace_back(op, n);
        start = end + 1;
    }
    mFailing = {};
    mCalls = {};
    for (const auto& [op, n] : entries) mFailing[size_t(op)].insert(n);
    return true;
}

bool FaultPlan::countCall(Operation op) {
    const size_t i = size_t(op);
    ++mCalls[i];
    return mFailing[i].count(mCalls[i]) != 0;
}

}  // namespace vantor_impl
