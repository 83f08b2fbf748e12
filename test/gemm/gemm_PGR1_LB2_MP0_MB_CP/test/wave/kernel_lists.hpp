// Compile-time kernel lists of the wave-level catalogue. Every entry has C
// and D column-major and comes with both LDS layouts and both wave-level
// staging orders.
#pragma once

#include <tuple>

#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/test/kernel_lists.hpp"

namespace velmosa {
namespace wave_level {

// The given element types with 16x16 tiles of depth 16 and 32, 1 x 1
// blocks per wave.
template <typename Types, typename LayoutsAB>
using Kernels16x16Deep = cooperative::KernelListT<
    Types, std::tuple<cooperative::Block<16, 16, 16>, cooperative::Block<16, 16, 32>>,
    std::tuple<LayoutsAB>, cooperative::ColMajorCD, cooperative::BothLds,
    cooperative::WaveConfigs, std::tuple<cooperative::WaveBlocks<1, 1>>>;

// Every element type with 16x16x16 tiles.
template <typename LayoutsAB, unsigned Blocks>
using Kernels16x16 = cooperative::KernelListT<
    cooperative::AllTypes, std::tuple<cooperative::Block<16, 16, 16>>, std::tuple<LayoutsAB>,
    cooperative::ColMajorCD, cooperative::BothLds, cooperative::WaveConfigs,
    std::tuple<cooperative::WaveBlocks<Blocks, Blocks>>>;

// The first ten element types with 32x32x16 tiles.
template <typename LayoutsAB, unsigned Blocks>
using Kernels32x32 = cooperative::KernelListT<
    cooperative::FirstTenTypes, std::tuple<cooperative::Block<32, 32, 16>>, std::tuple<LayoutsAB>,
    cooperative::ColMajorCD, cooperative::BothLds, cooperative::WaveConfigs,
    std::tuple<cooperative::WaveBlocks<Blocks, Blocks>>>;

}  // namespace wave_level
}  // namespace velmosa
