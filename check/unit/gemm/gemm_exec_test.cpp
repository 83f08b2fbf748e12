// Timed execution: the cold/hot protocol of the kernel and the BLAS
// reference, what D holds afterwards, and the throughput and efficiency
// figures.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <vantor/emulation.h>
#include <zel/emulation.h>

#include "gemm/gemm_timing.hpp"
#include "gemm/gemm_type_names.hpp"
#include "gemm_check_util.hpp"
#include "performance.hpp"

namespace {

using namespace gemm_check;

// Shape of the small cases below: 64 x 1 blocks cover 16 x 16 tiles of C.
constexpr uint32_t kM = 32, kN = 48, kK = 32;

// A snapshot of the library's call counters. They run on across tests, so a test takes one before
// exec and compares differences, not absolute counts.
struct VantorCalls {
    uint64_t create, gemm, destroy;
    static VantorCalls now() {
        return {vantor_emulation::callCount("vantor_create_handle"),
                vantor_emulation::callCount("vantor_gemm_ex"),
                vantor_emulation::callCount("vantor_destroy_handle")};
    }
};

// Fills the result fields with -7, which no time, rate or percentage can be. A field that still
// holds it after exec was not written, which a 0 could not show, since 0 is a valid efficiency.
template <typename Kernel>
void setSentinels(Kernel& kernel) {
    kernel.mElapsedTimeMs = -7.0;
    kernel.mTotalGFlops = -7.0;
    kernel.mMeasuredTFlopsPerSec = -7.0;
    kernel.mEfficiency = -7;
    kernel.mRefMeasuredTFlopsPerSec = -7.0;
    kernel.mRefEfficiency = -7;
}

TEST(GemmExec, KernelThenReferenceProtocol) {
    using Kernel =
        TestKernel<16, 16, 16, zel_bfloat16, float, float, row_major, col_major, col_major>;
    Kernel kernel;
    kernel.mTestLdsBytes = 96;
    kernel.setup(problem(64, 1, kM, kN, kK));
    ASSERT_TRUE(kernel.mRunFlag);
    // Both logs are emptied after setup, so what follows counts only the launches and queries of
    // exec.
    zel_emulation::clearLaunches();
    kernel.mCalls.clear();
    const VantorCalls before = VantorCalls::now();

    kernel.exec();

    // One cold and five hot launches with the case's geometry, then the D
    // refill for the reference; C is column-major and not refilled.
    const auto launches = zel_emulation::launches();
    // 1 cold + 5 hot + 1 refill of D = 7. An ASSERT, because the lines below index up to
    // launches[6].
    ASSERT_EQ(launches.size(), 7u);
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(launches[i].kernel, kGemmKernelName);
        EXPECT_EQ(launches[i].status, zelSuccess);
        // The grid counts the 16 x 16 tiles of C: 32 / 16 = 2 along M and 48 / 16 = 3 along N.
        EXPECT_EQ(launches[i].grid.x, 2u);
        EXPECT_EQ(launches[i].grid.y, 3u);
        EXPECT_EQ(launches[i].grid.z, 1u);
        EXPECT_EQ(launches[i].block.x, 64u);
        EXPECT_EQ(launches[i].block.y, 1u);
        EXPECT_EQ(launches[i].block.z, 1u);
        EXPECT_EQ(launches[i].sharedMemBytes, 96u);
        EXPECT_EQ(launches[i].handle, reinterpret_cast<const void*>(kernel.instanceFor()));
    }
    EXPECT_EQ(launches[6].kernel, "fillValKernel");

    // The kernel and its geometry are asked for before every launch.
    std::vector<std::string> perLaunch;
    for (int i = 0; i < 6; ++i) {
        perLaunch.insert(perLaunch.end(), {"kernelImpl", "gridDim", "blockDim", "ldsUsage"});
    }
    // Comparing the whole sequence checks the order within each launch as well as the counts, and
    // that the refill and the reference runs ask the kernel for nothing.
    EXPECT_EQ(kernel.mCalls, perLaunch);

    // One cold and five hot reference runs, each with its own handle.
    const VantorCalls after = VantorCalls::now();
    EXPECT_EQ(after.create - before.create, 6u);
    EXPECT_EQ(after.gemm - before.gemm, 6u);
    EXPECT_EQ(after.destroy - before.destroy, 6u);
    EXPECT_EQ(vantor_emulation::liveHandles(), 0u);
}

