/*
 * Evaluates two 40-class 32x32 suites for NT, one block first.
 */
#include "brantel_census_lists.hpp"

namespace dispatch_check {

SuiteFacts brantelBlocks32NT() { return census::blocks32Suites<census::co::NT>(); }

}  // namespace dispatch_check
