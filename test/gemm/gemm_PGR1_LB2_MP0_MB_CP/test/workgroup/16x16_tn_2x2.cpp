// Workgroup-level suite WG_16x16_TN_2x2: every element type with 16x16x16 tiles;
// A row-major, B column-major, 2 x 2 blocks per wave; both LDS layouts and both workgroup staging
// orders.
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
        cooperative::AllTypes, std::tuple<cooperative::Block<16, 16, 16>>,
        std::tuple<cooperative::TN>, cooperative::ColMajorCD, cooperative::BothLds,
        cooperative::WorkgroupConfigs, std::tuple<cooperative::WaveBlocks<2, 2>>>;

    static std::vector<std::shared_ptr<KernelI>> kernels() {
        return KernelGenerator<Kernels, KernelGenerator_PGR1_LB2_MP0_MB_CP>::generate();
    }
};

}  // namespace
}  // namespace velmosa

class WG_16x16_TN_2x2 : public velmosa::GemmTest {};

TEST_P(WG_16x16_TN_2x2, RunKernel) { RunKernel(); }

INSTANTIATE_TEST_SUITE_P(Gemm_PGR1_LB2_MP0_MB_CP, WG_16x16_TN_2x2,
                         velmosa::gemmSuiteParams<velmosa::TestParams>());
