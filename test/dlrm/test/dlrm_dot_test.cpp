// junmar's benchmark catalogue: the direct kernels of both element
// types and tile sizes, forward and backward.
#include "dlrm/detail/dlrm_dot.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>

#include "dlrm/test/dlrm_dot_test.hpp"
#include "dlrm/test/dlrm_test_params.hpp"
#include "kernel_generator.hpp"

namespace {

template <typename DataT, uint32_t TileSize>
using Entry = std::tuple<DataT, velmosa::detail::integral_constant<uint32_t, TileSize>>;

// The unnamed namespace keeps this TestParams local to its source file, so other catalogues can
// use the same name for different kernels.
struct TestParams : public velmosa::DlrmTestParams {
    using KernelList =
        std::tuple<Entry<float, 16>, Entry<float, 32>, Entry<_Float16, 16>, Entry<_Float16, 32>>;

    // googletest calls this while it registers the parameterized tests, not during static
    // initialization.
    static velmosa::KernelGenerator<KernelList, velmosa::DlrmDotGenerator>::ResultT kernels() {
        return velmosa::KernelGenerator<KernelList, velmosa::DlrmDotGenerator>::generate();
    }
};

}  // namespace

// Adds nothing to the fixture but a suite name of its own, under which its cases are listed and
// filtered.
class DlrmDotTestBasic : public velmosa::DlrmDotTest {};

TEST_P(DlrmDotTestBasic, RunKernel) {
    // Only the program's first case is warmed up.
    static bool ranWarmup = false;
    if (!ranWarmup) {
        // SetUp() has already prepared the kernel, so this is an extra exec() on the same case,
        // neither validated nor reported; RunKernel() below executes it again.
        Warmup();
        ranWarmup = true;
    }
    RunKernel();
}

INSTANTIATE_TEST_SUITE_P(DlrmKernelTests, DlrmDotTestBasic,
                         ::testing::Combine(::testing::ValuesIn(TestParams::kernels()),
                                            ::testing::ValuesIn(TestParams::threadBlocks()),
                                            ::testing::ValuesIn(TestParams::problemSizes()),
                                            ::testing::ValuesIn(TestParams::passDirections())));
