// Set-up and timed execution of DLRM cases, observed through the launch log
// of the emulated runtime: the fills, the benchmarked launches with their
// geometry, the reconstruction before every backward launch, and the
// measured figures.
#include <gtest/gtest.h>
#include <zel/emulation.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "dlrm/dlrm_kernel_base_impl.hpp"
#include "dlrm_probe.hpp"

namespace {

using dlrm_test::Probe;
using velmosa::DlrmDirection_t;
using velmosa::ProblemParams;

// Runs on every supported device.
using LdsHalf = Probe<velmosa::DlrmDotLdsKernel<16, _Float16, velmosa::LdsRF>>;
using DirectHalf = Probe<velmosa::DlrmDotKernel<16, _Float16>>;

// The block is two waves wide, 128 threads on wave 64 and 64 on wave 32, so it covers two tiles of
// rows on either device and the expected grids below hold for both.
ProblemParams problem(int64_t m, int64_t k, int64_t b, DlrmDirection_t direction) {
    const int64_t x = 2 * dlrm_test::waveSize();
    return ProblemParams{{x, 1}, {m, k, b}, direction};
}

std::vector<std::string> kernelNames(const std::vector<zel_emulation::LaunchRecord>& launches) {
    std::vector<std::string> names;
    for (const auto& launch : launches) names.push_back(launch.kernel);
    return names;
}

// Each axis has its own check, so a failure names the axis that differs.
void expectDim(const dim3& actual, const dim3& expected) {
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
}

// Checks the forward path in two stages: setup() may launch the input fill and nothing else, and
// exec() may launch the benchmarked kernel and nothing else.
TEST(DlrmExec, ForwardCaseFillsTheInputThenTimesFiveLaunches) {
    LdsHalf kernel;
    zel_emulation::clearLaunches();
    kernel.setup(problem(64, 32, 3, DlrmDirection_t::Forward));
    ASSERT_TRUE(kernel.mRunFlag);
    auto launches = zel_emulation::launches();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].kernel, "fillKernel");
    // One sample holds 64 x 32 = 2048 elements, which is two fill blocks of 1024; the three
    // samples lie along z.
    expectDim(launches[0].grid, dim3(2, 1, 3));
    expectDim(launches[0].block, dim3(1024, 1, 1));

    // Emptied again so that the fill from setup() is not counted among the timed launches.
    zel_emulation::clearLaunches();
    kernel.exec();
    launches = zel_emulation::launches();
    ASSERT_EQ(launches.size(), 5u);
    const dim3 grid = kernel.gridDim();
    // Two waves of 16 rows cover 32 rows a block, so 64 rows need 2 blocks in x; the 64 columns of
    // the M x M output need 64 / 16 = 4 in y.
    expectDim(grid, dim3(2, 4, 3));
    for (const auto& launch : launches) {
        EXPECT_EQ(launch.kernel, "dlrmDotFwdLds");
        EXPECT_EQ(launch.handle, reinterpret_cast<const void*>(kernel.kernelFwdImpl()));
        EXPECT_EQ(launch.status, zelSuccess);
        expectDim(launch.grid, grid);
        expectDim(launch.block, dim3(2 * dlrm_test::waveSize(), 1, 1));
        // A pair of 16 x 16 half-precision tiles takes 2 x 256 x 2 = 1024 bytes; two waves plus
        // one extra pair make three of them.
        EXPECT_EQ(launch.sharedMemBytes, 3072u);
    }

    // 2 M M K B of work per launch; elapsed time covers all five.
    EXPECT_DOUBLE_EQ(kernel.mTotalGFlops, 2.0 * 64 * 64 * 32 * 3 * 1e-9);
    EXPECT_GT(kernel.mElapsedTimeMs, 0.0);
    // GFlop divided by milliseconds is already TFlop/s, so no further scale factor appears.
    EXPECT_DOUBLE_EQ(kernel.mMeasuredTFlopsPerSec, 5 * kernel.mTotalGFlops / kernel.mElapsedTimeMs);
    // A new object holds -1 here, so a value from zero up shows that exec() stored a result.
    EXPECT_GE(kernel.mEfficiency, 0);
}

