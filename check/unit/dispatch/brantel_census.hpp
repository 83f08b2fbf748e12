// The guard facts of brantel's 24 suites, one entry per catalogue class,
// in suite registration order. Evaluated in one unit per A/B layout pair,
// so that the guards of the 1024 classes compile in parallel.
#pragma once

#include <vector>

#include "guard_facts.hpp"

namespace dispatch_check {

using SuiteFacts = std::vector<std::vector<ClassFacts>>;

// The four 16x16 suites and the two 32x32 suites of one A/B layout pair.
struct LayoutSuites {
    SuiteFacts blocks16;
    SuiteFacts blocks32;
};

LayoutSuites brantelSuitesNN();
LayoutSuites brantelSuitesNT();
LayoutSuites brantelSuitesTN();
LayoutSuites brantelSuitesTT();

// All 24 suites in registration order.
const SuiteFacts& brantelSuites();

}  // namespace dispatch_check
