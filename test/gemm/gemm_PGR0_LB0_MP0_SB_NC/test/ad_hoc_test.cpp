// ivdane: one single-block configuration, one case, run without warm-up.
// _Float16 inputs in 16x16x16 tiles, A column-major, B row-major, C and D
// column-major, on a 128 x 128 x 128 problem.
#include <memory>
#include <tuple>
#include <vector>

#include "kernel_generator.hpp"
#include "gemm/gemm_PGR0_LB0_MP0_SB_NC/detail/kernel_generator_impl.hpp"
#include "gemm/gemm_PGR0_LB0_MP0_SB_NC/test/common_test_params.hpp"
#include "gemm/gemm_PGR0_LB0_MP0_SB_NC/test/kernel_lists.hpp"
#include "gemm/gemm_suite_params.hpp"
#include "singleton.hpp"
#include "zel_device.hpp"

namespace velmosa {

// This program's results-header flag.
bool KernelI::sHeaderPrinted = false;

namespace {

struct TestParams : public CommonTestParams {
    using Kernels =
        std::tuple<std::tuple<_Float16, float, float, catalogue::Value<16>, catalogue::Value<16>,
                              catalogue::Value<16>, col_major, row_major, col_major>>;

    static std::vector<std::shared_ptr<KernelI>> kernels() {
        return KernelGenerator<Kernels, KernelGenerator_PGR0_LB0_MP0_SB_NC>::generate();
    }

    // (2 ws, 2) for the device's wave size ws: a 32 x 32 tile of D.
    static std::vector<ThreadBlockT> threadBlocks() {
        const int ws = LazySingleton<ZelDevice>::instance()->warpSize();
        return {{2 * ws, 2}};
    }

    static std::vector<ProblemSizeT> problemSizes() { return {{128, 128, 128}}; }
};

}  // namespace
}  // namespace velmosa

class AdHocTest : public velmosa::GemmTest {};

TEST_P(AdHocTest, RunKernelWithoutWarmup) { RunKernelWithoutWarmup(); }

INSTANTIATE_TEST_SUITE_P(Gemm_PGR0_LB0_MP0_SB_NC, AdHocTest,
                         velmosa::gemmSuiteParams<velmosa::TestParams>());
