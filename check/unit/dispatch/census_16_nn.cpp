/*
 * Evaluates the 80 and 8 one-block 16x16 classes for NN.
 */
#include "brantel_census_lists.hpp"

namespace dispatch_check {

SuiteFacts brantelBlocks16NN() { return census::blocks16OneBlockSuites<census::co::NN>(); }

}  // namespace dispatch_check
