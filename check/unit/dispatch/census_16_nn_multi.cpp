/*
 * Evaluates two 44-class suites for NN, two then four blocks.
 */
#include "brantel_census_lists.hpp"

namespace dispatch_check {

SuiteFacts brantelMultiBlocks16NN() { return census::blocks16MultiBlockSuites<census::co::NN>(); }

}  // namespace dispatch_check
