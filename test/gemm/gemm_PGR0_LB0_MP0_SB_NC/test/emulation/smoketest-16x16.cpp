// Emulation smoke suites: one suite per element-type pair, each with a few
// tile shapes in all four A/B layouts and one small case per kernel. The
// suites of 8-bit float inputs are empty on targets without that kind.
#include <memory>
#include <tuple>
#include <vector>

#include "kernel_generator.hpp"
#include "gemm/gemm_PGR0_LB0_MP0_SB_NC/detail/kernel_generator_impl.hpp"
#include "gemm/gemm_PGR0_LB0_MP0_SB_NC/test/emulation/common_test_emulation_params.hpp"
#include "gemm/gemm_PGR0_LB0_MP0_SB_NC/test/kernel_classes.hpp"
#include "gemm/gemm_PGR0_LB0_MP0_SB_NC/test/kernel_lists.hpp"
#include "gemm/gemm_suite_params.hpp"

namespace velmosa {

// The classes that the benchmark units compile; the smoke suites' 32x32x8,
// 32x32x2 and depth-4 classes are compiled here.
VELMOSA_SB_IN_ALL_LAYOUTS(VELMOSA_SB_DECLARE_CLASS, 16, 16, 16, _Float16, float, float)
VELMOSA_SB_IN_ALL_LAYOUTS(VELMOSA_SB_DECLARE_CLASS, 16, 16, 16, zel_bfloat16, float, float)
VELMOSA_SB_IN_ALL_LAYOUTS(VELMOSA_SB_DECLARE_CLASS, 32, 32, 16, signed char, int, int)
VELMOSA_SB_IN_ALL_LAYOUTS(VELMOSA_SB_DECLARE_CLASS, 16, 16, 32, signed char, int, int)
VELMOSA_SB_IN_ALL_LAYOUTS(VELMOSA_SB_DECLARE_CLASS, 16, 16, 32, __zel_fp8_e4m3, float, float)
VELMOSA_SB_IN_ALL_LAYOUTS(VELMOSA_SB_DECLARE_CLASS, 16, 16, 32, __zel_fp8_e5m2, float, float)
VELMOSA_SB_IN_ALL_LAYOUTS(VELMOSA_SB_DECLARE_CLASS, 16, 16, 32, __zel_fp8_e4m3_fnuz, float, float)
VELMOSA_SB_IN_ALL_LAYOUTS(VELMOSA_SB_DECLARE_CLASS, 16, 16, 32, __zel_fp8_e5m2_fnuz, float, float)

namespace {

// The suite's kernels: its types and blocks in all four A/B layouts.
template <typename Types, typename... Blocks>
struct SmokeParams : public EmulationCommonTestParams {
    using Kernels =
        catalogue::KernelListT<std::tuple<Types>, std::tuple<Blocks...>, catalogue::AllLayouts>;

    // Kernels has one entry per block and layout pair, with layouts varying fastest: two blocks in
    // four layouts give 2 x 4 = 8 entries, the first four of them for the first block.
    static std::vector<std::shared_ptr<KernelI>> kernels() {
        return KernelGenerator<Kernels, KernelGenerator_PGR0_LB0_MP0_SB_NC>::generate();
    }
};

using catalogue::Block;

// The 16x16x16 classes are declared extern above and need a definition from a benchmark unit at
// link time. The 32x32x8 ones are in no declaration, so using them here instantiates them in this
// unit.
struct TestParamsF16F32 : SmokeParams<catalogue::F16F32, Block<16, 16, 16>, Block<32, 32, 8>> {};
struct TestParamsBF16F32 : SmokeParams<catalogue::BF16F32, Block<16, 16, 16>, Block<32, 32, 8>> {};
// Both blocks are declared extern above, so this suite leans entirely on classes compiled
// elsewhere. A block added here needs an extern declaration just when a benchmark unit defines its
// class.
struct TestParamsI8I32 : SmokeParams<catalogue::I8I32, Block<32, 32, 16>, Block<16, 16, 32>> {};
// Depths 4 and 2 appear in neither Blocks16x16 nor Blocks32x32, so no benchmark list supplies
// these classes. Declaring them extern would leave them undefined at link time.
struct TestParamsF32F32 : SmokeParams<catalogue::F32F32, Block<16, 16, 4>, Block<32, 32, 2>> {};
// A single block in four layouts gives 4 kernels.
struct TestParamsF64F64 : SmokeParams<catalogue::F64F64, Block<16, 16, 4>> {};
// The four 8-bit float suites share one shape, 16x16x32, but their input types differ, so each
// needs its own extern declaration above.
struct TestParamsF8F32 : SmokeParams<catalogue::F8F32, Block<16, 16, 32>> {};
struct TestParamsBF8F32 : SmokeParams<catalogue::BF8F32, Block<16, 16, 32>> {};
struct TestParamsF8fnuzF32 : SmokeParams<catalogue::F8fnuzF32, Block<16, 16, 32>> {};
struct TestParamsBF8fnuzF32 : SmokeParams<catalogue::BF8fnuzF32, Block<16, 16, 32>> {};

}  // namespace
}  // namespace velmosa

