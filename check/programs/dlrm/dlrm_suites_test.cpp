// glenmar and junmar on emulated devices: their test lists, the smoke and
// benchmark suites' result tables, skipped rows, the shared-memory limit,
// and the options that do not apply to them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dlrm_runs.hpp"
#include "results.hpp"

namespace {

using check_model::Device;
using dlrm_runs::kHeader;
using dlrm_runs::Program;

// The rows are taken by value, so the caller's list is not changed by the insertion.
std::vector<std::string> withHeader(std::vector<std::string> rows) {
    rows.insert(rows.begin(), kHeader);
    return rows;
}

bool noneSkipped(int) { return false; }
// Only the (f16, 16) kernel, indices 16 to 23, runs on the wave-32 families.
bool wave32Skipped(int index) { return index < 16 || index > 23; }

TEST(DlrmPrograms, ListTheBenchmarkSuiteWithTwoWaveThreadBlocks) {
    for (const Program& program : dlrm_runs::programs()) {
        for (const Device& device : dlrm_runs::devices()) {
            SCOPED_TRACE(std::string(program.name) + " on " + device.name);
            const check::RunResult result =
                dlrm_runs::run(program, {"--gtest_list_tests"}, {{"KORZEL_DEVICE", device.name}});
            ASSERT_EQ(result.exitCode, 0) << result.err;
            const std::vector<std::string> listed = check::listedTests(result.out, true);
            ASSERT_EQ(listed.size(), 32u);
            const char* const sizes[] = {"(32, 32, 64)", "(32, 128, 64)", "(128, 128, 64)",
                                         "(1024, 1024, 64)"};
            const std::string block = "(" + std::to_string(2 * device.waveSize) + ", 1)";
            for (int index = 0; index < 32; ++index) {
                const std::string& entry = listed[index];
                const std::string name = std::string("DlrmKernelTests/") + program.mainSuite + ".RunKernel/" +
                                         std::to_string(index);
                EXPECT_EQ(entry.substr(0, entry.find(" = ")), name);
                // Kernel objects print as never set up; the size varies
                // faster than the kernel, the direction fastest.
                EXPECT_NE(entry.find("0, 0, 0, 0, 0, 0, -1, BENCH"), std::string::npos) << entry;
                EXPECT_NE(entry.find("), " + block + ", " + sizes[index % 8 / 2] + ", "), std::string::npos)
                    << entry;
                const char* kernels[] = {"\\n16, f32,", "\\n32, f32,", "\\n16, f16,", "\\n32, f16,"};
                EXPECT_NE(entry.find(kernels[index / 8]), std::string::npos) << entry;
            }
        }
    }
}

TEST(DlrmPrograms, SmokeSuiteRunsFourSmallCasesUnderOneHeader) {
    for (const Program& program : dlrm_runs::programs()) {
        for (const Device& device : dlrm_runs::devices()) {
            SCOPED_TRACE(std::string(program.name) + " on " + device.name);
            const check::RunResult result =
                dlrm_runs::run(program, {"--emulation", "SMOKE"}, {{"KORZEL_DEVICE", device.name}});
            ASSERT_EQ(result.exitCode, 0) << result.err;
            const bool f32Skipped = device.waveSize == 32;
            EXPECT_EQ(
                dlrm_runs::table(result.out),
                withHeader({dlrm_runs::row(0, 0, false, f32Skipped), dlrm_runs::row(0, 0, true, f32Skipped),
                            dlrm_runs::row(2, 0, false, false), dlrm_runs::row(2, 0, true, false)}));
            EXPECT_NE(result.out.find("[  PASSED  ] 4 tests."), std::string::npos);
            EXPECT_NE(result.out.find(std::string("DlrmKernelTests/") + program.smokeSuite + ".RunKernel/3"),
                      std::string::npos);
        }
    }
}

TEST(DlrmPrograms, BenchmarkSuiteRowsOnAWave64Device) {
    // The small sizes of every kernel; the first case is warmed up.
    const std::vector<int> indices = {0, 1, 2, 3, 8, 11, 16, 19, 24, 27};
    for (const Program& program : dlrm_runs::programs()) {
        SCOPED_TRACE(program.name);
        const check::RunResult result = dlrm_runs::run(
            program, {"--gtest_filter=*/0:*/1:*/2:*/3:*/8:*/11:*/16:*/19:*/24:*/27-*Emulation*"},
            {{"KORZEL_DEVICE", "tarnd"}});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(dlrm_runs::table(result.out), withHeader(dlrm_runs::suiteRows(indices, noneSkipped)));
        EXPECT_NE(result.out.find("[  PASSED  ] 10 tests."), std::string::npos);
    }
}

TEST(DlrmPrograms, BenchmarkSuiteOnALumeDeviceRunsOnlyTheHalfPrecisionTile16Rows) {
    // All but the two largest cases of the kernel that runs.
    std::vector<int> indices;
    for (int index = 0; index < 32; ++index) {
        // Indices 22 and 23 are kernel 2 at size 3, forward and backward: 22 % 8 / 2 = 3. The
        // large cases of the other kernels can stay in the list, since they only print a SKIPPED
        // row. That leaves 30 rows.
        if (index != 22 && index != 23) indices.push_back(index);
    }
    for (const Program& program : dlrm_runs::programs()) {
        SCOPED_TRACE(program.name);
        // The slash directly before the suite name keeps the emulation suites out, because their
        // names have a prefix at that point.
        const check::RunResult result = dlrm_runs::run(
            program, {"--gtest_filter=DlrmKernelTests/" + std::string(program.mainSuite) + ".*-*/22:*/23"},
            {{"KORZEL_DEVICE", "lumeh"}});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(dlrm_runs::table(result.out), withHeader(dlrm_runs::suiteRows(indices, wave32Skipped)));
    }
}

TEST(DlrmPrograms, LdsStagedKernelsThatNeedMoreSharedMemoryThanTheDeviceHasAreSkipped) {
    // 16 KiB per block: (32, f32) needs 24 KiB, (32, f16) 12 KiB.
    const std::vector<int> indices = {0, 1, 8, 9, 16, 17, 24, 25};
    for (const Program& program : dlrm_runs::programs()) {
        SCOPED_TRACE(program.name);
        // Only glenmar is subject to the limit here; junmar must measure all eight rows with the
        // same 16384 bytes per block.
        const bool staged = std::string(program.name) == "glenmar";
        const check::RunResult result =
            dlrm_runs::run(program, {"--gtest_filter=*/0:*/1:*/8:*/9:*/16:*/17:*/24:*/25-*Emulation*"},
                           {{"KORZEL_DEVICE", "tarnb"}, {"KORZEL_SHARED_MEM_PER_BLOCK", "16384"}});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        std::vector<std::string> expected;
        for (int index : indices) {
            // index / 8 == 1 is kernel (32, f32), so indices 8 and 9 are the ones skipped: 24 KiB
            // exceeds 16 KiB, while the 12 KiB of (32, f16) still fits.
            expected.push_back(dlrm_runs::row(index / 8, 0, index % 2 == 1, staged && index / 8 == 1));
        }
        EXPECT_EQ(dlrm_runs::table(result.out), withHeader(expected));
    }
}

TEST(DlrmPrograms, ResultsFileAndOmitMaskChangeNothing) {
    for (const Program& program : dlrm_runs::programs()) {
        SCOPED_TRACE(program.name);
        const check::TempDirectory scratch;
        const std::string& directory = scratch.path();
        const std::string file = directory + "/rows.csv";
        const check::RunResult plain = dlrm_runs::run(program, {"--emulation", "smoke"}, {});
        const check::RunResult options =
            dlrm_runs::run(program, {"--emulation", "smoke", "-os", file, "--omit", "15"}, {});
        ASSERT_EQ(plain.exitCode, 0) << plain.err;
        ASSERT_EQ(options.exitCode, 0) << options.err;
        EXPECT_EQ(dlrm_runs::table(options.out), dlrm_runs::table(plain.out));
        EXPECT_EQ(dlrm_runs::table(options.out).size(), 5u);
        // The file is created and stays empty.
        EXPECT_TRUE(check::fileExists(file));
        EXPECT_EQ(check::readFile(file), "");

        // A file that cannot be opened loses no row even with standard
        // output "omitted": a warning, and the run goes on.
        const std::string missing = directory + "/missing/rows.csv";
        const check::RunResult unopened =
            dlrm_runs::run(program, {"--emulation", "smoke", "-os", missing, "--omit", "8"}, {});
        EXPECT_EQ(unopened.exitCode, 0);
        EXPECT_EQ(unopened.err, "warning: cannot open results file '" + missing +
                                    "': No such file or directory; rows go to standard output only\n");
        EXPECT_EQ(dlrm_runs::table(unopened.out).size(), 5u);
    }
}

}  // namespace

