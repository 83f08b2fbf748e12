// Benchmark suite _32x32_NN_2x2: every element type but double with 32x32
// tiles of depth 16, A and B column-major, 2 x 2 blocks per wave.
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
    using Kernels = multi_block::KernelListT<multi_block::FirstTenTypes,
                                             multi_block::SquareBlocks<32, 16>,
                                             std::tuple<multi_block::NN>, 2, 2>;

    static std::vector<std::shared_ptr<KernelI>> kernels() {
        return KernelGenerator<Kernels, KernelGenerator_PGR0_LB0_MP0_MB_NC>::generate();
    }
};

}  // namespace
}  // namespace velmosa

class _32x32_NN_2x2 : public velmosa::GemmTest {};

TEST_P(_32x32_NN_2x2, RunKernel) { RunKernel(); }

INSTANTIATE_TEST_SUITE_P(Gemm_PGR0_LB0_MP0_MB_NC, _32x32_NN_2x2,
                         velmosa::gemmSuiteParams<velmosa::TestParams>());
