#include "level_facts.hpp"

#include <tuple>

#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/test/kernel_lists.hpp"

namespace dispatch_check {

namespace {

namespace co = velmosa::cooperative;

template <typename Blocks, typename LayoutsAB, typename Configs, typename BlocksPerWave>
using List = co::KernelListT<co::AllTypes, Blocks, LayoutsAB, co::ColMajorCD,
                             std::tuple<velmosa::row_major>, Configs, BlocksPerWave>;

using LevelConfigs = std::tuple<velmosa::CooperativeGemm::WaveLevel::LdsNT,
                                velmosa::CooperativeGemm::BlockLevel::LdsNT>;
using RegisterFile = std::tuple<velmosa::CooperativeGemm::BlockLevel::LdsRF>;
using One = std::tuple<co::WaveBlocks<1, 1>>;
using OneTwo = std::tuple<co::WaveBlocks<1, 1>, co::WaveBlocks<2, 2>>;
using OneTwoFour = std::tuple<co::WaveBlocks<1, 1>, co::WaveBlocks<2, 2>, co::WaveBlocks<4, 4>>;

void append(std::vector<ClassFacts>& to, const std::vector<ClassFacts>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

std::vector<ClassFacts> waveAndBlockLevelFacts() {
    std::vector<ClassFacts> facts;
    append(facts, factsOf<List<std::tuple<co::Block<16, 16, 16>>, std::tuple<co::NN>,
                               LevelConfigs, OneTwoFour>>());
    append(facts, factsOf<List<std::tuple<co::Block<16, 16, 32>, co::Block<32, 32, 16>>,
                               std::tuple<co::NN>, LevelConfigs, OneTwo>>());
    return facts;
}

std::vector<ClassFacts> registerFileFacts() {
    std::vector<ClassFacts> facts;
    append(facts, factsOf<List<std::tuple<co::Block<16, 16, 16>, co::Block<32, 32, 16>>,
                               std::tuple<co::NN, co::NT>, RegisterFile, One>>());
    append(facts, factsOf<List<std::tuple<co::Block<16, 16, 32>>, std::tuple<co::NN, co::NT>,
                               RegisterFile, OneTwo>>());
    return facts;
}

}  // namespace dispatch_check
