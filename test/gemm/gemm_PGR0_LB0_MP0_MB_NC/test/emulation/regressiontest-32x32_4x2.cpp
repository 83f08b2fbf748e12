// Emulation regression suite EmulationRegression_32x32_4x2: every element
// type but double with 32x32 tiles of depth 16, in all four A/B layouts, 4 x
// 2 blocks per wave, one small case per kernel.
#include <memory>
#include <tuple>
#include <vector>

#include "kernel_generator.hpp"
#include "gemm/gemm_PGR0_LB0_MP0_MB_NC/detail/kernel_generator_impl.hpp"
#include "gemm/gemm_PGR0_LB0_MP0_MB_NC/test/emulation/common_test_emulation_params.hpp"
#include "gemm/gemm_PGR0_LB0_MP0_MB_NC/test/kernel_lists.hpp"
#include "gemm/gemm_suite_params.hpp"

namespace velmosa {
namespace {

struct TestParams : public EmulationCommonTestParams {
    using Kernels = multi_block::KernelListT<multi_block::FirstTenTypes,
                                             multi_block::SquareBlocks<32, 16>,
                                             multi_block::AllLayouts, 4, 2>;

    static std::vector<std::shared_ptr<KernelI>> kernels() {
        return KernelGenerator<Kernels, KernelGenerator_PGR0_LB0_MP0_MB_NC>::generate();
    }
};

}  // namespace
}  // namespace velmosa

class EmulationRegression_32x32_4x2 : public velmosa::GemmTest {};

TEST_P(EmulationRegression_32x32_4x2, RunKernelWithoutWarmup) { RunKernelWithoutWarmup(); }

INSTANTIATE_TEST_SUITE_P(Gemm_PGR0_LB0_MP0_MB_NC, EmulationRegression_32x32_4x2,
                         velmosa::gemmSuiteParams<velmosa::TestParams>());
