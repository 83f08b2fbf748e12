// ivdane on emulated devices: its one test and its one row, on a wave-64
// and a wave-32 device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fernlow_runs.hpp"
#include "program_test_util.hpp"

namespace {

// Runs the ivdane program through fernlow::runIvdane, with a device name and arguments, and checks
// its exit status and captured text. Where success is expected the status is asserted first, so a
// failed run shows its error text, not a table mismatch.
const std::string kTest = "Gemm_PGR0_LB0_MP0_SB_NC/AdHocTest.RunKernelWithoutWarmup/0";

TEST(Ivdane, ListsItsOneTest) {
    for (const std::string device : {"tarnc", "lumea"}) {
        SCOPED_TRACE(device);
        const check::RunResult result = fernlow::runIvdane(device, {"--gtest_list_tests"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(check::listedTests(result.out), std::vector<std::string>{kTest});
    }
}

TEST(Ivdane, RunsItsCaseWithATwoWaveThreadBlock) {
    // _Float16 16x16x16, A column-major, B row-major, C and D column-major,
    // 128 x 128 x 128: a 32 x 32 tile of D with either wave size.
    const std::string config = ", 2, 16, 16, 16, 128, 128, 128, 2, 128, 128, 2, 128, 128, N_T_N_N";
    // The block is two waves wide, so its x size follows the wave size: 2 x 64 = 128 on tarnd, 2 x
    // 32 = 64 on pyrac. The work is 2 x 128 x 128 x 128 = 4194304 flops on both, 0.0041943 GFlop
    // to six digits.
    for (const auto& [device, width] :
         {std::pair<std::string, std::string>{"tarnd", "128"}, {"pyrac", "64"}}) {
        SCOPED_TRACE(device);
        const check::RunResult result = fernlow::runIvdane(device, {});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        check::expectTable(
            fernlow::tableLines(result.out),
            {fernlow::kFullHeader, fernlow::row(width + config, "f16", true, "0.0041943")});
        EXPECT_NE(result.out.find("[ RUN      ] " + kTest), std::string::npos);
        EXPECT_NE(result.out.find("[  PASSED  ] 1 test."), std::string::npos);
    }
}

// A selection of zero tests still exits with 0, and without a row no header is printed.
TEST(Ivdane, EmulationOptionSelectsNothing) {
    const check::RunResult result = fernlow::runIvdane("tarna", {"--emulation", "smoke"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("[  PASSED  ] 0 tests."), std::string::npos);
    EXPECT_EQ(fernlow::tableLines(result.out), std::vector<std::string>{});
}

TEST(Ivdane, AFullResultsFileEndsTheRunWithStatus1) {
    const check::RunResult result = fernlow::runIvdane("tarnd", {"-os", "/dev/full"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "error: cannot write results file '/dev/full': No space left on device\n");
    // The header and the one row still reach standard output; the failed file shows in the status
    // and the error text.
    EXPECT_EQ(fernlow::tableLines(result.out).size(), 2u);
}

}  // namespace
