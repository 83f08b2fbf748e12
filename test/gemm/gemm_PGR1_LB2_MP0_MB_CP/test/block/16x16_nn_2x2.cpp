// Block-level suite BLK_16x16_NN_2x2: every element type with 16x16x16 tiles,
// A and B column-major, 2 x 2 blocks per wave; both LDS layouts and the
// three block-level staging configurations.
#include <memory>
#include <vector>

#include "kernel_generator.hpp"
#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/detail/kernel_generator_impl.hpp"
#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/test/block/kernel_lists.hpp"
#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/test/block/shared_kernels.hpp"
#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/test/common_test_params.hpp"
#include "gemm/gemm_suite_params.hpp"

namespace velmosa {

// The classes the smoke suites share.
VELMOSA_BLK_SHARED_16X16_SUITE(VELMOSA_BLK_DEFINE_CLASS, col_major, col_major)

// The suite's kernels, also run by its regression suite.
template <typename LayoutsAB>
std::vector<std::shared_ptr<KernelI>> block_level::kernels16x16Of2x2() {
    using Kernels = block_level::Kernels16x16<LayoutsAB, 2>;
    return KernelGenerator<Kernels, KernelGenerator_PGR1_LB2_MP0_MB_CP>::generate();
}
template std::vector<std::shared_ptr<KernelI>> block_level::kernels16x16Of2x2<cooperative::NN>();

namespace {

struct TestParams : public CommonTestParams {
    static std::vector<std::shared_ptr<KernelI>> kernels() {
        return block_level::kernels16x16Of2x2<cooperative::NN>();
    }
};

}  // namespace
}  // namespace velmosa

class BLK_16x16_NN_2x2 : public velmosa::GemmTest {};

TEST_P(BLK_16x16_NN_2x2, RunKernel) { RunKernel(); }

INSTANTIATE_TEST_SUITE_P(Gemm_PGR1_LB2_MP0_MB_CP, BLK_16x16_NN_2x2,
                         velmosa::gemmSuiteParams<velmosa::TestParams>());
