// elkvar's catalogue as its suite tables give it, and what a case of the
// multi-block kernel class prints: the rule that admits it and its row,
// for comparison with the program's listing and rows.
#pragma once

#include <cstddef>
#include <string>

#include "catalogue.hpp"

namespace elkvar {

using check_model::Case;
using check_model::Device;
using check_model::Entry;
using check_model::Input;
using check_model::Suite;

// The 31 suites in registration order.
const check_model::Catalogue& catalogue();

// The case runs: one whole tile fits, K holds a block depth, and the
// device has the instance (any catalogue thread block is an admissible
// shape).
bool admitted(const Entry& entry, const Case& testCase, const Device& device);

// The header line of a kernel of this input, without its line end.
std::string header(Input input);
// The row's columns up to and including the element types, with the
// trailing ", ".
std::string rowPrefix(const Entry& entry, const Case& testCase);
// The whole row of a skipped case.
std::string skippedRow(const Entry& entry, const Case& testCase);
// Columns after the prefix in a row of a case that ran: four measured
// numbers, two more for the BLAS reference, and the result.
size_t measuredColumns(Input input);

}  // namespace elkvar
