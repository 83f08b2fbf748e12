// Guard facts of cooperative classes beyond brantel's catalogue: the wave
// and block levels over every input type, block and blocks per wave the
// catalogues use, and register-file staging with equal and unequal A/B
// layouts.
#pragma once

#include <vector>

#include "guard_facts.hpp"

namespace dispatch_check {

// Every input type with 16x16x16 (1, 2 and 4 blocks per wave), 16x16x32
// and 32x32x16 (1 and 2), A and B column-major, at the wave level and at
// the block level (LdsNT).
std::vector<ClassFacts> waveAndBlockLevelFacts();

// The 16x16x32 and 32x32x16 part of the list above, in a unit of its own so
// that neither half dominates the build.
std::vector<ClassFacts> deeperBlockLevelFacts();

// Every input type with 16x16x16 1x1, 16x16x32 1x1 and 2x2 and 32x32x16
// 1x1 blocks, A/B layouts NN and NT, staged through the register file.
std::vector<ClassFacts> registerFileFacts();

}  // namespace dispatch_check
