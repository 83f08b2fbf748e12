/*
 * Evaluates two 40-class 32x32 suites for TT, one block first.
 */
#include "brantel_census_lists.hpp"

namespace dispatch_check {

SuiteFacts brantelBlocks32TT() { return census::blocks32Suites<census::co::TT>(); }

}  // namespace dispatch_check
