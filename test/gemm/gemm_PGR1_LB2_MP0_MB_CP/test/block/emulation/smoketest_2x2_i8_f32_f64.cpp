// Block-level smoke suites of the 8-bit integer, 32-bit and 64-bit float
// inputs: each type with its tiles in all four A/B layouts, both LDS
// layouts, the three configurations and 2 x 2 blocks per wave; one small
// case per kernel.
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
VELMOSA_BLK_IN_ALL_LAYOUTS(VELMOSA_BLK_SHARED_32X32, VELMOSA_BLK_DECLARE_CLASS, signed char, int, int)
VELMOSA_BLK_IN_ALL_LAYOUTS(VELMOSA_BLK_SHARED_16X16, VELMOSA_BLK_DECLARE_CLASS, float, float, float)
VELMOSA_BLK_IN_ALL_LAYOUTS(VELMOSA_BLK_SHARED_32X32, VELMOSA_BLK_DECLARE_CLASS, float, float, float)
VELMOSA_BLK_IN_ALL_LAYOUTS(VELMOSA_BLK_SHARED_16X16, VELMOSA_BLK_DECLARE_CLASS, double, double, double)

namespace {

// Only 16 of the 48 entries are declared extern above: 32x32x16 under LdsNT and LdsTN. The 24 of
// 16x16x32 and the eight 32x32x16 LdsRF ones are left to implicit instantiation in this unit.
// LdsRF can build only for the 32-deep tile, with NN or TT layouts, on wave-32 targets.
struct TestParamsI8I32 : public EmulationCommonTestParams {
    using Kernels = block_level::SmokeKernels<cooperative::I8I32, cooperative::Block<16, 16, 32>,
                                              cooperative::Block<32, 32, 16>>;

    static std::vector<std::shared_ptr<KernelI>> kernels() {
        return KernelGenerator<Kernels, KernelGenerator_PGR1_LB2_MP0_MB_CP>::generate();
    }
};

// The declarations above cover 40 of the 48 entries, all but 32x32x16 under LdsRF. The larger tile
// needs 32 * 32 * 2 * 2 * 4 = 16384 accumulator bytes per wave, exactly the 512 * 32 allowed on
// wave-32 targets, so more blocks per wave would not build there.
struct TestParamsF32F32 : public EmulationCommonTestParams {
    using Kernels = block_level::SmokeKernels<cooperative::F32F32, cooperative::Block<16, 16, 16>,
                                              cooperative::Block<32, 32, 16>>;

    static std::vector<std::shared_ptr<KernelI>> kernels() {
        return KernelGenerator<Kernels, KernelGenerator_PGR1_LB2_MP0_MB_CP>::generate();
    }
};

// All 24 entries are declared extern above, so their classes come from the benchmark units, which
// must be linked into the same program. The guard's tail rule on double output concerns only four
// by four blocks per wave, so it does not exclude these kernels.
struct TestParamsF64F64 : public EmulationCommonTestParams {
    using Kernels = block_level::SmokeKernels<cooperative::F64F64, cooperative::Block<16, 16, 16>>;

    static std::vector<std::shared_ptr<KernelI>> kernels() {
        return KernelGenerator<Kernels, KernelGenerator_PGR1_LB2_MP0_MB_CP>::generate();
    }
};

}  // namespace
}  // namespace velmosa

// The class name is also the suite name: TEST_P and INSTANTIATE_TEST_SUITE_P below find each other
// through it, so rename all three together.
class Emulation_Smoke_Block_LK_16x16_2x2_I8I32 : public velmosa::GemmTest {};

TEST_P(Emulation_Smoke_Block_LK_16x16_2x2_I8I32, RunKernelWithoutWarmup) {
    RunKernelWithoutWarmup();
}

INSTANTIATE_TEST_SUITE_P(Gemm_PGR1_LB2_MP0_MB_CP, Emulation_Smoke_Block_LK_16x16_2x2_I8I32,
                         velmosa::gemmSuiteParams<velmosa::TestParamsI8I32>());

class Emulation_Smoke_Block_LK_16x16_2x2_F32F32 : public velmosa::GemmTest {};

TEST_P(Emulation_Smoke_Block_LK_16x16_2x2_F32F32, RunKernelWithoutWarmup) {
    RunKernelWithoutWarmup();
}

INSTANTIATE_TEST_SUITE_P(Gemm_PGR1_LB2_MP0_MB_CP, Emulation_Smoke_Block_LK_16x16_2x2_F32F32,
                         velmosa::gemmSuiteParams<velmosa::TestParamsF32F32>());

class Emulation_Smoke_Block_LK_16x16_2x2_F64F64 : public velmosa::GemmTest {};

TEST_P(Emulation_Smoke_Block_LK_16x16_2x2_F64F64, RunKernelWithoutWarmup) {
    RunKernelWithoutWarmup();
}

// This unit has no allowance for uninstantiated suites, so an empty parameter list would show up
// as a failing googletest verification test.
INSTANTIATE_TEST_SUITE_P(Gemm_PGR1_LB2_MP0_MB_CP, Emulation_Smoke_Block_LK_16x16_2x2_F64F64,
                         velmosa::gemmSuiteParams<velmosa::TestParamsF64F64>());
