// Emulation smoke suites: one suite per element-type pair, each with a few
// tile shapes in all four A/B layouts, 4 x 2 blocks per wave and one small
// case per kernel. The suites of 8-bit float inputs are empty on targets
// without that kind.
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

// The suite's kernels: its types and blocks in all four A/B layouts.
template <typename Types, typename... Blocks>
struct SmokeParams : public EmulationCommonTestParams {
    using Kernels = multi_block::KernelListT<std::tuple<Types>, std::tuple<Blocks...>,
                                             multi_block::AllLayouts, 4, 2>;

    // Each derived parameter struct inherits its own version of this function, because Kernels
    // depends on the template arguments.
    static std::vector<std::shared_ptr<KernelI>> kernels() {
        return KernelGenerator<Kernels, KernelGenerator_PGR0_LB0_MP0_MB_NC>::generate();
    }
};

using multi_block::Block;

// One type pair with two tile shapes in four layouts gives 8 list entries. At 4 x 2 blocks a wave
// covers 64 x 32 elements of D with 16x16 tiles and 128 x 64 with 32x32 tiles. The named struct
// also keeps template commas out of the INSTANTIATE macro, where the preprocessor would split
// them.
struct TestParamsF16F32 : SmokeParams<multi_block::F16F32, Block<16, 16, 16>, Block<32, 32, 8>> {};
struct TestParamsBF16F32
    : SmokeParams<multi_block::BF16F32, Block<16, 16, 16>, Block<32, 32, 8>> {};
// The depth falls as the tile widens, so both shapes have the same number of A elements per block:
// 32 * 16 = 16 * 32 = 512.
struct TestParamsI8I32 : SmokeParams<multi_block::I8I32, Block<32, 32, 16>, Block<16, 16, 32>> {};
struct TestParamsF32F32 : SmokeParams<multi_block::F32F32, Block<16, 16, 4>, Block<32, 32, 2>> {};
// A single shape, so 4 list entries instead of 8.
struct TestParamsF64F64 : SmokeParams<multi_block::F64F64, Block<16, 16, 4>> {};
struct TestParamsF8F32 : SmokeParams<multi_block::F8F32, Block<16, 16, 32>> {};
struct TestParamsBF8F32 : SmokeParams<multi_block::BF8F32, Block<16, 16, 32>> {};
struct TestParamsF8fnuzF32 : SmokeParams<multi_block::F8fnuzF32, Block<16, 16, 32>> {};
struct TestParamsBF8fnuzF32 : SmokeParams<multi_block::BF8fnuzF32, Block<16, 16, 32>> {};

}  // namespace
}  // namespace velmosa

class _EmulationSmoke_16x16_4x2_F16F32 : public velmosa::GemmTest {};
TEST_P(_EmulationSmoke_16x16_4x2_F16F32, RunKernelWithoutWarmup) { RunKernelWithoutWarmup(); }
// The parameter struct sits in an unnamed namespace inside velmosa, yet the qualified name still
// finds it within this source file.
INSTANTIATE_TEST_SUITE_P(Gemm_PGR0_LB0_MP0_MB_NC, _EmulationSmoke_16x16_4x2_F16F32,
                         velmosa::gemmSuiteParams<velmosa::TestParamsF16F32>());

class _EmulationSmoke_16x16_4x2_BF16F32 : public velmosa::GemmTest {};
TEST_P(_EmulationSmoke_16x16_4x2_BF16F32, RunKernelWithoutWarmup) { RunKernelWithoutWarmup(); }
// All suites here share this prefix. The full names stay distinct because the suite name follows
// it, and that pair must remain unique in the program.
INSTANTIATE_TEST_SUITE_P(Gemm_PGR0_LB0_MP0_MB_NC, _EmulationSmoke_16x16_4x2_BF16F32,
                         velmosa::gemmSuiteParams<velmosa::TestParamsBF16F32>());

// The 16x16 in the suite name does not describe all its tiles: this list also has 32x32x16, which
// matters when filtering by name.
class _EmulationSmoke_16x16_4x2_I8I32 : public velmosa::GemmTest {};
TEST_P(_EmulationSmoke_16x16_4x2_I8I32, RunKernelWithoutWarmup) { RunKernelWithoutWarmup(); }
INSTANTIATE_TEST_SUITE_P(Gemm_PGR0_LB0_MP0_MB_NC, _EmulationSmoke_16x16_4x2_I8I32,
                         velmosa::gemmSuiteParams<velmosa::TestParamsI8I32>());

