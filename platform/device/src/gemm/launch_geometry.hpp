// What one GEMM launch covers, and what it needs, from its instance's
// compile-time parameters and its launch configuration.
#pragma once

#include <cstdint>

#include <zel/zel_runtime.h>

#include "zel_device/gemm_entries.h"

namespace zel_device::detail {

// Rows and columns of D that one block computes: TBlockX / WaveSize waves
// of BlockM rows, BlocksX times, and TBlockY x BlocksY tiles of BlockN columns.
struct GemmTile {
    uint64_t rows;
    uint64_t cols;
};
GemmTile gemmTile(const GemmDescriptor& descriptor);

// The part of the m x n result that the grid covers: blocks (bx, by) with
// bx < grid.x and by < grid.y cover rows [0, rows) and columns [0, cols).
// The grid's z layers repeat the same work.
struct GemmRegion {
    uint64_t rows;
    uint64_t cols;
};
GemmRegion coveredRegion(const GemmDescriptor& descriptor, dim3 grid, uint32_t m, uint32_t n);

// Dynamic shared memory that the cooperative kernel stages its A and B
// blocks in, in bytes.
uint64_t cooperativeSharedBytes(const GemmDescriptor& descriptor);

// zelSuccess if the instance can run with this launch on the emulated
// device: block shape (TBlockX, TBlockY, 1), the device's target and wave
// size those of the instance, and for the cooperative kernel enough
// dynamic shared memory.
zelError_t checkLaunch(const GemmDescriptor& descriptor, const zelKernelContext& context);

}  // namespace zel_device::detail