// The fixture adds nothing to GemmTest; it gives the suite a name of its own, which ties TEST_P to
// the instantiation below. The 16x16 in that name does not bound the tiles, since the parameters
// also hold 32x32x8 blocks.
class EmulationSmoke_16x16_2x2_F16F32 : public velmosa::GemmTest {};
// The call in the body resolves to the member inherited from GemmTest, as the macro turns the test
// name into part of a class name and not into a method.
TEST_P(EmulationSmoke_16x16_2x2_F16F32, RunKernelWithoutWarmup) { RunKernelWithoutWarmup(); }
// GoogleTest evaluates the parameter expression while InitGoogleTest registers the tests, so the
// list of cases is fixed before a test body runs.
INSTANTIATE_TEST_SUITE_P(Gemm_PGR0_LB0_MP0_SB_NC, EmulationSmoke_16x16_2x2_F16F32,
                         velmosa::gemmSuiteParams<velmosa::TestParamsF16F32>());

class EmulationSmoke_16x16_2x2_BF16F32 : public velmosa::GemmTest {};
TEST_P(EmulationSmoke_16x16_2x2_BF16F32, RunKernelWithoutWarmup) { RunKernelWithoutWarmup(); }
INSTANTIATE_TEST_SUITE_P(Gemm_PGR0_LB0_MP0_SB_NC, EmulationSmoke_16x16_2x2_BF16F32,
                         velmosa::gemmSuiteParams<velmosa::TestParamsBF16F32>());

class EmulationSmoke_16x16_2x2_I8I32 : public velmosa::GemmTest {};
TEST_P(EmulationSmoke_16x16_2x2_I8I32, RunKernelWithoutWarmup) { RunKernelWithoutWarmup(); }
INSTANTIATE_TEST_SUITE_P(Gemm_PGR0_LB0_MP0_SB_NC, EmulationSmoke_16x16_2x2_I8I32,
                         velmosa::gemmSuiteParams<velmosa::TestParamsI8I32>());

class EmulationSmoke_16x16_2x2_F32F32 : public velmosa::GemmTest {};
TEST_P(EmulationSmoke_16x16_2x2_F32F32, RunKernelWithoutWarmup) { RunKernelWithoutWarmup(); }
INSTANTIATE_TEST_SUITE_P(Gemm_PGR0_LB0_MP0_SB_NC, EmulationSmoke_16x16_2x2_F32F32,
                         velmosa::gemmSuiteParams<velmosa::TestParamsF32F32>());

class EmulationSmoke_16x16_2x2_F64F64 : public velmosa::GemmTest {};
TEST_P(EmulationSmoke_16x16_2x2_F64F64, RunKernelWithoutWarmup) { RunKernelWithoutWarmup(); }
// Like the suites above it, this one has no allowance for being empty: if its parameter list came
// out empty, GoogleTest would add a failing test in its place.
INSTANTIATE_TEST_SUITE_P(Gemm_PGR0_LB0_MP0_SB_NC, EmulationSmoke_16x16_2x2_F64F64,
                         velmosa::gemmSuiteParams<velmosa::TestParamsF64F64>());

// The 8-bit float suites exist only on targets with their kind.
class EmulationSmoke_16x16_2x2_F8F32 : public velmosa::GemmTest {};
TEST_P(EmulationSmoke_16x16_2x2_F8F32, RunKernelWithoutWarmup) { RunKernelWithoutWarmup(); }
INSTANTIATE_TEST_SUITE_P(Gemm_PGR0_LB0_MP0_SB_NC, EmulationSmoke_16x16_2x2_F8F32,
                         velmosa::gemmSuiteParams<velmosa::TestParamsF8F32>());
// GoogleTest treats an instantiation that yields no parameters like a missing one and reports a
// failure. This line accepts that outcome, so a target without this float kind can still pass the
// run.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EmulationSmoke_16x16_2x2_F8F32);

class EmulationSmoke_16x16_2x2_BF8F32 : public velmosa::GemmTest {};
TEST_P(EmulationSmoke_16x16_2x2_BF8F32, RunKernelWithoutWarmup) { RunKernelWithoutWarmup(); }
INSTANTIATE_TEST_SUITE_P(Gemm_PGR0_LB0_MP0_SB_NC, EmulationSmoke_16x16_2x2_BF8F32,
                         velmosa::gemmSuiteParams<velmosa::TestParamsBF8F32>());
// The allowance is registered by suite name, so the one given for F8F32 does not cover this suite.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EmulationSmoke_16x16_2x2_BF8F32);

class EmulationSmoke_16x16_2x2_F8fnuzF32 : public velmosa::GemmTest {};
TEST_P(EmulationSmoke_16x16_2x2_F8fnuzF32, RunKernelWithoutWarmup) { RunKernelWithoutWarmup(); }
INSTANTIATE_TEST_SUITE_P(Gemm_PGR0_LB0_MP0_SB_NC, EmulationSmoke_16x16_2x2_F8fnuzF32,
                         velmosa::gemmSuiteParams<velmosa::TestParamsF8fnuzF32>());
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EmulationSmoke_16x16_2x2_F8fnuzF32);

class EmulationSmoke_16x16_2x2_BF8fnuzF32 : public velmosa::GemmTest {};
TEST_P(EmulationSmoke_16x16_2x2_BF8fnuzF32, RunKernelWithoutWarmup) { RunKernelWithoutWarmup(); }
INSTANTIATE_TEST_SUITE_P(Gemm_PGR0_LB0_MP0_SB_NC, EmulationSmoke_16x16_2x2_BF8fnuzF32,
                         velmosa::gemmSuiteParams<velmosa::TestParamsBF8fnuzF32>());
// A further 8-bit float suite needs the same set: parameter struct, fixture, test, instantiation
// and this allowance.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EmulationSmoke_16x16_2x2_BF8fnuzF32);
