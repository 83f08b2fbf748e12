// Wave-level suite WV_16x16_TT_1x1_F64: double inputs with 16x16 tiles of
// depth 16 and 32, A and B row-major, 1 x 1 blocks per wave; both LDS
// layouts and both wave-level staging orders.
#include <memory>
#include <vector>

#include "kernel_generator.hpp"
#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/detail/kernel_generator_impl.hpp"
#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/test/common_test_params.hpp"
#include "gemm/gemm_suite_params.hpp"
#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/test/wave/kernel_lists.hpp"

namespace velmosa {
namespace {

struct TestParams : public CommonTestParams {
    using Kernels = wave_level::Kernels16x16Deep<cooperative::F64Only, cooperative::TT>;

    static std::vector<std::shared_ptr<KernelI>> kernels() {
        return KernelGenerator<Kernels, KernelGenerator_PGR1_LB2_MP0_MB_CP>::generate();
    }
};

}  // namespace
}  // namespace velmosa

class WV_16x16_TT_1x1_F64 : public velmosa::GemmTest {};

TEST_P(WV_16x16_TT_1x1_F64, RunKernel) { RunKernel(); }

INSTANTIATE_TEST_SUITE_P(Gemm_PGR1_LB2_MP0_MB_CP, WV_16x16_TT_1x1_F64,
                         velmosa::gemmSuiteParams<velmosa::TestParams>());
