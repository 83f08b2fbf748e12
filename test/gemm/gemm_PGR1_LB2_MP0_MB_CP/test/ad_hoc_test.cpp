// lorvane: one cooperative configuration, one case, run without warm-up.
// zel_bfloat16 inputs in 16x16x16 tiles, A column-major, B, C and D
// row-major, staged column-major by the workgroup (LdsNT), four by four
// blocks per wave, on a 256 x 256 x 1024 problem.
#include <memory>
#include <tuple>
#include <vector>

#include "kernel_generator.hpp"
#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/detail/kernel_generator_impl.hpp"
#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/test/common_test_params.hpp"
#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/test/kernel_lists.hpp"
#include "gemm/gemm_suite_params.hpp"
#include "singleton.hpp"
#include "zel_device.hpp"

namespace velmosa {

// This program's results-header flag.
bool KernelI::sHeaderPrinted = false;

namespace {

struct TestParams : public CommonTestParams {
    using Kernels = std::tuple<std::tuple<
        zel_bfloat16, float, float, cooperative::Value<16>, cooperative::Value<16>,
        cooperative::Value<16>, col_major, row_major, row_major, col_major,
        CooperativeGemm::WorkgroupLevel::LdsNT, cooperative::Value<4>, cooperative::Value<4>>>;

    static std::vector<std::shared_ptr<KernelI>> kernels() {
        return KernelGenerator<Kernels, KernelGenerator_PGR1_LB2_MP0_MB_CP>::generate();
    }

    // (2 ws, 2) for the device's wave size ws: a 128 x 128 tile of D.
    static std::vector<ThreadBlockT> threadBlocks() {
        const int ws = LazySingleton<ZelDevice>::instance()->warpSize();
        return {{2 * ws, 2}};
    }

    static std::vector<ProblemSizeT> problemSizes() { return {{256, 256, 1024}}; }
};

}  // namespace
}  // namespace velmosa

class Wg_AdHocTest : public velmosa::GemmTest {};

TEST_P(Wg_AdHocTest, RunKernelWithoutWarmup) { RunKernelWithoutWarmup(); }

INSTANTIATE_TEST_SUITE_P(Gemm_PGR1_LB2_MP0_MB, Wg_AdHocTest,
                         velmosa::gemmSuiteParams<velmosa::TestParams>());
