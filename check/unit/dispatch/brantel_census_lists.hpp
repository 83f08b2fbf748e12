// brantel's kernel lists for one A/B layout pair, as its suite table gives
// them: types, blocks and blocks per wave of each suite, with C/D
// column-major, both LDS layouts and both workgroup staging orders.
#pragma once

#include <tuple>

#include "brantel_census.hpp"
#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/test/kernel_lists.hpp"

namespace dispatch_check {
namespace census {

namespace co = velmosa::cooperative;

template <typename Types, typename Blocks, typename LayoutsAB, unsigned BlocksPerWave>
using Suite = co::KernelListT<Types, Blocks, std::tuple<LayoutsAB>, co::ColMajorCD, co::BothLds,
                              co::WorkgroupConfigs,
                              std::tuple<co::WaveBlocks<BlocksPerWave, BlocksPerWave>>>;
using Blocks16Medium = std::tuple<co::Block<16, 16, 16>, co::Block<16, 16, 32>>;
using Block16 = std::tuple<co::Block<16, 16, 16>>;
using Block32 = std::tuple<co::Block<32, 32, 16>>;

// The four 16x16 suites come in two halves of 88 classes each, a unit each.
template <typename AB>
SuiteFacts blocks16OneBlockSuites() {
    return {factsOf<Suite<co::FirstTenTypes, Blocks16Medium, AB, 1>>(),
            factsOf<Suite<co::F64Only, Blocks16Medium, AB, 1>>()};
}

template <typename AB>
SuiteFacts blocks16MultiBlockSuites() {
    return {factsOf<Suite<co::AllTypes, Block16, AB, 2>>(),
            factsOf<Suite<co::AllTypes, Block16, AB, 4>>()};
}

template <typename AB>
SuiteFacts blocks32Suites() {
    return {factsOf<Suite<co::FirstTenTypes, Block32, AB, 1>>(),
            factsOf<Suite<co::FirstTenTypes, Block32, AB, 2>>()};
}

}  // namespace census
}  // namespace dispatch_check
