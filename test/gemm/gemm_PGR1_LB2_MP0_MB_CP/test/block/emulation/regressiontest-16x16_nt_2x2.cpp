// Block-level regression suite EmulationRegression_BLK_16x16_nt_2x2: the kernels of
// BLK_16x16_NT_2x2, one small case each.
#include <memory>
#include <vector>

#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/test/block/emulation/common_test_emulation_params.hpp"
#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/test/block/kernel_lists.hpp"
#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/test/block/shared_kernels.hpp"
#include "gemm/gemm_suite_params.hpp"

namespace velmosa {
namespace {

// The kernels of BLK_16x16_NT_2x2, compiled by that suite's unit.
struct TestParamsNT : public EmulationCommonTestParams {
    static std::vector<std::shared_ptr<KernelI>> kernels() {
        return block_level::kernels16x16Of2x2<cooperative::NT>();
    }
};

}  // namespace
}  // namespace velmosa

class EmulationRegression_BLK_16x16_nt_2x2 : public velmosa::GemmTest {};

TEST_P(EmulationRegression_BLK_16x16_nt_2x2, RunKernelWithoutWarmup) { RunKernelWithoutWarmup(); }

INSTANTIATE_TEST_SUITE_P(Gemm_PGR1_LB2_MP0_MB_CP, EmulationRegression_BLK_16x16_nt_2x2,
                         velmosa::gemmSuiteParams<velmosa::TestParamsNT>());
