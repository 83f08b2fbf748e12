// Leading report columns of the multi-block kernel, and its geometry.
#pragma once

#include <cstdint>
#include <ostream>

#include "gemm/gemm_multi_block_geometry.hpp"

namespace velmosa {
namespace detail {

inline std::ostream& writeMultiBlockHeader(std::ostream& stream) {
    return stream << "BlocksX, BlocksY, ";
}

inline std::ostream& writeMultiBlockColumns(std::ostream& stream, uint32_t blocksX,
                                            uint32_t blocksY) {
    return stream << blocksX << ", " << blocksY << ", ";
}

}  // namespace detail
}  // namespace velmosa
