// harvel on emulated devices of both wave sizes: one test, run without
// warm-up, writing the multi-block header and a single row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elkvar_catalogue.hpp"
#include "program_test_util.hpp"
#include "results.hpp"
#include "run_program.hpp"

namespace {

constexpr const char kTest[] = "Gemm_PGR0_LB0_MP0_MB_NC/AdHocTest.RunKernelWithoutWarmup/0";

check::RunResult harvel(const std::string& device, const std::vector<std::string>& args) {
    return check::runOnDevice(HARVEL_PROGRAM, device, args);
}

TEST(Harvel, ListsOneTestAndEmulationSelectsNone) {
    for (const char* device : {"tarnc", "lumea"}) {
        SCOPED_TRACE(device);
        const check::RunResult all = harvel(device, {"--gtest_list_tests"});
        ASSERT_EQ(all.exitCode, 0) << all.err;
        EXPECT_EQ(check::listedTests(all.out), std::vector<std::string>{kTest});
        for (const char* option : {"smoke", "regression"}) {
            const check::RunResult none =
                harvel(device, {"--emulation", option, "--gtest_list_tests"});
            ASSERT_EQ(none.exitCode, 0) << none.err;
            EXPECT_TRUE(check::listedTests(none.out).empty()) << option;
        }
    }
}

// Thread block (2 ws, 2) covers the 64 x 64 problem with one 64 x 64 tile
// on either wave size; A is column-major, B, C and D row-major.
TEST(Harvel, RunsItsCaseOnBothWaveSizes) {
    struct Expected {
        const char* device;
        const char* prefix;
    };
    const Expected cases[] = {
        {"tarnd",
         "2, 2, 128, 2, 16, 16, 16, 64, 64, 64, 2, 64, 64, 2, 64, 64, N_T_T_T, f16_f32_f32, "},
        {"lumea",
         "2, 2, 64, 2, 16, 16, 16, 64, 64, 64, 2, 64, 64, 2, 64, 64, N_T_T_T, f16_f32_f32, "},
    };
    for (const Expected& want : cases) {
        SCOPED_TRACE(want.device);
        const check::RunResult run = harvel(want.device, {});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<check::TestOutput> tests = check::testOutputs(run.out);
        ASSERT_EQ(tests.size(), 1u) << run.out;
        EXPECT_EQ(tests[0].name, kTest);
        EXPECT_TRUE(tests[0].passed);
        ASSERT_EQ(tests[0].lines.size(), 2u) << run.out;
        EXPECT_EQ(tests[0].lines[0], elkvar::header(elkvar::Input::F16));
        const std::string& row = tests[0].lines[1];
        EXPECT_EQ(row.substr(0, std::string(want.prefix).size()), want.prefix);
        // Kernel and BLAS reference figures, then the result.
        const std::vector<std::string> columns = check::splitRow(row);
        ASSERT_EQ(columns.size(), 25u) << row;
        EXPECT_EQ(columns.back(), "BENCH");
    }
}

}  // namespace