namespace {

// On the fixed event clock (0.25 ms a launch) and one compute unit at 1 MHz
// (peaks 0.256 and 1.024 GFlop/s) the rows are known to the last digit:
// five forward launches take 1.25 ms, five backward repetitions of two
// launches 2.5 ms.
TEST(DlrmPrograms, SmokeRowsOnTheFixedClock) {
    const std::vector<std::string> expected = {
        dlrm_runs::kHeader,
        "16, f32, Forwards, 32, 32, 64, 1.25, 0.0041943, 0.0167772, 6554, BENCH",
        "16, f32, Backwards, 32, 32, 64, 2.5, 0.0041943, 0.00838861, 3277, BENCH",
        "16, f16, Forwards, 32, 32, 64, 1.25, 0.0041943, 0.0167772, 1638, BENCH",
        "16, f16, Backwards, 32, 32, 64, 2.5, 0.0041943, 0.00838861, 819, BENCH",
    };
    for (const Program& program : dlrm_runs::programs()) {
        SCOPED_TRACE(program.name);
        const check::RunResult result = dlrm_runs::run(
            program, {"--emulation", "smoke"},
            {{"KORZEL_FIXED_CLOCK", "250000,0"}, {"KORZEL_CU_COUNT", "1"}, {"KORZEL_CLOCK_KHZ", "1000"}});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(check::resultTable(result.out).lines, expected);
    }
}

}  // namespace