class _EmulationSmoke_16x16_4x2_F32F32 : public velmosa::GemmTest {};
TEST_P(_EmulationSmoke_16x16_4x2_F32F32, RunKernelWithoutWarmup) { RunKernelWithoutWarmup(); }
INSTANTIATE_TEST_SUITE_P(Gemm_PGR0_LB0_MP0_MB_NC, _EmulationSmoke_16x16_4x2_F32F32,
                         velmosa::gemmSuiteParams<velmosa::TestParamsF32F32>());

// This suite and those above have no allow marker, so googletest would report a failure if one of
// them ended up without cases.
class _EmulationSmoke_16x16_4x2_F64F64 : public velmosa::GemmTest {};
TEST_P(_EmulationSmoke_16x16_4x2_F64F64, RunKernelWithoutWarmup) { RunKernelWithoutWarmup(); }
INSTANTIATE_TEST_SUITE_P(Gemm_PGR0_LB0_MP0_MB_NC, _EmulationSmoke_16x16_4x2_F64F64,
                         velmosa::gemmSuiteParams<velmosa::TestParamsF64F64>());

// The 8-bit float suites exist only on targets with their kind.
class _EmulationSmoke_16x16_4x2_F8F32 : public velmosa::GemmTest {};
TEST_P(_EmulationSmoke_16x16_4x2_F8F32, RunKernelWithoutWarmup) { RunKernelWithoutWarmup(); }
INSTANTIATE_TEST_SUITE_P(Gemm_PGR0_LB0_MP0_MB_NC, _EmulationSmoke_16x16_4x2_F8F32,
                         velmosa::gemmSuiteParams<velmosa::TestParamsF8F32>());
// An instantiation that yields no values counts for googletest as none at all and normally becomes
// a failing test. This marker permits the empty suite.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(_EmulationSmoke_16x16_4x2_F8F32);

class _EmulationSmoke_16x16_4x2_BF8F32 : public velmosa::GemmTest {};
TEST_P(_EmulationSmoke_16x16_4x2_BF8F32, RunKernelWithoutWarmup) { RunKernelWithoutWarmup(); }
INSTANTIATE_TEST_SUITE_P(Gemm_PGR0_LB0_MP0_MB_NC, _EmulationSmoke_16x16_4x2_BF8F32,
                         velmosa::gemmSuiteParams<velmosa::TestParamsBF8F32>());
// The marker works through the suite's name as text, so renaming the class means renaming it here
// as well.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(_EmulationSmoke_16x16_4x2_BF8F32);

// A target takes one kind of 8-bit float, so the fnuz suites and the two before them do not both
// have cases on the same target.
class _EmulationSmoke_16x16_4x2_F8fnuzF32 : public velmosa::GemmTest {};
TEST_P(_EmulationSmoke_16x16_4x2_F8fnuzF32, RunKernelWithoutWarmup) { RunKernelWithoutWarmup(); }
INSTANTIATE_TEST_SUITE_P(Gemm_PGR0_LB0_MP0_MB_NC, _EmulationSmoke_16x16_4x2_F8fnuzF32,
                         velmosa::gemmSuiteParams<velmosa::TestParamsF8fnuzF32>());
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(_EmulationSmoke_16x16_4x2_F8fnuzF32);

class _EmulationSmoke_16x16_4x2_BF8fnuzF32 : public velmosa::GemmTest {};
TEST_P(_EmulationSmoke_16x16_4x2_BF8fnuzF32, RunKernelWithoutWarmup) { RunKernelWithoutWarmup(); }
INSTANTIATE_TEST_SUITE_P(Gemm_PGR0_LB0_MP0_MB_NC, _EmulationSmoke_16x16_4x2_BF8fnuzF32,
                         velmosa::gemmSuiteParams<velmosa::TestParamsBF8fnuzF32>());
// Each suite that may be empty needs its own marker; the one for F8fnuzF32 does not extend to this
// suite.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(_EmulationSmoke_16x16_4x2_BF8fnuzF32);
