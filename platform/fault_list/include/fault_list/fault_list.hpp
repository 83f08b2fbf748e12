// Fault plans of the emulated libraries: a comma-separated list of
// operation[@n], where the n-th call of the operation is to fail.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fault_list {

struct Entry {
    std::string operation;
    uint64_t call;  // 1-based
};

// Parses a plan; an empty spec holds no faults. Every operation must be
// one that `isOperation` accepts; n is a decimal number (digits only) from
// 1 to 2^64 - 1 and defaults to 1. On a malformed spec returns false and
// sets `error` to the reason, leaving `entries` unchanged.
bool parse(const std::string& spec, const std::function<bool(const std::string&)>& isOperation,
           std::vector<Entry>* entries, std::string* error);

}  // namespace fault_list
