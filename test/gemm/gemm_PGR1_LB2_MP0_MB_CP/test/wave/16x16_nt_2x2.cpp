// Wave-level suite WV_16x16_NT_2x2: every element type with 16x16x16 tiles,
// A column-major, B row-major, 2 x 2 blocks per wave; both LDS layouts and both
// wave-level staging orders.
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
    using Kernels = wave_level::Kernels16x16<cooperative::NT, 2>;

    static std::vector<std::shared_ptr<KernelI>> kernels() {
        return KernelGenerator<Kernels, KernelGenerator_PGR1_LB2_MP0_MB_CP>::generate();
    }
};

}  // namespace
}  // namespace velmosa

class WV_16x16_NT_2x2 : public velmosa::GemmTest {};

TEST_P(WV_16x16_NT_2x2, RunKernel) { RunKernel(); }

INSTANTIATE_TEST_SUITE_P(Gemm_PGR1_LB2_MP0_MB_CP, WV_16x16_NT_2x2,
                         velmosa::gemmSuiteParams<velmosa::TestParams>());