// Backward cases need a second filled buffer, the upstream gradient, and each of the five
// repetitions is a pair of launches whose order matters: the backward kernel reads the accumulator
// that the reconstruction has just written.
TEST(DlrmExec, BackwardRepetitionRebuildsTheAccumulatorFirst) {
    DirectHalf kernel;
    zel_emulation::clearLaunches();
    kernel.setup(problem(32, 128, 2, DlrmDirection_t::Backward));
    ASSERT_TRUE(kernel.mRunFlag);
    auto launches = zel_emulation::launches();
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(kernelNames(launches), (std::vector<std::string>{"fillKernel", "fillKernel"}));
    // 32 x 128 = 4096 input elements a sample, in fill blocks of 1024.
    expectDim(launches[0].grid, dim3(4, 1, 2));
    // The packed upstream gradient: 32 x 31 / 2 + 128 = 624 elements a sample.
    expectDim(launches[1].grid, dim3(1, 1, 2));

    zel_emulation::clearLaunches();
    kernel.exec();
    launches = zel_emulation::launches();
    ASSERT_EQ(launches.size(), 10u);
    const uint32_t x = 2 * dlrm_test::waveSize();
    // Steps by two: even entries are reconstructions, odd ones the backward launches that follow
    // them.
    for (size_t i = 0; i < launches.size(); i += 2) {
        SCOPED_TRACE(i);
        EXPECT_EQ(launches[i].kernel, "trilReconstruct");
        // The reconstruction spreads the 32 x 32 elements of a sample over its threads, rounded up
        // to whole blocks: 1024 / 128 = 8 on wave 64, 1024 / 64 = 16 on wave 32.
        expectDim(launches[i].grid, dim3((32 * 32 + x - 1) / x, 1, 2));
        expectDim(launches[i].block, dim3(x, 1, 1));
        EXPECT_EQ(launches[i].sharedMemBytes, 0u);
        EXPECT_EQ(launches[i + 1].kernel, "dlrmDotBwd");
        // The 32 rows fit one block in x; y follows K in this direction, 128 / 16 = 8.
        expectDim(launches[i + 1].grid, dim3(1, 8, 2));
        EXPECT_EQ(launches[i + 1].sharedMemBytes, 0u);
    }
    // K K in place of the forward's M M.
    EXPECT_DOUBLE_EQ(kernel.mTotalGFlops, 2.0 * 32 * 128 * 128 * 2 * 1e-9);
}

TEST(DlrmExec, BackwardLdsLaunchGetsTheSharedMemoryAndTheReconstructionNone) {
    LdsHalf kernel;
    kernel.setup(problem(32, 32, 1, DlrmDirection_t::Backward));
    // Cleared after setup() so that index 0 is the first reconstruction and not a fill.
    zel_emulation::clearLaunches();
    kernel.exec();
    const auto launches = zel_emulation::launches();
    ASSERT_EQ(launches.size(), 10u);
    EXPECT_EQ(launches[0].kernel, "trilReconstructLds");
    EXPECT_EQ(launches[0].sharedMemBytes, 0u);
    EXPECT_EQ(launches[1].kernel, "dlrmDotBwdLds");
    EXPECT_EQ(launches[1].sharedMemBytes, 3072u);
    EXPECT_EQ(launches[1].status, zelSuccess);
}

// A rejected case must leave the figures of the previous run alone, while the case fields already
// describe the new one, since a skipped row still prints its sizes.
TEST(DlrmExec, SkippedCaseLaunchesNothingAndKeepsTheLastResults) {
    LdsHalf kernel;
    kernel.setup(problem(32, 32, 1, DlrmDirection_t::Forward));
    kernel.exec();
    const double gflops = kernel.mTotalGFlops;
    const int32_t efficiency = kernel.mEfficiency;

    zel_emulation::clearLaunches();
    // M = 40 is no multiple of the 16-wide tile, which is what clears the run flag.
    kernel.setup(problem(40, 32, 1, DlrmDirection_t::Backward));
    EXPECT_FALSE(kernel.mRunFlag);
    kernel.exec();
    EXPECT_TRUE(zel_emulation::launches().empty());
    EXPECT_EQ(kernel.mTotalGFlops, gflops);
    EXPECT_EQ(kernel.mEfficiency, efficiency);
    EXPECT_EQ(kernel.mM, 40u);
    EXPECT_EQ(kernel.passDirection, DlrmDirection_t::Backward);
}

