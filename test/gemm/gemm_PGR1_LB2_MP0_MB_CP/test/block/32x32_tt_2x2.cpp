// Block-level suite BLK_32x32_TT_2x2: the first ten element types with 32x32x16
// tiles, A and B row-major, 2 x 2 blocks per wave; both LDS layouts and
// the LdsNT and LdsTN staging orders.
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
VELMOSA_BLK_SHARED_32X32_SUITE(VELMOSA_BLK_DEFINE_CLASS, row_major, row_major)

namespace {

struct TestParams : public CommonTestParams {
    using Kernels = block_level::Kernels32x32<cooperative::TT, block_level::LdsConfigs, 2>;

    static std::vector<std::shared_ptr<KernelI>> kernels() {
        return KernelGenerator<Kernels, KernelGenerator_PGR1_LB2_MP0_MB_CP>::generate();
    }
};

}  // namespace
}  // namespace velmosa

class BLK_32x32_TT_2x2 : public velmosa::GemmTest {};

TEST_P(BLK_32x32_TT_2x2, RunKernel) { RunKernel(); }

INSTANTIATE_TEST_SUITE_P(Gemm_PGR1_LB2_MP0_MB_CP, BLK_32x32_TT_2x2,
                         velmosa::gemmSuiteParams<velmosa::TestParams>());
