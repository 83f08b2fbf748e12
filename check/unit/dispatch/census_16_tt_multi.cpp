/*
 * Evaluates two 44-class suites for TT, two then four blocks.
 */
#include "brantel_census_lists.hpp"

namespace dispatch_check {

SuiteFacts brantelMultiBlocks16TT() { return census::blocks16MultiBlockSuites<census::co::TT>(); }

}  // namespace dispatch_check
