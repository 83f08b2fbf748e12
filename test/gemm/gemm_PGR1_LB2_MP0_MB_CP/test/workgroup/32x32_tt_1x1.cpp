// Workgroup-level suite WG_32x32_TT_1x1: the first ten element types with 32x32x16 tiles;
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
        cooperative::FirstTenTypes, std::tuple<cooperative::Block<32, 32, 16>>,
        std::tuple<cooperative::TT>, cooperative::ColMajorCD, cooperative::BothLds,
        cooperative::WorkgroupConfigs, std::tuple<cooperative::WaveBlocks<1, 1>>>;

    static std::vector<std::shared_ptr<KernelI>> kernels() {
        return KernelGenerator<Kernels, KernelGenerator_PGR1_LB2_MP0_MB_CP>::generate();
    }
};

}  // namespace
}  // namespace velmosa

class WG_32x32_TT_1x1 : public velmosa::GemmTest {};

TEST_P(WG_32x32_TT_1x1, RunKernel) { RunKernel(); }

INSTANTIATE_TEST_SUITE_P(Gemm_PGR1_LB2_MP0_MB_CP, WG_32x32_TT_1x1,
                         velmosa::gemmSuiteParams<velmosa::TestParams>());
