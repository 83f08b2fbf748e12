// Fault plans of the emulated libraries: a comma-separated list of
// operation[@n], where the n-th call of the operation is to fail.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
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

// The failing calls of every operation of `Op` (an enumeration ending in
// Count) and the calls counted so far.
template <typename Op>
class Plan {
public:
    // Replaces the plan with `entries` and restarts the counts; `opOf`
    // gives the operation of an entry's name.
    template <typename OpOf>
    void assign(const std::vector<Entry>& entries, OpOf opOf) {
        mFailing = {};
        mCalls = {};
        for (const Entry& entry : entries) mFailing[size_t(opOf(entry.operation))].insert(entry.call);
    }

    // Counts one call of the operation; true when this call is to fail.
    bool countCall(Op op) {
        const size_t i = size_t(op);
        ++mCalls[i];
        return mFailing[i].count(mCalls[i]) != 0;
    }
    uint64_t calls(Op op) const { return mCalls[size_t(op)]; }

private:
    static constexpr size_t kOps = size_t(Op::Count);
    std::array<std::set<uint64_t>, kOps> mFailing{};
    std::array<uint64_t, kOps> mCalls{};
};

}  // namespace fault_list
