// harvel: one multi-block configuration, one case, run without warm-up.
#include "gemm/gemm_PGR0_LB0_MP0_MB_NC/test/ad_hoc_test_params.hpp"
#include "gemm/gemm_suite_params.hpp"

namespace velmosa {

// This program's results-header flag.
bool KernelI::sHeaderPrinted = false;

}  // namespace velmosa

class AdHocTest : public velmosa::GemmTest {};

TEST_P(AdHocTest, RunKernelWithoutWarmup) { RunKernelWithoutWarmup(); }

INSTANTIATE_TEST_SUITE_P(Gemm_PGR0_LB0_MP0_MB_NC, AdHocTest,
                         velmosa::gemmSuiteParams<velmosa::TestParams>());
