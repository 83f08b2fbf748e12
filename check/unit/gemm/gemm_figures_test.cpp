// Timing and rating of GEMM cases on the fixed event clock, to the last
// printed digit. The process runs with KORZEL_FIXED_CLOCK=250000,125000
// (0.25 ms a kernel launch, 0.125 ms a BLAS call) on one compute unit at
// 1 MHz (KORZEL_CU_COUNT=1, KORZEL_CLOCK_KHZ=1000), so the peaks are tiny
// and every efficiency is far from zero; once on tarna and once on tarnc,
// whose peak multipliers differ.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zel/emulation.h>

#include "gemm/gemm_type_names.hpp"
#include "gemm_check_util.hpp"

namespace {

using namespace gemm_check;

constexpr uint32_t kM = 32, kN = 48, kK = 64;

bool onTarna() { return zel_emulation::device().profile == "tarna"; }

// Flops per clock per compute unit of an input type on this device.
struct Multiplier {
    int tarna, other;
    int here() const { return onTarna() ? tarna : other; }
};

// The printed figures: elapsedMs, GFlops, TFlops/s, efficiency, and for the
// full form the reference's TFlops/s and efficiency, then the result.
std::string figures(const std::string& row) {
    size_t at = 0;
    for (int column = 0; column < 16; ++column) at = row.find(", ", at) + 2;
    return row.substr(at);
}

// 2 * 32 * 48 * 64 flops = 0.000196608 GFlop. Five hot launches of 0.25 ms
// sum to 1.25 ms: 0.000786432 TFlop/s. Five reference calls of 0.125 ms:
// 0.001572864 TFlop/s. One unit at 1 MHz has a peak of multiplier / 1000
// GFlop/s.
std::string expectedFigures(int multiplier, bool withReference) {
    const char* kernel[] = {"0", "77", "154", "307"};  // multipliers 0, 1024, 512, 256
    const char* reference[] = {"0", "154", "307", "614"};
    const int slot = multiplier == 0 ? 0 : multiplier == 1024 ? 1 : multiplier == 512 ? 2 : 3;
    std::string text = std::string("1.25, 0.000196608, 0.000786432, ") + kernel[slot] + ", ";
    if (withReference) text += std::string("0.001573, ") + reference[slot] + ", ";
    return text + "BENCH\n";
}

template <typename InputT, typename OutputT, uint32_t BlockK, typename LayoutA, typename LayoutB,
          typename LayoutCD>
void checkFigures(const char* label, Multiplier multiplier) {
    SCOPED_TRACE(label);
    TestKernel<16, 16, BlockK, InputT, OutputT, OutputT, LayoutA, LayoutB, LayoutCD> kernel;
    kernel.setup(problem(64, 1, kM, kN, kK, 0.75, -1.25));
    ASSERT_TRUE(kernel.mRunFlag);
    kernel.exec();

    const bool withReference = !velmosa::detail::kIsFloat8<InputT>;
    const int perClock = multiplier.here();
    const double peak = 1 * perClock * 1 * 0.001;
    EXPECT_EQ(velmosa::LazySingleton<velmosa::ZelDevice>::instance()->peakGFlopsPerSec<InputT>(),
              peak);
    EXPECT_EQ(kernel.mElapsedTimeMs, 1.25);
    EXPECT_DOUBLE_EQ(kernel.mTotalGFlops, 0.000196608);
    EXPECT_DOUBLE_EQ(kernel.mMeasuredTFlopsPerSec, 0.000786432);
    if (withReference) {
        EXPECT_DOUBLE_EQ(kernel.mRefMeasuredTFlopsPerSec, 0.001572864);
    }
    std::ostringstream row;
    kernel.printKernel(row);
    EXPECT_EQ(figures(row.str()), expectedFigures(perClock, withReference)) << row.str();
}

TEST(GemmFigures, EveryElementTypeAgainstItsPeak) {
    ASSERT_TRUE(zel_emulation::fixedClock().enabled);
    checkFigures<zel_bfloat16, float, 16, row_major, col_major, col_major>("bf16", {512, 1024});
    checkFigures<_Float16, float, 16, col_major, row_major, row_major>("f16", {1024, 1024});
    checkFigures<__half, float, 16, row_major, row_major, col_major>("h16", {1024, 1024});
    checkFigures<float, float, 16, col_major, col_major, row_major>("f32", {256, 256});
    checkFigures<velmosa_xfloat32, float, 16, row_major, col_major, row_major>("xf32", {0, 0});
    checkFigures<double, double, 16, col_major, row_major, col_major>("f64", {0, 256});
    checkFigures<signed char, int, 16, row_major, row_major, row_major>("i8", {1024, 1024});
    checkFigures<__zel_fp8_e4m3, float, 32, row_major, col_major, col_major>("f8", {0, 0});
    checkFigures<__zel_fp8_e4m3_fnuz, float, 32, col_major, col_major, col_major>("f8(fnuz)",
                                                                                   {0, 0});
    checkFigures<__zel_fp8_e5m2, float, 32, row_major, row_major, row_major>("bf8", {0, 0});
    checkFigures<__zel_fp8_e5m2_fnuz, float, 32, col_major, row_major, row_major>("bf8(fnuz)",
                                                                                   {0, 0});
}

// The cold runs lie outside the timed runs, and each hot run is timed by
// itself: more cold runs change nothing, more hot runs add to the sum but
// not to the throughput.
TEST(GemmFigures, ColdRunsAreUntimedAndHotRunsSummed) {
    TestKernel<16, 16, 16, float, float, float, row_major, col_major, col_major> kernel;
    kernel.setup(problem(64, 1, kM, kN, kK));
    ASSERT_TRUE(kernel.mRunFlag);
    kernel.mColdRuns = 3;
    kernel.mHotRuns = 2;
    kernel.exec();
    EXPECT_EQ(kernel.mElapsedTimeMs, 0.5);
    EXPECT_DOUBLE_EQ(kernel.mMeasuredTFlopsPerSec, 0.000786432);
    EXPECT_DOUBLE_EQ(kernel.mRefMeasuredTFlopsPerSec, 0.001572864);
}

}  // namespace
