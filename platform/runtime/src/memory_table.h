// Device memory: anonymous mappings tracked by the pointers handed out.
//
// Each allocation ends close to an inaccessible guard page: its pointer is
// aligned to kDeviceAlignment and lies as far into the mapping as that
// allows, so that at most kDeviceAlignment - 1 bytes (its slack) separate
// its end from the guard. The slack holds a pattern. An access reaching the
// guard, or a change of the pattern, is a device-memory overrun.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "zel/emulation.h"

namespace zel_runtime {

// The alignment of every device pointer, as a GPU's allocator gives.
constexpr size_t kDeviceAlignment = 256;

class MemoryTable {
public:
    // Maps `bytes` (zero allowed: a distinct pointer at the guard page) if
    // the device capacity `capacity` still holds them.
    zelError_t allocate(size_t bytes, size_t capacity, void** out);
    zelError_t release(void* pointer);

    // True when [pointer, pointer + bytes) lies inside one live allocation.
    bool containsRange(const void* pointer, size_t bytes) const;

    // An access past the end of a live allocation since the last call (a
    // guard page reached first, then the slack patterns in allocation
    // order), described for a message; "" if none. Restores the patterns.
    std::string findOverrun();

    std::vector<zel_emulation::Allocation> list() const;
    size_t liveBytes() const { return mLiveBytes; }

private:
    struct Block {
        size_t bytes;
        void* mapping;
        size_t mappedBytes;
        uint64_t order;
    };
    std::string describeGuardHit(uintptr_t address, bool write) const;
    std::map<uintptr_t, Block> mBlocks;
    uint64_t mNextOrder = 0;
    size_t mLiveBytes = 0;
};

}  // namespace zel_runtime
