/*
 * Evaluates two 44-class suites for NT, two then four blocks.
 */
#include "brantel_census_lists.hpp"

namespace dispatch_check {

SuiteFacts brantelMultiBlocks16NT() { return census::blocks16MultiBlockSuites<census::co::NT>(); }

}  // namespace dispatch_check
