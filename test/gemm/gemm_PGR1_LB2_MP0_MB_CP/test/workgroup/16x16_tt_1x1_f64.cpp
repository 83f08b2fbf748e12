// Workgroup-level suite WG_16x16_TT_1x1_F64: double with 16x16 tiles of depth 16 and 32;
// A and B row-major, 1 x 1 blocks per wave; both LDS layouts and both workgroup staging orders.
#include <memory>
#include <tuple>
#include <vector>

#include "kernel_generator.hpp"
#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/detail/kernel_generator_impl.hpp"
#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/test/common_test_params.hpp"
#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/test/kernel_lists.hpp"
#include "gemm/gemm_suite_params.hpp"

namespace velmosa {
namespace {

struct TestParams : public CommonTestParams {
    using Kernels = cooperative::KernelListT<
        cooperative::F64Only,
        std::tuple<cooperative::Block<16, 16, 16>, cooperative::Block<16, 16, 32>>,
        std::tuple<cooperative::TT>, cooperative::ColMajorCD, cooperative::BothLds,
        cooperative::WorkgroupConfigs, std::tuple<cooperative::WaveBlocks<1, 1>>>;

    static std::vector<std::shared_ptr<KernelI>> kernels() {
        return KernelGenerator<Kernels, KernelGenerator_PGR1_LB2_MP0_MB_CP>::generate();
    }
};

}  // namespace
}  // namespace velmosa

class WG_16x16_TT_1x1_F64 : public velmosa::GemmTest {};

TEST_P(WG_16x16_TT_1x1_F64, RunKernel) { RunKernel(); }

INSTANTIATE_TEST_SUITE_P(Gemm_PGR1_LB2_MP0_MB_CP, WG_16x16_TT_1x1_F64,
                         velmosa::gemmSuiteParams<velmosa::TestParams>());
