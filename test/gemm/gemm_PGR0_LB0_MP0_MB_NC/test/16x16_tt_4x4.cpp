// Benchmark suite _16x16_TT_4x4: every element type with 16x16 tiles of
// depth 16, A and B row-major, 4 x 4 blocks per wave.
#include <memory>
#include <tuple>
#include <vector>

#include "kernel_generator.hpp"
#include "gemm/gemm_PGR0_LB0_MP0_MB_NC/detail/kernel_generator_impl.hpp"
#include "gemm/gemm_PGR0_LB0_MP0_MB_NC/test/common_test_params.hpp"
#include "gemm/gemm_PGR0_LB0_MP0_MB_NC/test/kernel_lists.hpp"
#include "gemm/gemm_suite_params.hpp"

namespace velmosa {
namespace {

struct TestParams : public CommonTestParams {
    using Kernels = multi_block::KernelListT<multi_block::AllTypes,
                                             multi_block::SquareBlocks<16, 16>,
                                             std::tuple<multi_block::TT>, 4, 4>;

    static std::vector<std::shared_ptr<KernelI>> kernels() {
        return KernelGenerator<Kernels, KernelGenerator_PGR0_LB0_MP0_MB_NC>::generate();
    }
};

}  // namespace
}  // namespace velmosa

class _16x16_TT_4x4 : public velmosa::GemmTest {};

TEST_P(_16x16_TT_4x4, RunKernel) { RunKernel(); }

INSTANTIATE_TEST_SUITE_P(Gemm_PGR0_LB0_MP0_MB_NC, _16x16_TT_4x4,
                         velmosa::gemmSuiteParams<velmosa::TestParams>());
