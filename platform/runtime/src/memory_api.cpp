// Device memory allocation and the emulation's view of it.
#include <cstring>

#include "profiles.h"
#include "runtime_state.h"
#include "zel/emulation.h"

using zel_runtime::Operation;
using zel_runtime::runtime;

extern "C" {

zelError_t zelMalloc(void** ptr, size_t bytes) {
    auto& rt = runtime();
    std::lock_guard<std::mutex> lock(rt.mutex);
    if (rt.faultHit(Operation::Malloc)) return zel_runtime::injectedStatus(Operation::Malloc);
    // Tested ahead of the call because allocate writes through the pointer on success.
    if (!ptr) return zelErrorInvalidValue;
    return rt.memory.allocate(bytes, zel_runtime::kTotalGlobalMem, ptr);
}

zelError_t zelFree(void* ptr) {
    auto& rt = runtime();
    std::lock_guard<std::mutex> lock(rt.mutex);
    if (rt.faultHit(Operation::Free)) return zel_runtime::injectedStatus(Operation::Free);
    if (!ptr) return zelSuccess;
    // Memory is checked before the release, which unmaps the slack and the guard page that would
    // show an overrun. The block is released even when the check fails, and a bad pointer's status
    // takes precedence over the memory status.
    const zelError_t memoryStatus = rt.checkMemory("at zelFree");
    const zelError_t released = rt.memory.release(ptr);
    return released != zelSuccess ? released : memoryStatus;
}

}  // extern "C"

namespace zel_emulation {

std::vector<Allocation> allocations() {
    auto& rt = runtime();
    std::lock_guard<std::mutex> lock(rt.mutex);
    return rt.memory.list();
}

std::string memoryFault() {
    auto& rt = runtime();
    std::lock_guard<std::mutex> lock(rt.mutex);
    return rt.memoryFault;
}

// Counts the bytes requested: two blocks of 1000 give 2000, however far their mappings were
// rounded up.
size_t liveBytes() {
    auto& rt = runtime();
    std::lock_guard<std::mutex> lock(rt.mutex);
    return rt.memory.liveBytes();
}

bool readDevice(const void* source, void* destination, size_t bytes) {
    auto& rt = runtime();
    std::lock_guard<std::mutex> lock(rt.mutex);
    // The whole range must lie in one live allocation, or nothing is copied. With zero bytes the
    // memcpy is skipped, but the source pointer is still checked.
    if (!rt.memory.containsRange(source, bytes)) return false;
    if (bytes > 0) std::memcpy(destination, source, bytes);
    return true;
}

bool writeDevice(void* destination, const void* source, size_t bytes) {
    auto& rt = runtime();
    std::lock_guard<std::mutex> lock(rt.mutex);
    if (!rt.memory.containsRange(destination, bytes)) return false;
    if (bytes > 0) std::memcpy(destination, source, bytes);
    return true;
}

}  // namespace zel_emulation
