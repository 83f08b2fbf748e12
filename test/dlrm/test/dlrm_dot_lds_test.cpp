// glenmar's benchmark catalogue: the LDS-staged kernels of both element
// types and tile sizes, forward and backward.
#include "dlrm/detail/dlrm_dot_lds.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>

#include "dlrm/test/dlrm_dot_test.hpp"
#include "dlrm/test/dlrm_test_params.hpp"
#include "kernel_generator.hpp"

namespace {

// A std::tuple used as a type list holds only types, so the tile size is wrapped in
// integral_constant.
template <typename DataT, uint32_t TileSize>
using LdsEntry = std::tuple<DataT, velmosa::detail::integral_constant<uint32_t, TileSize>, velmosa::LdsRF>;

// Adds the kernels to the inherited lists. Each kernel object meets one thread block, four sizes
// and two directions, which makes 8 cases.
struct TestParams : public velmosa::DlrmTestParams {
    using KernelList =
        std::tuple<LdsEntry<float, 16>, LdsEntry<float, 32>, LdsEntry<_Float16, 16>, LdsEntry<_Float16, 32>>;

    static velmosa::KernelGenerator<KernelList, velmosa::DlrmDotLdsGenerator>::ResultT kernels() {
        return velmosa::KernelGenerator<KernelList, velmosa::DlrmDotLdsGenerator>::generate();
    }
};

}  // namespace

class DlrmDotLdsTestBasic : public velmosa::DlrmDotTest {};

TEST_P(DlrmDotLdsTestBasic, RunKernel) {
    // Only the program's first case is warmed up.
    static bool ranWarmup = false;
    // googletest builds a new fixture object for each case, so a member flag would be lost; the
    // function's static lasts across all cases of this test.
    if (!ranWarmup) {
        Warmup();
        ranWarmup = true;
    }
    RunKernel();
}

// The lists must stand in the order of DlrmTestParamsT. Combine varies the last one fastest, so
// the forward and backward cases of a size are neighbours.
INSTANTIATE_TEST_SUITE_P(DlrmKernelTests, DlrmDotLdsTestBasic,
                         ::testing::Combine(::testing::ValuesIn(TestParams::kernels()),
                                            ::testing::ValuesIn(TestParams::threadBlocks()),
                                            ::testing::ValuesIn(TestParams::problemSizes()),
                                            ::testing::ValuesIn(TestParams::passDirections())));
