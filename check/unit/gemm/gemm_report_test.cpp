// The results table, byte for byte: header forms, runnable and skipped
// rows, type names, layout letters, number formats and the omit rules.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gemm_check_util.hpp"

namespace {

using namespace gemm_check;

// The first 16 columns describe the case, the last seven hold the figures and the result. A
// skipped row has to keep the same count, hence its six n/a before SKIPPED, or four where the two
// reference columns are absent.
const std::string kFullHeader =
    "TBlkX, TBlkY, BlkM, BlkN, BlkK, MatM, MatN, MatK, alpha, lda, ldb, beta, ldc, ldd, "
    "LytA_LytB_LytC_LytD, Ti_To_Tc, elapsedMs, Problem Size(GFlops), TFlops/s, Efficiency(%), "
    "Vantor TFlops/s(%), Vantor Efficiency(%), Result\n";
const std::string kFloat8Header =
    "TBlkX, TBlkY, BlkM, BlkN, BlkK, MatM, MatN, MatK, alpha, lda, ldb, beta, ldc, ldd, "
    "LytA_LytB_LytC_LytD, Ti_To_Tc, elapsedMs, Problem Size(GFlops), TFlops/s, Efficiency(%), "
    "Result\n";

using Bf16Kernel =
    TestKernel<16, 16, 16, zel_bfloat16, float, float, row_major, row_major, col_major>;
using Bf8Kernel =
    TestKernel<16, 16, 32, __zel_fp8_e5m2, float, float, row_major, row_major, col_major>;

template <typename Kernel>
std::string header(const Kernel& kernel) {
    std::ostringstream out;
    kernel.printHeader(out);
    return out.str();
}

template <typename Kernel>
std::string row(const Kernel& kernel) {
    std::ostringstream out;
    kernel.printKernel(out);
    return out.str();
}

// Fills in the six figures directly instead of calling exec, so no clock is involved. printKernel
// shows each field as stored and does not derive the efficiency from the throughput, which lets
// NumberFormats combine values that no run would give. mRunFlag stays as setup left it.
template <typename Kernel>
void measure(Kernel& kernel, double elapsedMs, double gflops, double tflops, int efficiency,
             double refTflops, int refEfficiency) {
    kernel.mElapsedTimeMs = elapsedMs;
    kernel.mTotalGFlops = gflops;
    kernel.mMeasuredTFlopsPerSec = tflops;
    kernel.mEfficiency = efficiency;
    kernel.mRefMeasuredTFlopsPerSec = refTflops;
    kernel.mRefEfficiency = refEfficiency;
}

TEST(GemmReport, HeaderForms) {
    EXPECT_EQ(header(Bf16Kernel()), kFullHeader);
    EXPECT_EQ(header(Bf8Kernel()), kFloat8Header);
    EXPECT_EQ(header(TestKernel<16, 16, 32, __zel_fp8_e4m3_fnuz, float, float, col_major, col_major,
                                col_major>()),
              kFloat8Header);
    // signed char is one byte wide too, yet it keeps the reference columns: the short form belongs
    // to the 8-bit floats, not to every 8-bit input.
    EXPECT_EQ(
        header(TestKernel<16, 16, 16, signed char, int, int, row_major, row_major, col_major>()),
        kFullHeader);
}

TEST(GemmReport, WorkedRows) {
    Bf16Kernel kernel;
    // With this tile a 64 x 4 block covers 16 x 64 of C, so 256 x 256 takes a grid of 16 x 4 with
    // nothing left over, and K = 1024 is a multiple of BlockK.
    kernel.setup(problem(64, 4, 256, 256, 1024));
    ASSERT_TRUE(kernel.mRunFlag);
    // 0.0625 ms for five launches; the reference took 0.075 ms.
    measure(kernel, 0.0625, 0.134217728, 10.73741824, 5, 8.947848533333333, 4);
    // 2 * 256 * 256 * 1024 flops are 0.134217728 GFlop. Over 0.0625 / 5 = 0.0125 ms that is
    // 10.73741824 TFlop/s, over 0.075 / 5 = 0.015 ms about 8.9478. The kernel's figures print with
    // six significant digits, the reference throughput with six decimals.
    EXPECT_EQ(
        row(kernel),
        "64, 4, 16, 16, 16, 256, 256, 1024, 2, 1024, 256, 2, 256, 256, T_T_N_N, bf16_f32_f32, "
        "0.0625, 0.134218, 10.7374, 5, 8.947849, 4, BENCH\n");

    // N = 32 is half of the 64 columns one block covers, so the size check rejects the case. The
    // same kernel object was given figures just before, and none of them may show in this row.
    kernel.setup(problem(64, 4, 64, 32, 1024));
    ASSERT_FALSE(kernel.mRunFlag);
    EXPECT_EQ(row(kernel),
              "64, 4, 16, 16, 16, 64, 32, 1024, 2, 1024, 32, 2, 64, 64, T_T_N_N, bf16_f32_f32, "
              "n/a, n/a, n/a, n/a, n/a, n/a, SKIPPED\n");

    Bf8Kernel bf8;
    bf8.setup(problem(64, 4, 64, 32, 1024));
    ASSERT_FALSE(bf8.mRunFlag);
    EXPECT_EQ(row(bf8),
              "64, 4, 16, 16, 32, 64, 32, 1024, 2, 1024, 32, 2, 64, 64, T_T_N_N, bf8_f32_f32, "
              "n/a, n/a, n/a, n/a, SKIPPED\n");

    bf8.setup(problem(64, 4, 256, 256, 1024));
    ASSERT_TRUE(bf8.mRunFlag);
    // The reference values 99.0 and 99 are chosen to stand out: the 8-bit float row must go from
    // the efficiency straight to the result without them.
    measure(bf8, 0.0625, 0.134217728, 10.73741824, 0, 99.0, 99);
    EXPECT_EQ(row(bf8),
              "64, 4, 16, 16, 32, 256, 256, 1024, 2, 1024, 256, 2, 256, 256, T_T_N_N, bf8_f32_f32, "
              "0.0625, 0.134218, 10.7374, 0, BENCH\n");
}

TEST(GemmReport, TypeNamesLayoutLettersAndScalars) {
    struct Case {
        std::string row;
        std::string expected;
    };
    std::vector<Case> cases;
    // N = 32 is less than one block covers with either tile used here (64 columns for 16 x 16, 128
    // for 32 x 32), so each case is skipped and its row shows the configuration without a launch.
    // The kernel is taken by value because setup changes it and the callers pass temporaries.
    auto skippedRow = [](auto kernel, double alpha, double beta) {
        kernel.setup(problem(64, 4, 64, 32, 1024, alpha, beta));
        return row(kernel);
    };
    // The compute type is int, so beta = -3.7 is cut to -3 before it is printed.
    cases.push_back(
        {skippedRow(
             TestKernel<16, 16, 16, signed char, int, int, row_major, row_major, col_major>(), 2.0,
             -3.7),
         "64, 4, 16, 16, 16, 64, 32, 1024, 2, 1024, 32, -3, 64, 64, T_T_N_N, i8_i32_i32, "
         "n/a, n/a, n/a, n/a, n/a, n/a, SKIPPED\n"});
    cases.push_back(
        {skippedRow(
             TestKernel<32, 32, 8, double, double, double, col_major, row_major, row_major>(), 2.0,
             0.1),
         "64, 4, 32, 32, 8, 64, 32, 1024, 2, 64, 32, 0.1, 32, 32, N_T_T_T, f64_f64_f64, "
         "n/a, n/a, n/a, n/a, n/a, n/a, SKIPPED\n"});
    // B is column-major here, so ldb is K = 1024 rather than N = 32.
    cases.push_back(
        {skippedRow(TestKernel<16, 16, 4, float, float, float, row_major, col_major, row_major>(),
                    2.5, 1e-7),
         "64, 4, 16, 16, 4, 64, 32, 1024, 2.5, 1024, 1024, 1e-07, 32, 32, T_N_T_T, f32_f32_f32, "
         "n/a, n/a, n/a, n/a, n/a, n/a, SKIPPED\n"});
    cases.push_back(
        {skippedRow(
             TestKernel<16, 16, 64, _Float16, float, float, col_major, col_major, col_major>(), 2.0,
             2.0),
         "64, 4, 16, 16, 64, 64, 32, 1024, 2, 64, 1024, 2, 64, 64, N_N_N_N, f16_f32_f32, "
         "n/a, n/a, n/a, n/a, n/a, n/a, SKIPPED\n"});
    cases.push_back(
        {skippedRow(
             TestKernel<16, 16, 128, __half, float, float, row_major, row_major, col_major>(), 2.0,
             2.0),
         "64, 4, 16, 16, 128, 64, 32, 1024, 2, 1024, 32, 2, 64, 64, T_T_N_N, h16_f32_f32, "
         "n/a, n/a, n/a, n/a, n/a, n/a, SKIPPED\n"});
    cases.push_back(
        {skippedRow(TestKernel<16, 16, 256, velmosa_xfloat32, float, float, row_major, row_major,
                               col_major>(),
                    2.0, 2.0),
         "64, 4, 16, 16, 256, 64, 32, 1024, 2, 1024, 32, 2, 64, 64, T_T_N_N, xf32_f32_f32, "
         "n/a, n/a, n/a, n/a, n/a, n/a, SKIPPED\n"});
    cases.push_back(
        {skippedRow(TestKernel<32, 32, 16, __zel_fp8_e4m3, float, float, row_major, row_major,
                               col_major>(),
                    2.0, 2.0),
         "64, 4, 32, 32, 16, 64, 32, 1024, 2, 1024, 32, 2, 64, 64, T_T_N_N, f8_f32_f32, "
         "n/a, n/a, n/a, n/a, SKIPPED\n"});
    cases.push_back(
        {skippedRow(TestKernel<32, 32, 32, __zel_fp8_e4m3_fnuz, float, float, row_major, row_major,
                               col_major>(),
                    2.0, 2.0),
         "64, 4, 32, 32, 32, 64, 32, 1024, 2, 1024, 32, 2, 64, 64, T_T_N_N, f8(fnuz)_f32_f32, "
         "n/a, n/a, n/a, n/a, SKIPPED\n"});
    cases.push_back(
        {skippedRow(TestKernel<16, 16, 32, __zel_fp8_e5m2_fnuz, float, float, row_major, row_major,
                               col_major>(),
                    2.0, 2.0),
         "64, 4, 16, 16, 32, 64, 32, 1024, 2, 1024, 32, 2, 64, 64, T_T_N_N, bf8(fnuz)_f32_f32, "
         "n/a, n/a, n/a, n/a, SKIPPED\n"});
    for (const Case& c : cases) {
        EXPECT_EQ(c.row, c.expected);
    }
}

TEST(GemmReport, NumberFormats) {
    Bf16Kernel kernel;
    kernel.setup(problem(128, 2, 64, 64, 64));
    ASSERT_TRUE(kernel.mRunFlag);
    const std::string prefix =
        "128, 2, 16, 16, 16, 64, 64, 64, 2, 64, 64, 2, 64, 64, T_T_N_N, bf16_f32_f32, ";

    // The default stream format switches to an exponent below 1e-4 and from 1e6 on, as the time
    // and the throughput show. The reference throughput is written in fixed notation, so its zero
    // becomes 0.000000.
    measure(kernel, 0.0000123, 268.435456, 1234567.0, 0, 0.0, 0);
    EXPECT_EQ(row(kernel), prefix + "1.23e-05, 268.435, 1.23457e+06, 0, 0.000000, 0, BENCH\n");

    measure(kernel, 2.0, 0.0625, 8.94784853, -12, 0.0000123, -1);
    EXPECT_EQ(row(kernel), prefix + "2, 0.0625, 8.94785, -12, 0.000012, -1, BENCH\n");

    // The largest 32-bit int keeps its ten digits, which six significant digits of a double would
    // not allow. In the fixed column 1234567.0 avoids the exponent it had as the kernel's own
    // throughput.
    measure(kernel, 0.0, 2.147483648, 1.0, 2147483647, 1234567.0, 37);
    EXPECT_EQ(row(kernel), prefix + "0, 2.14748, 1, 2147483647, 1234567.000000, 37, BENCH\n");
}

// The stream operator of KernelI writes header and row together. A new kernel has mRunFlag set, so
// its row ends in BENCH although nothing ran, with efficiencies of -1 and zero sizes; the tile
// sizes come from the template arguments.
TEST(GemmReport, AKernelPrintedBeforeItsFirstCase) {
    std::ostringstream out;
    out << static_cast<const velmosa::KernelI&>(Bf16Kernel());
    EXPECT_EQ(out.str(), kFullHeader +
                             "0, 0, 16, 16, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, T_T_N_N, bf16_f32_f32, "
                             "0, 0, 0, -1, 0.000000, -1, BENCH\n");

    std::ostringstream out8;
    out8 << static_cast<const velmosa::KernelI&>(Bf8Kernel());
    EXPECT_EQ(out8.str(), kFloat8Header +
                              "0, 0, 16, 16, 32, 0, 0, 0, 0, 0, 0, 0, 0, 0, T_T_N_N, bf8_f32_f32, "
                              "0, 0, 0, -1, BENCH\n");
}

// The omit flags become the arguments of reportResults, runnable picks the problem and validated
// goes into mValidationResult; header and row tell which parts must appear.
struct OmitCase {
    const char* label;
    bool omitHeader, omitSkipped, omitFailed, omitPassed;
    bool runnable, validated;
    bool header, row;
};

TEST(GemmReport, OmitRules) {
    const std::vector<OmitCase> cases = {
        {"nothing omitted", false, false, false, false, true, false, true, true},
        {"header already written", true, false, false, false, true, false, false, true},
        {"omit skipped, runnable", false, true, false, false, true, false, true, true},
        {"omit skipped, skipped", false, true, false, false, false, false, true, false},
        {"skipped rows are written otherwise", true, false, false, false, false, false, false,
         true},
        {"omit failed: every unvalidated row", false, false, true, false, true, false, true, false},
        {"omit failed, skipped", true, false, true, false, false, false, false, false},
        {"omit passed alone keeps unvalidated rows", false, false, false, true, true, false, true,
         true},
        {"omit passed, validated", false, false, false, true, true, true, true, false},
        {"omit failed, validated", true, false, true, false, true, true, false, true},
    };
    for (const OmitCase& c : cases) {
        SCOPED_TRACE(c.label);
        Bf16Kernel kernel;
        kernel.setup(c.runnable ? problem(128, 2, 64, 64, 64) : problem(128, 2, 60, 64, 64));
        ASSERT_EQ(kernel.mRunFlag, c.runnable);
        // Set by hand, as no validation runs here. omitFailed drops a row whose value is false,
        // which includes skipped cases and runs that were never validated.
        kernel.mValidationResult = c.validated;
        std::ostringstream out;
        kernel.reportResults(out, c.omitHeader, c.omitSkipped, c.omitFailed, c.omitPassed);
        // The expected text comes from the same print functions, so this test settles which parts
        // appear, not what they contain. The header depends on omitHeader alone and stays even
        // when its row is dropped.
        const std::string expected = (c.header ? header(kernel) : "") + (c.row ? row(kernel) : "");
        EXPECT_EQ(out.str(), expected);
    }
}

}  // namespace
