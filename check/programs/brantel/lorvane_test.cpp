// lorvane on a wave-64 and a wave-32 device: one test under its own
// prefix, one header and one row, run on wave 64 and skipped on wave 32.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brantel_runs.hpp"
#include "program_test_util.hpp"
#include "results.hpp"

namespace {

using brantel::runLorvane;

TEST(Lorvane, OneCaseRunOnWave64AndSkippedOnWave32) {
    struct Case {
        const char* device;
        const char* threadBlockX;
        bool runs;
    };
    for (const Case& c : {Case{"tarna", "128", true}, Case{"tarnd", "128", true},
                          Case{"lumea", "64", false}, Case{"pyrac", "64", false}}) {
        SCOPED_TRACE(c.device);
        const check::RunResult listing = runLorvane(c.device, {"--gtest_list_tests"});
        ASSERT_EQ(listing.exitCode, 0) << listing.err;
        const std::vector<std::string> expected = {
            "Gemm_PGR1_LB2_MP0_MB/Wg_AdHocTest.RunKernelWithoutWarmup/0"};
        EXPECT_EQ(check::listedTests(listing.out), expected);

        const check::RunResult result = runLorvane(c.device, {});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const check::ResultTable parsed = check::resultTable(result.out);
        ASSERT_EQ(parsed.headers.size(), 1u);
        EXPECT_EQ(parsed.headers[0].text.rfind("GemmConfig, LytLds, BlocksX, BlocksY, TBlkX, ", 0), 0u);
        ASSERT_EQ(parsed.rows.size(), 1u) << result.out;
        const std::vector<std::string>& f = parsed.rows[0].fields;
        ASSERT_GE(f.size(), 21u);
        EXPECT_EQ(std::vector<std::string>(f.begin(), f.begin() + 12),
                  (std::vector<std::string>{"Workgroup_LdsNT", "N", "4", "4", c.threadBlockX, "2",
                                            "16", "16", "16", "256", "256", "1024"}));
        EXPECT_EQ(f[18], "N_T_T_T");
        EXPECT_EQ(f[19], "bf16_f32_f32");
        EXPECT_EQ(parsed.rows[0].result(), c.runs ? "BENCH" : "SKIPPED");
        if (!c.runs) EXPECT_EQ(f[20], "n/a");
    }
}

// Selecting no test still counts as success: the exit status is 0, so the "Running 0 tests" line
// is what shows that the case was left out.
TEST(Lorvane, EmulationOptionsSelectNothing) {
    for (const char* option : {"smoke", "regression"}) {
        const check::RunResult result = runLorvane("tarnc", {"--emulation", option});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.out.find("Running 0 tests"), std::string::npos) << result.out;
    }
}

}  // namespace
