// The cooperative class lists of the level facts, shared by their units.
#pragma once

#include <tuple>
#include <vector>

#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/test/kernel_lists.hpp"
#include "guard_facts.hpp"

namespace dispatch_check {
namespace levels {

namespace co = velmosa::cooperative;

// Fixes what the level lists share: all input types, column-major C and D, and a row-major LDS
// layout. The other choices are passed as tuples, even a single one such as std::tuple<co::NN>.
template <typename Blocks, typename LayoutsAB, typename Configs, typename BlocksPerWave>
using List = co::KernelListT<co::AllTypes, Blocks, LayoutsAB, co::ColMajorCD,
                             std::tuple<velmosa::row_major>, Configs, BlocksPerWave>;

using LevelConfigs = std::tuple<velmosa::CooperativeGemm::WaveLevel::LdsNT,
                                velmosa::CooperativeGemm::BlockLevel::LdsNT>;
using RegisterFile = std::tuple<velmosa::CooperativeGemm::BlockLevel::LdsRF>;
using One = std::tuple<co::WaveBlocks<1, 1>>;
using OneTwo = std::tuple<co::WaveBlocks<1, 1>, co::WaveBlocks<2, 2>>;
using OneTwoFour = std::tuple<co::WaveBlocks<1, 1>, co::WaveBlocks<2, 2>, co::WaveBlocks<4, 4>>;

// Keeps the order of both vectors. They must be distinct objects, since a vector cannot insert a
// range of its own elements.
inline void append(std::vector<ClassFacts>& to, const std::vector<ClassFacts>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

}  // namespace levels
}  // namespace dispatch_check
