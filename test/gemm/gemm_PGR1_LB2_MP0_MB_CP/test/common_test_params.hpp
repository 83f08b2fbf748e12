// Parameter lists of the cooperative benchmark suites: the standard thread
// blocks, problem sizes, alpha and beta.
#pragma once

#include "gemm/gemm_common_test_params.hpp"

namespace velmosa {

struct CommonTestParams : public GemmCommonTestParams {};

}  // namespace velmosa
