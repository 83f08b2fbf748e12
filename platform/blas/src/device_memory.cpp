/*
 * Decides whether a byte range fits inside a single live allocation by scanning the list of them.
 */
#include "device_memory.hpp"

#include <cstdint>

#include <zel/emulation.h>

namespace vantor_impl {

bool inDeviceMemory(const void* pointer, size_t bytes) {
    const auto begin = reinterpret_cast<uintptr_t>(pointer);
    for (const zel_emulation::Allocation& allocation : zel_emulation::allocations()) {
        const auto base = reinterpret_cast<uintptr_t>(allocation.pointer);
        // Comparing differences avoids overflow in pointer + bytes: 60 bytes into a 100-byte
        // allocation, 40 bytes fit and 41 do not.
        if (begin >= base && begin - base <= allocation.bytes &&
            bytes <= allocation.bytes - (begin - base)) {
            return true;
        }
    }
    return false;
}

}  // namespace vantor_impl
