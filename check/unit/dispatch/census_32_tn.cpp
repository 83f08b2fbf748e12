/*
 * Evaluates two 40-class 32x32 suites for TN, one block first.
 */
#include "brantel_census_lists.hpp"

namespace dispatch_check {

SuiteFacts brantelBlocks32TN() { return census::blocks32Suites<census::co::TN>(); }

}  // namespace dispatch_check
