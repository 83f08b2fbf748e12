#include "memory_table.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

namespace zel_runtime {

namespace {

size_t pageSize() {
    static const size_t size = size_t(sysconf(_SC_PAGESIZE));
    return size;
}

}  // namespace

zelError_t MemoryTable::allocate(size_t bytes, size_t capacity, void** out) {
    if (bytes > capacity || mLiveBytes > capacity - bytes) return zelErrorOutOfMemory;
    const size_t page = pageSize();
    const size_t mapped = bytes == 0 ? page : (bytes + page - 1) / page * page;
    // Anonymous mappings are lazily zero-filled, so large buffers that are
    // only partly touched cost nothing; NORESERVE keeps the host's
    // overcommit accounting out of the device's capacity.
    void* p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return zelErrorOutOfMemory;
    mBlocks[reinterpret_cast<uintptr_t>(p)] = Block{bytes, mapped, mNextOrder++};
    mLiveBytes += bytes;
    *out = p;
    return zelSuccess;
}

zelError_t MemoryTable::release(void* pointer) {
    const auto it = mBlocks.find(reinterpret_cast<uintptr_t>(pointer));
    if (it == mBlocks.end()) return zelErrorInvalidDevicePointer;
    munmap(pointer, it->second.mappedBytes);
    mLiveBytes -= it->second.bytes;
    mBlocks.erase(it);
    return zelSuccess;
}

bool MemoryTable::containsRange(const void* pointer, size_t bytes) const {
    const auto address = reinterpret_cast<uintptr_t>(pointer);
    auto it = mBlocks.upper_bound(address);
    if (it == mBlocks.begin()) return false;
    --it;
    const size_t offset = address - it->first;
    return offset <= it->second.bytes && bytes <= it->second.bytes - offset;
}

std::vector<zel_emulation::Allocation> MemoryTable::list() const {
    std::vector<std::pair<uint64_t, zel_emulation::Allocation>> ordered;
    ordered.reserve(mBlocks.size());
    for (const auto& [address, block] : mBlocks) {
        ordered.push_back({block.order, {reinterpret_cast<const void*>(address), block.bytes}});
    }
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<zel_emulation::Allocation> result;
    result.reserve(ordered.size());
    for (const auto& entry : ordered) result.push_back(entry.second);
    return result;
}

}  // namespace zel_runtime
