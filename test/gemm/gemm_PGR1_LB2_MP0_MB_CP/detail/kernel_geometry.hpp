// Shared-memory need and leading report columns of the cooperative kernel,
// as plain functions compiled once per unit rather than once per kernel
// class; its geometry is the multi-block kernels'. Unsigned 32-bit.
#pragma once

#include <cstdint>
#include <ostream>

#include "gemm/gemm_multi_block_geometry.hpp"

namespace velmosa {
namespace detail {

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
