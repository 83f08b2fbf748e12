/*
 * Backs each device allocation with a mapping of its own and tracks it in a map keyed by the
 * pointer handed out, which serves release, range checks and overrun reports alike. allocate sets
 * the data against a watched guard page and fills the gap with a pattern; findOverrun later
 * inspects both. The table takes no lock, and the memory API calls it with the runtime's mutex
 * held.
 */
#include "memory_table.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "guard_pages.h"

namespace zel_runtime {

namespace {

// Exact multiples, zero included, stay as they are: with a unit of 256, 1000 becomes 1024 and 1024
// stays 1024.
size_t roundUp(size_t value, size_t unit) { return (value + unit - 1) / unit * unit; }

// The slack pattern: byte o of each kDeviceAlignment window. Varied, so
// that a stray element seldom matches it by chance.
const std::array<unsigned char, kDeviceAlignment>& slackPattern() {
    static const auto pattern = [] {
        std::array<unsigned char, kDeviceAlignment> bytes{};
        // The multiplier is odd, so the 256 positions give 256 different byte values.
        for (size_t o = 0; o < bytes.size(); ++o) bytes[o] = (unsigned char)(0xA5 ^ (o * 0x3B));
        return bytes;
    }();
    return pattern;
}

// The longest text, with 16 hex digits and a 20-digit size, is about 70 characters and fits the
// buffer.
std::string describeBlock(uintptr_t start, size_t bytes) {
    char text[96];
    std::snprintf(text, sizeof text, "the device allocation 0x%" PRIxPTR " of %zu bytes", start,
                  bytes);
    return text;
}

}  // namespace

zelError_t MemoryTable::allocate(size_t bytes, size_t capacity, void** out) {
    // Testing bytes against capacity first keeps the subtraction from wrapping around.
    if (bytes > capacity || mLiveBytes > capacity - bytes) return zelErrorOutOfMemory;
    const size_t page = guard_pages::pageSize();
    const size_t dataBytes = roundUp(bytes, page);
    const size_t spanned = roundUp(bytes, kDeviceAlignment);
    // Anonymous mappings are lazily zero-filled, so large buffers that are
    // only partly touched cost nothing; NORESERVE keeps the host's
    // overcommit accounting out of the device's capacity.
    void* mapping = mmap(nullptr, dataBytes + page, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapping == MAP_FAILED) return zelErrorOutOfMemory;
    unsigned char* const guard = static_cast<unsigned char*>(mapping) + dataBytes;
    if (!guard_pages::watch(guard)) {
        munmap(mapping, dataBytes + page);
        return zelErrorOutOfMemory;
    }
    // The guard is page-aligned and spanned is a multiple of kDeviceAlignment, so start is aligned
    // too. For 1000 bytes, start lies 1024 below the guard and leaves 24 bytes of slack.
    unsigned char* const start = guard - spanned;
    const auto& pattern = slackPattern();
    // The pattern is indexed by position in the alignment window, so 1000 bytes copy its entries
    // 232 to 255. A size that is a multiple of 256 has no slack and copies nothing.
    std::copy(pattern.begin() + (bytes % kDeviceAlignment == 0 ? kDeviceAlignment
                                                               : bytes % kDeviceAlignment),
              pattern.end(), start + bytes);
    mBlocks[reinterpret_cast<uintptr_t>(start)] = Block{bytes, mapping, dataBytes + page,
                                                        mNextOrder++};
    mLiveBytes += bytes;
    *out = start;
    return zelSuccess;
}

// Only the exact pointer from allocate matches; an interior or already released one is refused.
zelError_t MemoryTable::release(void* pointer) {
    const auto it = mBlocks.find(reinterpret_cast<uintptr_t>(pointer));
    if (it == mBlocks.end()) return zelErrorInvalidDevicePointer;
    const Block& block = it->second;
    // The guard is the mapping's last page. It is unwatched before the unmapping, so that the
    // handler and takeHit no longer change the protection of an address the host may reuse.
    guard_pages::unwatch(static_cast<unsigned char*>(block.mapping) + block.mappedBytes -
                         guard_pages::pageSize());
    munmap(block.mapping, block.mappedBytes);
    mLiveBytes -= block.bytes;
    mBlocks.erase(it);
    return zelSuccess;
}

bool MemoryTable::containsRange(const void* pointer, size_t bytes) const {
    const auto address = reinterpret_cast<uintptr_t>(pointer);
    // Finds the first block starting above the address; the one before it is the only block that
    // can contain it.
    auto it = mBlocks.upper_bound(address);
    if (it == mBlocks.begin()) return false;
    --it;
    const size_t offset = address - it->first;
    // Comparing with the remaining bytes avoids an overflowing sum: at offset 996 of 1000, 4 bytes
    // pass and 5 do not. An empty range exactly at the end passes.
    return offset <= it->second.bytes && bytes <= it->second.bytes - offset;
}

std::string MemoryTable::describeGuardHit(uintptr_t address, bool write) const {
    const char* access = write ? "write" : "access";
    char where[64];
    std::snprintf(where, sizeof where, "%s at 0x%" PRIxPTR, access, address);
    const size_t page = guard_pages::pageSize();
    for (const auto& [start, block] : mBlocks) {
        const auto guard = reinterpret_cast<uintptr_t>(block.mapping) + block.mappedBytes - page;
        if (address < guard || address - guard >= page) continue;
        // Counted from the requested end, not from the guard: for 1000 bytes, the guard's first
        // byte is 24 past the end.
        return std::string(where) + ", " + std::to_string(address - (start + block.bytes)) +
               " bytes past the end of " + describeBlock(start, block.bytes);
    }
    return std::string(where) + ", past the end of a device allocation since released";
}

std::string MemoryTable::findOverrun() {
    // A guard hit returns at once, so damaged patterns stay as they are for the next call to find.
    const guard_pages::Hit hit = guard_pages::takeHit();
    if (hit.any) return describeGuardHit(hit.address, hit.write);
    const auto& pattern = slackPattern();
    std::vector<std::pair<uint64_t, std::string>> found;
    for (const auto& [start, block] : mBlocks) {
        const size_t tail = block.bytes % kDeviceAlignment;
        if (tail == 0) continue;
        auto* slack = reinterpret_cast<unsigned char*>(start + block.bytes);
        const size_t length = kDeviceAlignment - tail;
        if (std::memcmp(slack, pattern.data() + tail, length) == 0) continue;
        // memcmp has found a difference, so both scans stop inside the slack.
        size_t first = 0;
        while (slack[first] == pattern[tail + first]) ++first;
        size_t last = length - 1;
        while (slack[last] == pattern[tail + last]) --last;
        found.push_back({block.order, "write of bytes " + std::to_string(first) + " to " +
                                          std::to_string(last) + " past the end of " +
                                          describeBlock(start, block.bytes)});
        std::copy(pattern.begin() + tail, pattern.end(), slack);  // reported once
    }
    if (found.empty()) return "";
    // Blocks are visited by address, so the smallest order number is what selects the earliest
    // allocation.
    return std::min_element(found.begin(), found.end())->second;
}

std::vector<zel_emulation::Allocation> MemoryTable::list() const {
    // The map iterates by address; the order numbers are carried along to sort the result by age.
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
