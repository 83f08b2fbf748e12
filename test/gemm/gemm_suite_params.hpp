// The parameter generator of a GEMM suite: every combination of the
// suite's kernels, thread blocks, problem sizes, alphas and betas, the last
// varying fastest.
#pragma once

#include <gtest/gtest.h>

#include "gemm/gemm_test.hpp"

namespace velmosa {

// The lists are built in this order: kernels first, since building them
// creates the kernel objects, then thread blocks (from the device's wave
// size), sizes, alphas and betas.
template <typename Params>
testing::internal::ParamGenerator<GemmTestParamT> gemmSuiteParams() {
    const auto kernels = Params::kernels();
    const auto threadBlocks = Params::threadBlocks();
    const auto problemSizes = Params::problemSizes();
    const auto alphas = Params::alphas();
    const auto betas = Params::betas();
    return testing::Combine(testing::ValuesIn(kernels), testing::ValuesIn(threadBlocks),
                            testing::ValuesIn(problemSizes), testing::ValuesIn(alphas),
                            testing::ValuesIn(betas));
}

}  // namespace velmosa
