/*
 * Evaluates the 16x16x32 and 32x32x16 classes at both level configs, with blocks per wave ending
 * at 2x2.
 */
#include "level_facts.hpp"

#include "level_lists.hpp"

namespace dispatch_check {

using namespace levels;

std::vector<ClassFacts> deeperBlockLevelFacts() {
    return factsOf<List<std::tuple<co::Block<16, 16, 32>, co::Block<32, 32, 16>>,
                        std::tuple<co::NN>, LevelConfigs, OneTwo>>();
}

}  // namespace dispatch_check
