/*
 * Evaluates the 80 and 8 one-block 16x16 classes for TN.
 */
#include "brantel_census_lists.hpp"

namespace dispatch_check {

SuiteFacts brantelBlocks16TN() { return census::blocks16OneBlockSuites<census::co::TN>(); }

}  // namespace dispatch_check
