// Reading the launch arguments and walking the blocks of a launch.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <zel/emulation.h>
#include <zel/zel_runtime.h>

namespace zel_device::detail {

// Argument `index` of the launch, as type A (the kernel's parameter type).
template <typename A>
A argument(const zelKernelContext& context, unsigned index) {
    A value;
    std::memcpy(&value, context.args[index], sizeof value);
    return value;
}

// Element t of a layer is handled by thread t = blockIdx.x * blockDim.x +
// threadIdx.x; only t < elements does anything. Thread y/z indices and grid
// rows (blockIdx.y) repeat the same work and are not run again. Calls
// write(layer, begin, end) over contiguous index ranges that together cover
// exactly the elements the grid reaches, for layers [0, layers), spread
// over the host's cores.
template <typename Write>
void forEachCovered(const zelKernelContext& context, uint64_t elements, uint64_t layers,
                    const Write& write) {
    const uint64_t perBlock = context.blockDim.x;
    const uint64_t covered = std::min<uint64_t>(elements, uint64_t(context.gridDim.x) * perBlock);
    if (covered == 0 || layers == 0) return;
    const uint64_t blocks = (covered + perBlock - 1) / perBlock;
    // Elements one task handles at least: fewer would cost more in waking
    // a worker than the writes themselves.
    constexpr uint64_t kMinElementsPerTask = uint64_t(1) << 15;
    const uint64_t grain = std::max<uint64_t>(1, kMinElementsPerTask / perBlock);
    zel_emulation::parallelFor(blocks * layers, [&](uint64_t first, uint64_t last) {
        // Blocks [first, last) in layer-major order; one range per layer.
        while (first < last) {
            const uint64_t layer = first / blocks;
            const uint64_t layerEnd = std::min(last, (layer + 1) * blocks);
            const uint64_t begin = (first - layer * blocks) * perBlock;
            const uint64_t end = std::min(covered, (layerEnd - layer * blocks) * perBlock);
            write(layer, begin, end);
            first = layerEnd;
        }
    }, grain);
}

// Elements from the start of the matrix up to the last one a launch writes.
inline uint64_t coveredExtent(const zelKernelContext& context, uint64_t elements, uint64_t layers) {
    const uint64_t covered =
        std::min<uint64_t>(elements, uint64_t(context.gridDim.x) * context.blockDim.x);
    return covered == 0 || layers == 0 ? 0 : (layers - 1) * elements + covered;
}

}  // namespace zel_device::detail
