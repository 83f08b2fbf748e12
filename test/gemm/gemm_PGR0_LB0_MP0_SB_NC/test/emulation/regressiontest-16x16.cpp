// Emulation regression suite EmulationRegression_16x16: every element type
// with 16x16 tiles of depth 16, 32 and 64, in all four A/B layouts, one
// small case per kernel.
#include <memory>
#include <vector>

#include "kernel_generator.hpp"
#include "gemm/gemm_PGR0_LB0_MP0_SB_NC/detail/kernel_generator_impl.hpp"
#include "gemm/gemm_PGR0_LB0_MP0_SB_NC/test/emulation/common_test_emulation_params.hpp"
#include "gemm/gemm_PGR0_LB0_MP0_SB_NC/test/kernel_classes.hpp"
#include "gemm/gemm_PGR0_LB0_MP0_SB_NC/test/kernel_lists.hpp"
#include "gemm/gemm_suite_params.hpp"

namespace velmosa {

// Compiled by the four _16x16 benchmark units.
VELMOSA_SB_ALL_LAYOUTS(VELMOSA_SB_SUITE_16X16, VELMOSA_SB_DECLARE_CLASS)

namespace {

struct TestParams : public EmulationCommonTestParams {
    using Kernels =
        catalogue::KernelListT<catalogue::AllTypes, catalogue::Blocks16x16, catalogue::AllLayouts>;

    static std::vector<std::shared_ptr<KernelI>> kernels() {
        return KernelGenerator<Kernels, KernelGenerator_PGR0_LB0_MP0_SB_NC>::generate();
    }
};

}  // namespace
}  // namespace velmosa

class EmulationRegression_16x16 : public velmosa::GemmTest {};

TEST_P(EmulationRegression_16x16, RunKernelWithoutWarmup) { RunKernelWithoutWarmup(); }

INSTANTIATE_TEST_SUITE_P(Gemm_PGR0_LB0_MP0_SB_NC, EmulationRegression_16x16,
                         velmosa::gemmSuiteParams<velmosa::TestParams>());
