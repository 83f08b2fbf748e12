// Block-level regression suite EmulationRegression_BLK_16x16_nn_2x2: the kernels of
// BLK_16x16_NN_2x2, one small case each.
#include <memory>
#include <vector>

#include "kernel_generator.hpp"
#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/detail/kernel_generator_impl.hpp"
#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/test/block/emulation/common_test_emulation_params.hpp"
#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/test/block/kernel_lists.hpp"
#include "gemm/gemm_suite_params.hpp"

namespace velmosa {
namespace {

// Uses the same list type as kernels16x16Of2x2<cooperative::NN> in the benchmark unit, so entries
// and order match: six per element type, from two LDS layouts times three configurations. The
// tiles are 16 deep, and the guard asks for a depth of at least 32 for register-file staging, so
// it admits no LdsRF instance.
struct TestParamsNN : public EmulationCommonTestParams {
    using Kernels = block_level::Kernels16x16<cooperative::NN, 2>;

    static std::vector<std::shared_ptr<KernelI>> kernels() {
        return KernelGenerator<Kernels, KernelGenerator_PGR1_LB2_MP0_MB_CP>::generate();
    }
};

}  // namespace
}  // namespace velmosa

class EmulationRegression_BLK_16x16_nn_2x2 : public velmosa::GemmTest {};

TEST_P(EmulationRegression_BLK_16x16_nn_2x2, RunKernelWithoutWarmup) { RunKernelWithoutWarmup(); }

INSTANTIATE_TEST_SUITE_P(Gemm_PGR1_LB2_MP0_MB_CP, EmulationRegression_BLK_16x16_nn_2x2,
                         velmosa::gemmSuiteParams<velmosa::TestParamsNN>());
