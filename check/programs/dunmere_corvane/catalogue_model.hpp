// The block-level and wave-level catalogues as their suite tables describe
// them: suites in registration order, each with its kernel entries in list
// order.
#pragma once

#include "catalogue.hpp"

namespace catalogue_model {

using check_model::Case;
using check_model::device;
using check_model::Device;
using check_model::Entry;
using check_model::Fp8Kind;
using check_model::Suite;
using check_model::TestCase;

const check_model::Catalogue& dunmere();
const check_model::Catalogue& corvane();

}  // namespace catalogue_model
