/*
 * Evaluates the 80 and 8 one-block 16x16 classes for NT.
 */
#include "brantel_census_lists.hpp"

namespace dispatch_check {

SuiteFacts brantelBlocks16NT() { return census::blocks16OneBlockSuites<census::co::NT>(); }

}  // namespace dispatch_check