TEST(DlrmExec, SetupStoresTheCaseAndPadsToTheTile) {
    DirectHalf kernel;
    // Both sizes round up to the next multiple of 16: 40 and 33 each become 48. The block x of 96
    // is a multiple of 16, so the matrix sizes alone cause the rejection.
    kernel.setup(ProblemParams{{96, 4}, {40, 33, 7}, DlrmDirection_t::Backward});
    EXPECT_EQ(kernel.mTBlockX, 96u);
    EXPECT_EQ(kernel.mTBlockY, 4u);
    EXPECT_EQ(kernel.mM, 40u);
    EXPECT_EQ(kernel.mK, 33u);
    EXPECT_EQ(kernel.mB, 7u);
    EXPECT_EQ(kernel.mMPadded, 48u);
    EXPECT_EQ(kernel.mKPadded, 48u);
    EXPECT_FALSE(kernel.mRunFlag);
    // Only the low 32 bits of the parameters are kept (a skipped case: the
    // buffers would be sized from the full values).
    kernel.setup(ProblemParams{
        {(int64_t(1) << 32) + 72, 1}, {(int64_t(1) << 32) + 32, 32, 1}, DlrmDirection_t::Forward});
    // 2^32 + 72 keeps 72 and 2^32 + 32 keeps 32. As 72 is no multiple of 16, the case is still
    // skipped.
    EXPECT_EQ(kernel.mTBlockX, 72u);
    EXPECT_EQ(kernel.mM, 32u);
    EXPECT_FALSE(kernel.mRunFlag);
}

TEST(DlrmExecDeathTest, ShapeWithoutAnLdsInstanceEndsTheProgramAtItsLaunch) {
    // The threadsafe style starts the test program afresh for the child process instead of going
    // on from a bare fork, which is unreliable once other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    LdsHalf kernel;
    // A block x of 96 is a multiple of the tile, so the admission checks pass; the missing 96 x 1
    // instance shows only when the kernel is launched.
    kernel.setup(ProblemParams{{96, 1}, {32, 32, 1}, DlrmDirection_t::Forward});
    ASSERT_TRUE(kernel.mRunFlag);
    EXPECT_EXIT(kernel.exec(), testing::ExitedWithCode(1),
                "zel error: 'invalid device function'\\(98\\) at test/dlrm/dlrm_kernel_base_impl.hpp:[0-9]+\n");
}

// The rate is in TFlop/s but the peak is in GFlop/s, so the percentage carries a factor of 1000:
// 34.36 TFlop/s is 34360 GFlop/s, and over 55910.4 that gives 61.
struct EfficiencyCase {
    double tflops;
    double peak;
    int32_t percent;
};

TEST(DlrmEfficiency, PercentOfPeakRoundedAndAlwaysDefined) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<EfficiencyCase> cases = {
        {34.359738368, 55910.4, 61},  // 137.44 GFlop x 5 in 20 ms on 104 CUs at 2100 MHz
        {0.5, 1000.0, 50},
        {0.0066, 1000.0, 1},
        {0.004, 1000.0, 0},  // below one percent
        {inf, 55910.4, 0},   // zero elapsed time
        {1.0, 0.0, 0},       // no known peak
        {0.0, 0.0, 0},       // nothing over nothing
        {1e300, 1.0, std::numeric_limits<int32_t>::max()},
    };
    for (const EfficiencyCase& c : cases) {
        EXPECT_EQ(velmosa::detail::efficiencyPercent(c.tflops, c.peak), c.percent)
            << c.tflops << " / " << c.peak;
    }
}

}  // namespace
