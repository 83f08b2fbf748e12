// Block-level smoke suites of the 8-bit float inputs with 16x16x32 tiles.
// Their kernels exist only on targets with these 8-bit floats; elsewhere
// the suites stay empty, which is allowed.
#include <memory>
#include <vector>

#include "kernel_generator.hpp"
#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/detail/kernel_generator_impl.hpp"
#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/test/block/emulation/common_test_emulation_params.hpp"
#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/test/block/kernel_lists.hpp"
#include "gemm/gemm_suite_params.hpp"

namespace velmosa {
namespace {

// Of the 24 entries, eight are LdsRF. A depth of 32 meets the guard's depth rule, but A and B must
// also share a layout, so only the four NN and TT ones can have instances, and those only on
// wave-32 targets.
struct TestParamsF8F32 : public EmulationCommonTestParams {
    using Kernels = block_level::SmokeKernels<cooperative::F8F32, cooperative::Block<16, 16, 32>>;

    static std::vector<std::shared_ptr<KernelI>> kernels() {
        return KernelGenerator<Kernels, KernelGenerator_PGR1_LB2_MP0_MB_CP>::generate();
    }
};

// Same shape as the F8F32 list, so the same LdsRF limits apply.
struct TestParamsBF8F32 : public EmulationCommonTestParams {
    using Kernels = block_level::SmokeKernels<cooperative::BF8F32, cooperative::Block<16, 16, 32>>;

    static std::vector<std::shared_ptr<KernelI>> kernels() {
        return KernelGenerator<Kernels, KernelGenerator_PGR1_LB2_MP0_MB_CP>::generate();
    }
};

}  // namespace
}  // namespace velmosa

class Emulation_Smoke_Block_LK_16x16_2x2_F8F32 : public velmosa::GemmTest {};

TEST_P(Emulation_Smoke_Block_LK_16x16_2x2_F8F32, RunKernelWithoutWarmup) {
    RunKernelWithoutWarmup();
}

// At wave size 64 these one-byte tiles stage 16 * 32 = 512 bytes of A, the guard's exact minimum
// of 4 * 2 * 64; a depth of 16 would give 256 and be rejected.
INSTANTIATE_TEST_SUITE_P(Gemm_PGR1_LB2_MP0_MB_CP, Emulation_Smoke_Block_LK_16x16_2x2_F8F32,
                         velmosa::gemmSuiteParams<velmosa::TestParamsF8F32>());
// Without this line googletest adds a failing verification test for a TEST_P suite whose parameter
// list turns out empty. The name must match the fixture class.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Emulation_Smoke_Block_LK_16x16_2x2_F8F32);

class Emulation_Smoke_Block_LK_16x16_2x2_BF8F32 : public velmosa::GemmTest {};

TEST_P(Emulation_Smoke_Block_LK_16x16_2x2_BF8F32, RunKernelWithoutWarmup) {
    RunKernelWithoutWarmup();
}

INSTANTIATE_TEST_SUITE_P(Gemm_PGR1_LB2_MP0_MB_CP, Emulation_Smoke_Block_LK_16x16_2x2_BF8F32,
                         velmosa::gemmSuiteParams<velmosa::TestParamsBF8F32>());
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Emulation_Smoke_Block_LK_16x16_2x2_BF8F32);
