// junmar's smoke catalogue: the 16-wide direct kernels on the smallest
// size, without warm-up.
#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>

#include "dlrm/detail/dlrm_dot.hpp"
#include "dlrm/test/dlrm_dot_test.hpp"
#include "dlrm/test/emulation/smoketest-emulation_dlrm_test_params.hpp"
#include "kernel_generator.hpp"

namespace {

template <typename DataT, uint32_t TileSize>
using Entry = std::tuple<DataT, velmosa::detail::integral_constant<uint32_t, TileSize>>;

// Both element types stay in the list, so the smoke run still covers the fixture's release of
// buffers when the resource changes.
struct TestParams : public velmosa::EmulationDlrmTestParams {
    using KernelList = std::tuple<Entry<float, 16>, Entry<_Float16, 16>>;

    static velmosa::KernelGenerator<KernelList, velmosa::DlrmDotGenerator>::ResultT kernels() {
        return velmosa::KernelGenerator<KernelList, velmosa::DlrmDotGenerator>::generate();
    }
};

}  // namespace

class EmulationSmokeDlrmDotTestBasic : public velmosa::DlrmDotTest {};

// With no warm-up, the first execution of each case is also the one validated and reported.
TEST_P(EmulationSmokeDlrmDotTestBasic, RunKernel) { RunKernel(); }

// The lists are static functions without virtual dispatch, so they must be named through this
// TestParams: asking DlrmTestParams for problemSizes() would bring back all four sizes, up to 1024
// x 1024.
INSTANTIATE_TEST_SUITE_P(DlrmKernelTests, EmulationSmokeDlrmDotTestBasic,
                         ::testing::Combine(::testing::ValuesIn(TestParams::kernels()),
                                            ::testing::ValuesIn(TestParams::threadBlocks()),
                                            ::testing::ValuesIn(TestParams::problemSizes()),
                                            ::testing::ValuesIn(TestParams::passDirections())));
