// The DLRM result table: header, runnable and skipped rows, the stream
// operator googletest prints parameters with, and one header per program.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "dlrm_probe.hpp"

namespace {

using dlrm_test::Probe;
using velmosa::DlrmDirection_t;

// The exact header text, shared by the tests below; the rows list their values in this column
// order.
const std::string kHeader =
    "TileSize, DataT, Direction, MatM, MatK, MatB, elapsedMs, Problem Size(GFlops), TFlops/s, "
    "Efficiency(%), Result\n";

// A fresh stream for each row means default formatting, with no precision or flags carried over
// from an earlier one.
template <typename Kernel>
std::string row(const Kernel& kernel) {
    std::ostringstream out;
    kernel.printKernel(out);
    return out.str();
}

TEST(DlrmReport, HeaderLine) {
    std::ostringstream out;
    Probe<velmosa::DlrmDotKernel<16, float>>().printHeader(out);
    EXPECT_EQ(out.str(), kHeader);
}

TEST(DlrmReport, StreamOperatorPrintsHeaderAndRowOfAnObjectNeverSetUp) {
    const std::shared_ptr<velmosa::KernelI> kernel =
        std::make_shared<velmosa::DlrmDotLdsKernel<16, float, velmosa::LdsRF>>();
    // The flag is shared by the whole process, so it is cleared here to make the result
    // independent of tests that ran before.
    velmosa::KernelI::sHeaderPrinted = false;
    testing::internal::CaptureStdout();
    std::ostringstream out;
    out << *kernel;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(out.str(), kHeader + "16, f32, Forwards, 0, 0, 0, 0, 0, 0, -1, BENCH\n");
    // Printing a test parameter must not use up the one header that belongs to the result table on
    // standard output.
    EXPECT_FALSE(velmosa::KernelI::sHeaderPrinted);
}

TEST(DlrmReport, MeasuredRowsUseDefaultNumberFormatting) {
    Probe<velmosa::DlrmDotKernel<16, float>> forward;
    forward.place(128, 1, 1024, 1024, 64);
    forward.mElapsedTimeMs = 20.0;
    forward.mTotalGFlops = 137.438953472;
    forward.mMeasuredTFlopsPerSec = 34.359738368;
    forward.mEfficiency = 61;
    EXPECT_EQ(row(forward), "16, f32, Forwards, 1024, 1024, 64, 20, 137.439, 34.3597, 61, BENCH\n");

    Probe<velmosa::DlrmDotLdsKernel<32, _Float16, velmosa::LdsRF>> backward;
    backward.place(64, 1, 32, 128, 64, DlrmDirection_t::Backward);
    backward.mElapsedTimeMs = 0.125;
    backward.mTotalGFlops = 0.067108864;
    backward.mMeasuredTFlopsPerSec = 2.68435456;
    backward.mEfficiency = 0;
    EXPECT_EQ(row(backward), "32, f16, Backwards, 32, 128, 64, 0.125, 0.0671089, 2.68435, 0, BENCH\n");
}

TEST(DlrmReport, SkippedRowShowsNoMeasuredFigures) {
    Probe<velmosa::DlrmDotKernel<32, _Float16>> kernel;
    kernel.place(64, 1, 32, 32, 64, DlrmDirection_t::Backward);
    // Leftover figures are planted on purpose: the row must print n/a because of the run flag,
    // whatever the fields hold.
    kernel.mElapsedTimeMs = 3.5;
    kernel.mEfficiency = 12;
    kernel.mRunFlag = false;
    EXPECT_EQ(row(kernel), "32, f16, Backwards, 32, 32, 64, n/a, n/a, n/a, n/a, SKIPPED\n");
}

// The header comes with the first reportResults() call, even when that row is a skipped one, and
// later calls from any kernel object leave it out because they share the flag.
TEST(DlrmReport, OneHeaderBeforeTheFirstReportedRowOnly) {
    Probe<velmosa::DlrmDotKernel<16, _Float16>> skipped;
    skipped.place(64, 1, 40, 32, 1);
    skipped.mRunFlag = false;
    Probe<velmosa::DlrmDotKernel<32, float>> measured;
    measured.place(64, 1, 32, 32, 1);
    // Replaces the initial -1, so the expected row shows 0.
    measured.mEfficiency = 0;

    velmosa::KernelI::sHeaderPrinted = false;
    testing::internal::CaptureStdout();
    skipped.reportResults();
    measured.reportResults();
    skipped.reportResults();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              kHeader + "16, f16, Forwards, 40, 32, 1, n/a, n/a, n/a, n/a, SKIPPED\n" +
                  "32, f32, Forwards, 32, 32, 1, 0, 0, 0, 0, BENCH\n" +
                  "16, f16, Forwards, 40, 32, 1, n/a, n/a, n/a, n/a, SKIPPED\n");
    EXPECT_TRUE(velmosa::KernelI::sHeaderPrinted);
}

}  // namespace
