/*
 * Gathers the 16x16x16 facts at up to 4x4 blocks per wave, then appends the deeper list behind
 * them.
 */
#include "level_facts.hpp"

#include "level_lists.hpp"

namespace dispatch_check {

using namespace levels;

std::vector<ClassFacts> waveAndBlockLevelFacts() {
    std::vector<ClassFacts> facts;
    append(facts, factsOf<List<std::tuple<co::Block<16, 16, 16>>, std::tuple<co::NN>,
                               LevelConfigs, OneTwoFour>>());
    append(facts, deeperBlockLevelFacts());
    return facts;
}

}  // namespace dispatch_check
