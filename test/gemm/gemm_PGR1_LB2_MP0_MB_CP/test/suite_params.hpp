// The parameter generator of the cooperative suites: the one of every GEMM
// suite, under the name the block- and wave-level catalogues use.
#pragma once

#include "gemm/gemm_suite_params.hpp"

namespace velmosa {
namespace cooperative {

template <typename Params>
testing::internal::ParamGenerator<GemmTestParamT> suiteParams() {
    return gemmSuiteParams<Params>();
}

}  // namespace cooperative
}  // namespace velmosa
