/*
 * Evaluates the 80 and 8 one-block 16x16 classes for TT.
 */
#include "brantel_census_lists.hpp"

namespace dispatch_check {

SuiteFacts brantelBlocks16TT() { return census::blocks16OneBlockSuites<census::co::TT>(); }

}  // namespace dispatch_check
