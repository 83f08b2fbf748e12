// Compile-time kernel lists of the block-level catalogue. Every entry has C
// and D column-major and comes with both LDS layouts; each block of a wave
// stages its own tiles.
#pragma once

#include <tuple>

#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/test/kernel_lists.hpp"

namespace velmosa {
namespace block_level {

// Every element type with 16x16x16 tiles, under the three block-level
// configurations.
template <typename LayoutsAB, unsigned Blocks>
using Kernels16x16 = cooperative::KernelListT<
    cooperative::AllTypes, std::tuple<cooperative::Block<16, 16, 16>>, std::tuple<LayoutsAB>,
    cooperative::ColMajorCD, cooperative::BothLds, cooperative::BlockConfigs,
    std::tuple<cooperative::WaveBlocks<Blocks, Blocks>>>;

// The first ten element types with 32x32x16 tiles, under the given
// configurations.
template <typename LayoutsAB, typename Configs, unsigned Blocks>
using Kernels32x32 = cooperative::KernelListT<
    cooperative::FirstTenTypes, std::tuple<cooperative::Block<32, 32, 16>>, std::tuple<LayoutsAB>,
    cooperative::ColMajorCD, cooperative::BothLds, Configs,
    std::tuple<cooperative::WaveBlocks<Blocks, Blocks>>>;

// The register-file staging order is left out of the 32x32 2 x 2 suites.
using LdsConfigs =
    std::tuple<CooperativeGemm::BlockLevel::LdsNT, CooperativeGemm::BlockLevel::LdsTN>;

using AllLayoutsAB =
    std::tuple<cooperative::NN, cooperative::NT, cooperative::TN, cooperative::TT>;

// A smoke suite: one type triple with the given tiles, in all four A/B
// layouts, under the three configurations, 2 x 2 blocks per wave.
template <typename Types, typename... Blocks>
using SmokeKernels = cooperative::KernelListT<
    std::tuple<Types>, std::tuple<Blocks...>, AllLayoutsAB, cooperative::ColMajorCD,
    cooperative::BothLds, cooperative::BlockConfigs, std::tuple<cooperative::WaveBlocks<2, 2>>>;

}  // namespace block_level
}  // namespace velmosa
