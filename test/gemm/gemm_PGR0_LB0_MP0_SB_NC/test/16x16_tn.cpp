// Benchmark suite _16x16_TN: every element type with 16x16 tiles of depth
// 16, 32 and 64, A row-major, B column-major.
#include <memory>
#include <vector>

#include "kernel_generator.hpp"
#include "gemm/gemm_PGR0_LB0_MP0_SB_NC/detail/kernel_generator_impl.hpp"
#include "gemm/gemm_PGR0_LB0_MP0_SB_NC/test/common_test_params.hpp"
#include "gemm/gemm_PGR0_LB0_MP0_SB_NC/test/kernel_classes.hpp"
#include "gemm/gemm_PGR0_LB0_MP0_SB_NC/test/kernel_lists.hpp"
#include "gemm/gemm_suite_params.hpp"

namespace velmosa {

// The classes of this suite, also used by the regression suite.
VELMOSA_SB_SUITE_16X16(VELMOSA_SB_DEFINE_CLASS, row_major, col_major)

namespace {

struct TestParams : public CommonTestParams {
    using Kernels = catalogue::KernelListT<catalogue::AllTypes, catalogue::Blocks16x16,
                                           std::tuple<catalogue::TN>>;

    static std::vector<std::shared_ptr<KernelI>> kernels() {
        return KernelGenerator<Kernels, KernelGenerator_PGR0_LB0_MP0_SB_NC>::generate();
    }
};

}  // namespace
}  // namespace velmosa

class _16x16_TN : public velmosa::GemmTest {};

TEST_P(_16x16_TN, RunKernel) { RunKernel(); }

INSTANTIATE_TEST_SUITE_P(Gemm_PGR0_LB0_MP0_SB_NC, _16x16_TN,
                         velmosa::gemmSuiteParams<velmosa::TestParams>());
