/*
 * Host entries that do the work of the test kernels when a launch reaches them. Those with
 * arguments read them from context->args, whose elements point at the values. The counting entry
 * also stores its context and arguments in one process-wide record, filled before its parallel
 * loop starts.
 */
#include "test_kernels.h"

namespace rt_test {

SeenLaunch& seen() {
    static SeenLaunch s;
    return s;
}

zelError_t countBlocksEntry(const zelKernelContext* context) {
    auto& s = seen();
    ++s.runs;
    s.context = *context;
    s.hits = *static_cast<uint32_t**>(context->args[0]);
    s.step = *static_cast<uint32_t*>(context->args[1]);
    // Widened before multiplying, so large grids do not overflow 32 bits.
    const uint64_t blocks =
        uint64_t(context->gridDim.x) * context->gridDim.y * context->gridDim.z;
    uint32_t* hits = s.hits;
    const uint32_t step = s.step;
    zel_emulation::parallelFor(blocks, [&](uint64_t begin, uint64_t end) {
        for (uint64_t b = begin; b < end; ++b) __atomic_fetch_add(&hits[b], step, __ATOMIC_RELAXED);
    });
    return zelSuccess;
}

zelError_t failingEntry(const zelKernelContext*) { return zelErrorUnknown; }

zelError_t touchByteEntry(const zelKernelContext* context) {
    auto* const base = *static_cast<unsigned char**>(context->args[0]);
    const uint64_t offset = *static_cast<uint64_t*>(context->args[1]);
    // Volatile keeps the compiler from dropping the read below, whose result is unused.
    volatile unsigned char* const byte = base + offset;
    if (*static_cast<uint32_t*>(context->args[2]) != 0) {
        *byte = 0x11;
    } else {
        (void)*byte;
    }
    return zelSuccess;
}

}  // namespace rt_test