// The reference reads C column-major with leading dimension M, so a row-major C has to be
// rewritten before it runs. That adds one launch to the protocol: 6 kernel runs, then fillKernel
// for C, then fillValKernel for D.
TEST(GemmExec, RowMajorCIsRefilledColumnMajorForTheReference) {
    using Kernel = TestKernel<16, 16, 16, _Float16, float, float, col_major, row_major, row_major>;
    Kernel kernel;
    kernel.setup(problem(64, 1, kM, kN, kK));
    zel_emulation::clearLaunches();
    kernel.exec();

    const auto launches = zel_emulation::launches();
    ASSERT_EQ(launches.size(), 8u);
    EXPECT_EQ(launches[6].kernel, "fillKernel");
    EXPECT_EQ(launches[7].kernel, "fillValKernel");
    const auto c = readBack(resourceOf<_Float16, float>().deviceC().get(), kM * kN);
    for (uint32_t row = 0; row < kM; ++row) {
        for (uint32_t col = 0; col < kN; ++col) {
            // Index col * 32 + row puts element (1, 0) at 1, where a row-major C holds (0, 1).
            ASSERT_EQ(c[elementIndex<col_major>(row, col, kM)], zel_device::fillPattern(row, col))
                << row << "," << col;
        }
    }
}

// Without a reference there is nothing to refill, so the log ends after the six kernel runs, the
// library's counters stand still and the reference fields keep their sentinels. The kernel's own
// figures are still written.
TEST(GemmExec, EightBitFloatsHaveNoReferencePhase) {
    using Kernel =
        TestKernel<16, 16, 32, __zel_fp8_e4m3_fnuz, float, float, row_major, row_major, row_major>;
    Kernel kernel;
    kernel.setup(problem(64, 1, kM, kN, kK));
    setSentinels(kernel);
    zel_emulation::clearLaunches();
    const VantorCalls before = VantorCalls::now();

    kernel.exec();

    EXPECT_EQ(zel_emulation::launches().size(), 6u);
    EXPECT_EQ(launchesOf(kGemmKernelName).size(), 6u);
    EXPECT_EQ(VantorCalls::now().create, before.create);
    EXPECT_EQ(VantorCalls::now().gemm, before.gemm);
    EXPECT_EQ(kernel.mRefMeasuredTFlopsPerSec, -7.0);
    EXPECT_EQ(kernel.mRefEfficiency, -7);
    EXPECT_GT(kernel.mMeasuredTFlopsPerSec, 0.0);
    EXPECT_EQ(kernel.mEfficiency, 0);  // no peak for 8-bit floats
}

TEST(GemmExec, ASkippedCaseDoesNothing) {
    using Kernel =
        TestKernel<16, 16, 16, zel_bfloat16, float, float, row_major, row_major, col_major>;
    Kernel kernel;
    // M = 33 is not a multiple of the 16-row tile, so setup leaves mRunFlag false, and exec must
    // return before it queries the kernel, launches anything or writes a result.
    kernel.setup(problem(64, 1, kM + 1, kN, kK));
    ASSERT_FALSE(kernel.mRunFlag);
    setSentinels(kernel);
    zel_emulation::clearLaunches();
    kernel.mCalls.clear();
    const VantorCalls before = VantorCalls::now();

    kernel.exec();

    EXPECT_TRUE(zel_emulation::launches().empty());
    EXPECT_TRUE(kernel.mCalls.empty());
    EXPECT_EQ(VantorCalls::now().create, before.create);
    EXPECT_EQ(kernel.mElapsedTimeMs, -7.0);
    EXPECT_EQ(kernel.mTotalGFlops, -7.0);
    EXPECT_EQ(kernel.mMeasuredTFlopsPerSec, -7.0);
    EXPECT_EQ(kernel.mEfficiency, -7);
    EXPECT_EQ(kernel.mRefMeasuredTFlopsPerSec, -7.0);
    EXPECT_EQ(kernel.mRefEfficiency, -7);
}

TEST(GemmExec, RunCountsComeFromTheFields) {
    using Kernel = TestKernel<16, 16, 16, float, float, float, col_major, col_major, col_major>;
    Kernel kernel;
    kernel.setup(problem(64, 1, kM, kN, kK));
    // Set after setup, as exec reads the fields when it runs. Without cold runs only the 3 hot
    // ones remain, and the hot count also drives the reference and the factor in the throughput.
    kernel.mColdRuns = 0;
    kernel.mHotRuns = 3;
    zel_emulation::clearLaunches();
    const VantorCalls before = VantorCalls::now();
    kernel.exec();
    EXPECT_EQ(launchesOf(kGemmKernelName).size(), 3u);
    EXPECT_EQ(VantorCalls::now().gemm - before.gemm, 3u);
    // mElapsedTimeMs spans all hot runs, while calculateTFlopsPerSec counts the work of a single
    // product, hence the factor of 3.
    EXPECT_NEAR(kernel.mMeasuredTFlopsPerSec,
                velmosa::calculateTFlopsPerSec(kM, kN, kK, kernel.mElapsedTimeMs) * 3, 1e-12);
}

