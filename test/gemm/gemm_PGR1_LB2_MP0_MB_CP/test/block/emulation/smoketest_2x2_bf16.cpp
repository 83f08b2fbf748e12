// Block-level smoke suite of the bfloat16 inputs, as the _Float16 one of the
// previous unit.
#include <memory>
#include <vector>

#include "kernel_generator.hpp"
#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/detail/kernel_generator_impl.hpp"
#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/test/block/emulation/common_test_emulation_params.hpp"
#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/test/block/kernel_lists.hpp"
#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/test/block/shared_kernels.hpp"
#include "gemm/gemm_suite_params.hpp"

namespace velmosa {

// The classes that the benchmark units compile.
VELMOSA_BLK_IN_ALL_LAYOUTS(VELMOSA_BLK_SHARED_16X16, VELMOSA_BLK_DECLARE_CLASS, zel_bfloat16, float, float)
VELMOSA_BLK_IN_ALL_LAYOUTS(VELMOSA_BLK_SHARED_32X32, VELMOSA_BLK_DECLARE_CLASS, zel_bfloat16, float, float)

namespace {

// The list has 48 entries: two tiles, four A/B layouts, two LDS layouts and three configurations.
// The extern declarations above cover 40 of them; the other eight are 32x32x16 under LdsRF, which
// the shared 32x32 macro leaves out. Both tiles are 16 deep, so the guard builds no LdsRF
// instance.
struct TestParamsBF16F32 : public EmulationCommonTestParams {
    using Kernels = block_level::SmokeKernels<cooperative::BF16F32, cooperative::Block<16, 16, 16>,
                                              cooperative::Block<32, 32, 16>>;

    static std::vector<std::shared_ptr<KernelI>> kernels() {
        return KernelGenerator<Kernels, KernelGenerator_PGR1_LB2_MP0_MB_CP>::generate();
    }
};

}  // namespace
}  // namespace velmosa

class Emulation_Smoke_Block_LK_16x16_2x2_BF16F32 : public velmosa::GemmTest {};

TEST_P(Emulation_Smoke_Block_LK_16x16_2x2_BF16F32, RunKernelWithoutWarmup) {
    RunKernelWithoutWarmup();
}

// At wave size 64 the thread block is (128, 2). A 16x16x16 tile then stages 16 * 16 * 2 = 512
// bytes of A, exactly the guard's minimum of 4 * 2 * 64.
INSTANTIATE_TEST_SUITE_P(Gemm_PGR1_LB2_MP0_MB_CP, Emulation_Smoke_Block_LK_16x16_2x2_BF16F32,
                         velmosa::gemmSuiteParams<velmosa::TestParamsBF16F32>());
