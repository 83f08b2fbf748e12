// Launch geometry, size admission, shared-memory need and leading report
// columns of the cooperative kernel, as plain functions so that they are
// compiled once per unit rather than once per kernel class. All arithmetic
// is unsigned 32-bit.
#pragma once

#include <cstdint>
#include <ostream>

#include <zel/zel_runtime.h>

namespace velmosa {
namespace detail {

// Rows of C one thread block covers: tBlockX / waveSize waves of
// blockM x blocksX rows (product first). 0 without a wave size.
inline uint32_t cooperativeTileX(uint32_t tBlockX, uint32_t blockM, uint32_t blocksX,
                                 uint32_t waveSize) {
    return waveSize == 0 ? 0u : tBlockX * blockM * blocksX / waveSize;
}

// Columns of C one thread block covers.
inline uint32_t cooperativeTileY(uint32_t tBlockY, uint32_t blockN, uint32_t blocksY) {
    return tBlockY * blockN * blocksY;
}

// Enough blocks to cover m x n, one more for a remainder; an empty tile
// gets no blocks.
inline dim3 cooperativeGrid(uint32_t tileX, uint32_t tileY, uint32_t m, uint32_t n) {
    const uint32_t x = tileX == 0 ? 0u : (m + tileX - 1) / tileX;
    const uint32_t y = tileY == 0 ? 0u : (n + tileY - 1) / tileY;
    return dim3(x, y, 1u);
}

// One tile fits the problem and K holds at least one block's depth; no
// extent needs to be a multiple of its tile.
inline bool cooperativeSizesFit(uint32_t tileX, uint32_t tileY, uint32_t blockK, uint32_t m,
                                uint32_t n, uint32_t k) {
    if (tileX == 0 || tileY == 0) return false;
    if (tileX > m) return false;
    if (tileY > n) return false;
    return k >= blockK;
}

// Shared memory of one launch: a blockM x blocksX x blockK tile for each
// wave in x and each thread row, double-buffered.
inline uint32_t cooperativeLdsBytes(uint32_t tBlockX, uint32_t tBlockY, uint32_t waveSize,
                                    uint32_t blockM, uint32_t blocksX, uint32_t blockK,
                                    uint32_t inputBytes) {
    const uint32_t waves = waveSize == 0 ? 0u : tBlockX / waveSize;
    return (waves + tBlockY) * blockM * blocksX * blockK * inputBytes * 2u;
}

inline std::ostream& writeCooperativeHeader(std::ostream& stream) {
    return stream << "GemmConfig, LytLds, BlocksX, BlocksY, ";
}

inline std::ostream& writeCooperativeColumns(std::ostream& stream, const char* config,
                                             const char* ldsLayout, uint32_t blocksX,
                                             uint32_t blocksY) {
    return stream << config << ", " << ldsLayout << ", " << blocksX << ", " << blocksY << ", ";
}

}  // namespace detail
}  // namespace velmosa
