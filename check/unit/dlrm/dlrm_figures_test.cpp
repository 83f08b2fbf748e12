// Timing and rating of DLRM cases on the fixed event clock, to the last
// printed digit. The process runs on tarnc with
// KORZEL_FIXED_CLOCK=250000,0 (0.25 ms a launch) on one compute unit at
// 1 MHz (KORZEL_CU_COUNT=1, KORZEL_CLOCK_KHZ=1000): peaks of 0.256 GFlop/s
// for float and 1.024 GFlop/s for half precision.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zel/emulation.h>

#include "dlrm/dlrm_kernel_base_impl.hpp"
#include "dlrm_probe.hpp"

namespace {

using dlrm_test::Probe;
using velmosa::DlrmDirection_t;

// (M, K, B) = (32, 64, 2). Forward: 2 M M K B = 0.000262144 GFlop over five
// launches of 0.25 ms. Backward: 2 M K K B = 0.000524288 GFlop over five
// repetitions of two launches (reconstruction, backward).
template <typename Kernel>
void checkRows(const std::string& forward, const std::string& backward) {
    Probe<Kernel> kernel;
    const int64_t x = 2 * dlrm_test::waveSize();
    for (const auto& [direction, expected] :
         {std::pair{DlrmDirection_t::Forward, forward}, {DlrmDirection_t::Backward, backward}}) {
        kernel.setup(velmosa::ProblemParams{{x, 1}, {32, 64, 2}, direction});
        ASSERT_TRUE(kernel.mRunFlag);
        kernel.exec();
        std::ostringstream row;
        kernel.printKernel(row);
        EXPECT_EQ(row.str(), expected + "\n");
    }
}

TEST(DlrmFigures, RowsOnTheFixedClock) {
    ASSERT_TRUE(zel_emulation::fixedClock().enabled);
    checkRows<velmosa::DlrmDotKernel<16, float>>(
        "16, f32, Forwards, 32, 64, 2, 1.25, 0.000262144, 0.00104858, 410, BENCH",
        "16, f32, Backwards, 32, 64, 2, 2.5, 0.000524288, 0.00104858, 410, BENCH");
    checkRows<velmosa::DlrmDotLdsKernel<32, _Float16, velmosa::LdsRF>>(
        "32, f16, Forwards, 32, 64, 2, 1.25, 0.000262144, 0.00104858, 102, BENCH",
        "32, f16, Backwards, 32, 64, 2, 2.5, 0.000524288, 0.00104858, 102, BENCH");
    checkRows<velmosa::DlrmDotLdsKernel<16, float, velmosa::LdsRF>>(
        "16, f32, Forwards, 32, 64, 2, 1.25, 0.000262144, 0.00104858, 410, BENCH",
        "16, f32, Backwards, 32, 64, 2, 2.5, 0.000524288, 0.00104858, 410, BENCH");
    checkRows<velmosa::DlrmDotKernel<32, _Float16>>(
        "32, f16, Forwards, 32, 64, 2, 1.25, 0.000262144, 0.00104858, 102, BENCH",
        "32, f16, Backwards, 32, 64, 2, 2.5, 0.000524288, 0.00104858, 102, BENCH");
}

// The work of a case whose M x M (forward) or M x K (backward) passes 2^32,
// figured without running it: in 32 bits 65536 x 65536 would be 0.
TEST(DlrmFigures, ProblemSizePastFourGigaProducts) {
    using velmosa::detail::problemGFlops;
    EXPECT_DOUBLE_EQ(problemGFlops(65536, 65536, 2, 16), 2.0 * 4294967296.0 * 2 * 16 * 1e-9);
    EXPECT_DOUBLE_EQ(problemGFlops(65536, 65537, 1, 65537), 2.0 * 4295032832.0 * 65537 * 1e-9);
    // The largest catalogue case keeps its figure.
    EXPECT_DOUBLE_EQ(problemGFlops(1024, 1024, 64, 1024), 137.438953472);
}

}  // namespace
