/*
 * Evaluates two 40-class 32x32 suites for NN, one block first.
 */
#include "brantel_census_lists.hpp"

namespace dispatch_check {

SuiteFacts brantelBlocks32NN() { return census::blocks32Suites<census::co::NN>(); }

}  // namespace dispatch_check
