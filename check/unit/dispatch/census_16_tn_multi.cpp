/*
 * Evaluates two 44-class suites for TN, two then four blocks.
 */
#include "brantel_census_lists.hpp"

namespace dispatch_check {

SuiteFacts brantelMultiBlocks16TN() { return census::blocks16MultiBlockSuites<census::co::TN>(); }

}  // namespace dispatch_check