// Each runtime call of exec, counted: the n-th call failing ends the
// process, the one after it is never made.
struct CallCount {
    // The number of calls one exec makes to this operation, for an input type with a reference
    // phase and for an 8-bit float type without one.
    const char* operation;
    int withReference;
    int withoutReference;
};

class GemmExecDeathTest : public testing::Test {
protected:
    // In this style the child process starts the test binary afresh instead of continuing from a
    // fork, so it does not inherit threads or runtime state from tests that ran before.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    // Runs in the death test's child. The plan is armed after setup, so calls made by setup cannot
    // trip it. Exit code 0 means exec came through without reaching the fault.
    template <typename Kernel>
    static void runWithFault(const std::string& fault) {
        Kernel kernel;
        kernel.setup(problem(64, 1, kM, kN, kK));
        zel_emulation::setFaults(fault);
        kernel.exec();
        std::exit(0);
    }

    // Pins a call count from both sides. With 4 expected, a fault at call 4 must end the process
    // with code 1, so at least 4 calls are made; a fault at call 5 must go unnoticed, so there is
    // no fifth.
    template <typename Kernel>
    static void expectCalls(const char* operation, int calls) {
        SCOPED_TRACE(operation);
        const std::string name(operation);
        EXPECT_EXIT(runWithFault<Kernel>(name + "@" + std::to_string(calls)),
                    testing::ExitedWithCode(1), "^zel error: ");
        EXPECT_EXIT(runWithFault<Kernel>(name + "@" + std::to_string(calls + 1)),
                    testing::ExitedWithCode(0), "");
    }
};

TEST_F(GemmExecDeathTest, RuntimeCallsPerExec) {
    using Full = TestKernel<16, 16, 16, float, float, float, row_major, row_major, col_major>;
    using NoReference =
        TestKernel<16, 16, 32, __zel_fp8_e5m2, float, float, row_major, row_major, col_major>;
    // Each event count doubles with a reference, because both phases are timed alike: elapsed time
    // is read once per hot run, 5 times per phase and 10 in all. Launches and last-error checks
    // stay at 6, as the reference runs through the BLAS library and the refill of D does not count
    // under zelExtLaunchKernel. A change to the timing loop has to be carried over here.
    const std::vector<CallCount> counts = {
        {"zelEventCreate", 4, 2},       {"zelEventRecord", 22, 11}, {"zelEventSynchronize", 12, 6},
        {"zelEventElapsedTime", 10, 5}, {"zelEventDestroy", 4, 2},  {"zelExtLaunchKernel", 6, 6},
        {"zelGetLastError", 6, 6},
    };
    for (const CallCount& count : counts) {
        expectCalls<Full>(count.operation, count.withReference);
        expectCalls<NoReference>(count.operation, count.withoutReference);
    }
}

TEST_F(GemmExecDeathTest, ReferenceFailuresAreFatal) {
    using Kernel = TestKernel<16, 16, 16, signed char, int, int, row_major, col_major, col_major>;
    // With one cold run first, the third handle belongs to the second hot run and the sixth
    // product to the last one, so errors inside the timed loop are covered, at its end too.
    for (const char* fault : {"vantor_create_handle@3", "vantor_gemm_ex@6"}) {
        SCOPED_TRACE(fault);
        EXPECT_EXIT(
            {
                Kernel kernel;
                kernel.setup(problem(64, 1, kM, kN, kK));
                vantor_emulation::setFaults(fault);
                kernel.exec();
                std::exit(0);
            },
            testing::ExitedWithCode(1), "^Vantor error: 'vantor_status_internal_error'\\(6\\) at ");
    }
}

// D after exec: the library's product, column-major with leading dimension
// M, or for 8-bit float inputs the kernel's own product in D's layout.
template <typename InputT, typename OutputT, typename ComputeT, uint32_t BlockK, typename LayoutA,
          typename LayoutB, typename LayoutCD>
