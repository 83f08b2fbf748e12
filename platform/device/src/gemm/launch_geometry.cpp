/*
 * Derives the reach of a GEMM launch from its descriptor and grid, and decides whether the launch
 * may run. gemmEntry calls checkLaunch first, then coveredRegion, which scales one block's tile by
 * the grid.
 */
#include "launch_geometry.hpp"

#include <algorithm>

#include <zel/emulation.h>

#include "arch_table.hpp"

namespace zel_device::detail {

GemmTile gemmTile(const GemmDescriptor& d) {
    if (d.waveSize == 0) return {0, 0};
    // Multiplying before dividing keeps partial waves: 32 threads, blockM 4, blocksX 1 and
    // waveSize 64 give 2 rows, not 0.
    return {uint64_t(d.tBlockX) * d.blockM * d.blocksX / d.waveSize,
            uint64_t(d.tBlockY) * d.blockN * d.blocksY};
}

GemmRegion coveredRegion(const GemmDescriptor& descriptor, dim3 grid, uint32_t m, uint32_t n) {
    const GemmTile tile = gemmTile(descriptor);
    // Blocks past the edge are clipped: 7 blocks of 16 rows reach 112, so m = 100 gives 100.
    return {std::min<uint64_t>(m, tile.rows * grid.x), std::min<uint64_t>(n, tile.cols * grid.y)};
}

uint64_t cooperativeSharedBytes(const GemmDescriptor& d) {
    if (d.waveSize == 0) return 0;
    return (uint64_t(d.tBlockX / d.waveSize) + d.tBlockY) * d.blockM * d.blocksX * d.blockK *
           elementSize(d.input) * 2;
}

zelError_t checkLaunch(const GemmDescriptor& descriptor, const zelKernelContext& context) {
    const dim3 block = context.blockDim;
    if (block.x != descriptor.tBlockX || block.y != descriptor.tBlockY || block.z != 1) {
        return zelErrorInvalidConfiguration;
    }
    // Each instance is device code for one target and wave size only.
    const zel_emulation::DeviceProfile device = zel_emulation::device();
    // An architecture name matching no target has id 0.
    if (targetIdOf(device.archName) != descriptor.archId ||
        uint32_t(device.warpSize) != descriptor.waveSize) {
        return zelErrorInvalidDeviceFunction;
    }
    if (descriptor.variant == GemmVariant::Cooperative &&
        context.sharedMemBytes < cooperativeSharedBytes(descriptor)) {
        return zelErrorInvalidConfiguration;
    }
    return zelSuccess;
}

}  // namespace zel_device::detail
