// The record of launch attempts, bounded to the most recent ones.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "zel/emulation.h"

namespace zel_runtime {

class LaunchLog {
public:
    static constexpr size_t kCapacity = 100000;

    void add(zel_emulation::LaunchRecord record) {
        if (mRecords.size() == kCapacity) mRecords.pop_front();
        mRecords.push_back(std::move(record));
    }
    std::vector<zel_emulation::LaunchRecord> list() const {
        return {mRecords.begin(), mRecords.end()};
    }
    void clear() { mRecords.clear(); }

private:
    std::deque<zel_emulation::LaunchRecord> mRecords;
};

}  // namespace zel_runtime
