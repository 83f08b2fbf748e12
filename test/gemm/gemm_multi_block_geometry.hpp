// Launch geometry and size admission of the multi-block kernels (blocks
// per wave in x and y: the non-cooperative and the cooperative variant), as
// plain functions compiled once per unit rather than once per kernel class.
// All arithmetic is unsigned 32-bit.
#pragma once

#include <cstdint>

#include <zel/zel_runtime.h>

namespace velmosa {
namespace detail {

// Rows of D one thread block covers: tBlockX / waveSize waves of
// blockM x blocksX rows (product first). 0 without a wave size.
inline uint32_t multiBlockTileX(uint32_t tBlockX, uint32_t blockM, uint32_t blocksX,
                                uint32_t waveSize) {
    return waveSize == 0 ? 0u : tBlockX * blockM * blocksX / waveSize;
}

// Columns of D one thread block covers.
inline uint32_t multiBlockTileY(uint32_t tBlockY, uint32_t blockN, uint32_t blocksY) {
    return tBlockY * blockN * blocksY;
}

// Enough blocks to cover m x n, one more for a remainder; an empty tile
// gets no blocks.
inline dim3 multiBlockGrid(uint32_t tileX, uint32_t tileY, uint32_t m, uint32_t n) {
    const uint32_t x = tileX == 0 ? 0u : (m + tileX - 1) / tileX;
    const uint32_t y = tileY == 0 ? 0u : (n + tileY - 1) / tileY;
    return dim3(x, y, 1u);
}

// The problem holds one whole tile in x and in y, and K at least one block
// depth; no extent needs to be a multiple of its tile.
inline bool multiBlockSizesFit(uint32_t tileX, uint32_t tileY, uint32_t blockK, uint32_t m,
                               uint32_t n, uint32_t k) {
    if (tileX == 0 || tileY == 0) return false;
    if (tileX > m) return false;
    if (tileY > n) return false;
    return k >= blockK;
}

}  // namespace detail
}  // namespace velmosa
