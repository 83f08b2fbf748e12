// Device memory: anonymous mappings tracked by base address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "zel/emulation.h"

namespace zel_runtime {

class MemoryTable {
public:
    // Maps `bytes` (zero allowed: a distinct one-page mapping) if the device
    // capacity `capacity` still holds them.
    zelError_t allocate(size_t bytes, size_t capacity, void** out);
    zelError_t release(void* pointer);

    // True when [pointer, pointer + bytes) lies inside one live allocation.
    bool containsRange(const void* pointer, size_t bytes) const;

    std::vector<zel_emulation::Allocation> list() const;
    size_t liveBytes() const { return mLiveBytes; }

private:
    struct Block {
        size_t bytes;
        size_t mappedBytes;
        uint64_t order;
    };
    std::map<uintptr_t, Block> mBlocks;
    uint64_t mNextOrder = 0;
    size_t mLiveBytes = 0;
};

}  // namespace zel_runtime
