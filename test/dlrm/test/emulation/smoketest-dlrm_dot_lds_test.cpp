// glenmar's smoke catalogue: the 16-wide LDS-staged kernels on the smallest
// size, without warm-up.
#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>

#include "dlrm/detail/dlrm_dot_lds.hpp"
#include "dlrm/test/dlrm_dot_test.hpp"
#include "dlrm/test/emulation/smoketest-emulation_dlrm_test_params.hpp"
#include "kernel_generator.hpp"

namespace {

// The entry carries three types, and the LdsRF tag in last place is what sets it apart from the
// entries of the direct kernels.
template <typename DataT, uint32_t TileSize>
using LdsEntry = std::tuple<DataT, velmosa::detail::integral_constant<uint32_t, TileSize>, velmosa::LdsRF>;

// The emulation base hides the problemSizes() of DlrmTestParams by name, while thread blocks and
// directions are still inherited. Each kernel object thus gets 1 * 1 * 2 = 2 cases.
struct TestParams : public velmosa::EmulationDlrmTestParams {
    using KernelList = std::tuple<LdsEntry<float, 16>, LdsEntry<_Float16, 16>>;

    static velmosa::KernelGenerator<KernelList, velmosa::DlrmDotLdsGenerator>::ResultT kernels() {
        return velmosa::KernelGenerator<KernelList, velmosa::DlrmDotLdsGenerator>::generate();
    }
};

}  // namespace

class EmulationSmokeDlrmDotLdsTestBasic : public velmosa::DlrmDotTest {};

// The body calls the fixture's RunKernel(), not itself: TEST_P derives a class with a longer name,
// so the method stays visible.
TEST_P(EmulationSmokeDlrmDotLdsTestBasic, RunKernel) { RunKernel(); }

INSTANTIATE_TEST_SUITE_P(DlrmKernelTests, EmulationSmokeDlrmDotLdsTestBasic,
                         ::testing::Combine(::testing::ValuesIn(TestParams::kernels()),
                                            ::testing::ValuesIn(TestParams::threadBlocks()),
                                            ::testing::ValuesIn(TestParams::problemSizes()),
                                            ::testing::ValuesIn(TestParams::passDirections())));
