// The guard facts of brantel's 24 suites, one entry per catalogue class,
// in suite registration order. Evaluated in three units per A/B layout pair,
// so that the guards of the 1024 classes compile in parallel.
#pragma once

#include <vector>

#include "guard_facts.hpp"

namespace dispatch_check {

using SuiteFacts = std::vector<std::vector<ClassFacts>>;

// The four 16x16 suites (one block per wave, then two and four) and the two
// 32x32 suites of each A/B layout pair, each list of suites in a unit of its
// own.
SuiteFacts brantelBlocks16NN();
SuiteFacts brantelBlocks16NT();
SuiteFacts brantelBlocks16TN();
SuiteFacts brantelBlocks16TT();
SuiteFacts brantelMultiBlocks16NN();
SuiteFacts brantelMultiBlocks16NT();
SuiteFacts brantelMultiBlocks16TN();
SuiteFacts brantelMultiBlocks16TT();
SuiteFacts brantelBlocks32NN();
SuiteFacts brantelBlocks32NT();
SuiteFacts brantelBlocks32TN();
SuiteFacts brantelBlocks32TT();

// All 24 suites in registration order.
const SuiteFacts& brantelSuites();

}  // namespace dispatch_check