void checkProduct(const char* label) {
    // Runs one case on the fill patterns and compares every element of D with the host's product.
    // The label only has to live as long as this call.
    SCOPED_TRACE(label);
    // Different values, so that alpha and beta exchanged would show.
    const double alpha = 2.0, beta = 3.0;
    TestKernel<16, 16, BlockK, InputT, OutputT, ComputeT, LayoutA, LayoutB, LayoutCD> kernel;
    kernel.setup(problem(64, 1, kM, kN, kK, alpha, beta));
    ASSERT_TRUE(kernel.mRunFlag);
    kernel.exec();

    // Where a reference ran, it wrote D last, so D is column-major whatever LayoutCD says.
    // Otherwise the kernel's product is still there, in LayoutCD with the kernel's leading
    // dimension.
    constexpr bool kFromReference = !velmosa::detail::kIsFloat8<InputT>;
    const auto d = readBack(resourceOf<InputT, OutputT>().deviceD().get(), kM * kN);
    for (uint32_t row = 0; row < kM; ++row) {
        for (uint32_t col = 0; col < kN; ++col) {
            const size_t index = kFromReference ? elementIndex<col_major>(row, col, kM)
                                                : elementIndex<LayoutCD>(row, col, kernel.mLdd);
            // There is no tolerance: the test relies on fill values whose products and sums the
            // element types hold exactly. A pattern with finer fractions would need one.
            ASSERT_EQ(double(d[index]), expectedProduct(row, col, kK, alpha, beta))
                << row << "," << col;
        }
    }
}

// The label letters stand for A, B, C and D, with T for row-major and N for column-major. C and D
// share LayoutCD, so the last two always match and 2 x 2 x 2 = 8 combinations cover all layouts.
template <typename InputT, uint32_t BlockK>
void checkEveryLayout(const char* type) {
    const std::string t(type);
    checkProduct<InputT, float, float, BlockK, row_major, row_major, row_major>(
        (t + " T_T_T_T").c_str());
    checkProduct<InputT, float, float, BlockK, row_major, col_major, row_major>(
        (t + " T_N_T_T").c_str());
    checkProduct<InputT, float, float, BlockK, col_major, row_major, row_major>(
        (t + " N_T_T_T").c_str());
    checkProduct<InputT, float, float, BlockK, col_major, col_major, row_major>(
        (t + " N_N_T_T").c_str());
    checkProduct<InputT, float, float, BlockK, row_major, row_major, col_major>(
        (t + " T_T_N_N").c_str());
    checkProduct<InputT, float, float, BlockK, row_major, col_major, col_major>(
        (t + " T_N_N_N").c_str());
    checkProduct<InputT, float, float, BlockK, col_major, row_major, col_major>(
        (t + " N_T_N_N").c_str());
    checkProduct<InputT, float, float, BlockK, col_major, col_major, col_major>(
        (t + " N_N_N_N").c_str());
}

TEST(GemmExec, DHoldsTheReferenceProductInEveryLayout) {
    checkEveryLayout<zel_bfloat16, 16>("bf16");
}

TEST(GemmExec, DHoldsTheKernelProductForEightBitFloats) {
    checkEveryLayout<__zel_fp8_e4m3, 32>("f8");
}

TEST(GemmExec, DHoldsTheProductForEveryElementType) {
    // One layout per type is enough here, as the two tests above go through all eight. Output and
    // compute types follow the input: double for double, int for signed char, float for the rest.
    checkProduct<_Float16, float, float, 16, row_major, col_major, col_major>("f16");
    checkProduct<__half, float, float, 16, col_major, row_major, col_major>("h16");
    checkProduct<float, float, float, 16, row_major, row_major, col_major>("f32");
    checkProduct<velmosa_xfloat32, float, float, 16, col_major, col_major, row_major>("xf32");
    checkProduct<double, double, double, 16, row_major, col_major, row_major>("f64");
    checkProduct<signed char, int, int, 16, col_major, row_major, col_major>("i8");
    checkProduct<__zel_fp8_e5m2, float, float, 32, col_major, row_major, col_major>("bf8");
    checkProduct<__zel_fp8_e4m3_fnuz, float, float, 32, row_major, col_major, row_major>(
        "f8(fnuz)");
    checkProduct<__zel_fp8_e5m2_fnuz, float, float, 32, col_major, col_major, col_major>(
        "bf8(fnuz)");
}

TEST(GemmExec, FiguresOfOneRun) {
    using Kernel =
        TestKernel<16, 16, 16, zel_bfloat16, float, float, row_major, row_major, col_major>;
    Kernel kernel;
    kernel.setup(problem(64, 1, kM, kN, kK));
    kernel.exec();
    const double peak =
        velmosa::LazySingleton<velmosa::ZelDevice>::instance()->peakGFlopsPerSec<zel_bfloat16>();
    // With a zero peak both efficiencies would be 0 and the comparisons below would prove little.
    ASSERT_GT(peak, 0.0);
    EXPECT_GT(kernel.mElapsedTimeMs, 0.0);
    // The work of a single product, not of all five hot runs: 2 * 32 * 48 * 32 = 98304 operations,
    // or 9.8304e-5 GFlop.
    EXPECT_DOUBLE_EQ(kernel.mTotalGFlops, 2.0 * kM * kN * kK * 1e-9);
    EXPECT_DOUBLE_EQ(kernel.mMeasuredTFlopsPerSec,
                     velmosa::calculateTFlopsPerSec(kM, kN, kK, kernel.mElapsedTimeMs) * 5);
    EXPECT_EQ(kernel.mEfficiency,
              velmosa::detail::efficiencyPercent(kernel.mMeasuredTFlopsPerSec, peak));
    EXPECT_GT(kernel.mRefMeasuredTFlopsPerSec, 0.0);
    EXPECT_EQ(kernel.mRefEfficiency,
              velmosa::detail::efficiencyPercent(kernel.mRefMeasuredTFlopsPerSec, peak));
}

// The peak for this type is 0, so the efficiency must come out as 0 instead of a division by zero,
// while both throughputs are still measured.
TEST(GemmExec, ZeroPeakTypesRateZero) {
    using Kernel =
        TestKernel<16, 16, 16, velmosa_xfloat32, float, float, row_major, row_major, col_major>;
    Kernel kernel;
    kernel.setup(problem(64, 1, kM, kN, kK));
    kernel.exec();
    EXPECT_GT(kernel.mMeasuredTFlopsPerSec, 0.0);
    EXPECT_GT(kernel.mRefMeasuredTFlopsPerSec, 0.0);
    EXPECT_EQ(kernel.mEfficiency, 0);
    EXPECT_EQ(kernel.mRefEfficiency, 0);
}

TEST(GemmFigures, WorkAndThroughput) {
    // Each of the M * N * K steps counts as a multiplication and an addition: 2 * 1024^3 =
    // 2147483648 operations.
    EXPECT_DOUBLE_EQ(velmosa::detail::gemmGFlops(1024, 1024, 1024), 2.147483648);
    EXPECT_DOUBLE_EQ(velmosa::detail::gemmGFlops(256, 256, 1024), 0.134217728);
    // Five hot runs of 0.25 ms each.
    EXPECT_DOUBLE_EQ(velmosa::calculateTFlopsPerSec(1024, 1024, 1024, 1.25) * 5, 8.589934592);
    // No wrap-around in the products.
    EXPECT_DOUBLE_EQ(velmosa::detail::gemmGFlops(65536, 65536, 65536), 562949.953421312);
}

// The throughput is in TFlop/s but the peak in GFlop/s, so the percentage is tflops * 1000 / peak
// * 100.
struct EfficiencyCase {
    const char* label;
    double tflops, peak;
    int32_t percent;
};

TEST(GemmFigures, EfficiencyPercent) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // In the first row the peak is 23040 GFlop/s, and 8589.9 / 23040 gives 37.3, so 37. A
    // throughput of 0.025 is exactly 2.5 percent and rounds to 3. Ratios above 100 are kept, a
    // zero peak or a non-finite throughput gives 0, and a result too large for int32_t stops at
    // its maximum.
    const std::vector<EfficiencyCase> cases = {
        {"60 CUs at 1500 MHz, f32", 8.589934592, 60 * 256 * 1500 * 0.001, 37},
        {"worked row", 10.737418240, 223641.6, 5},
        {"half rounds away from zero", 0.025, 1000.0, 3},
        {"just below half", 0.0249, 1000.0, 2},
        {"above the peak", 30.0, 1000.0, 3000},
        {"zero peak", 8.0, 0.0, 0},
        {"zero peak, zero throughput", 0.0, 0.0, 0},
        {"infinite throughput", inf, 1000.0, 0},
        {"not a number", nan, 1000.0, 0},
        {"beyond int32", 1e30, 1.0, std::numeric_limits<int32_t>::max()},
    };
    for (const EfficiencyCase& c : cases) {
        EXPECT_EQ(velmosa::detail::efficiencyPercent(c.tflops, c.peak), c.percent) << c.label;
    }
}

}  // namespace
