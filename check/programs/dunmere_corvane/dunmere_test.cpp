// dunmere on emulated devices of both wave sizes and each 8-bit float kind:
// its suites, counts and indices, the rows of its smoke and regression
// runs, and the kernels of its benchmark suites.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue_runs.hpp"

namespace {

using namespace catalogue_model;

// Names in devices() order, which is what lets the tests read runs[i] as the run on devices()[i].
std::vector<std::string> profiles() {
    std::vector<std::string> result;
    for (const Device& d : devices()) result.push_back(d.name);
    return result;
}

// Keeps the model's order, which the row comparison depends on. The predicate is a plain function
// pointer, so a lambda passed here must not capture anything.
std::vector<TestCase> testsWhere(const Device& device, bool (*keep)(const TestCase&)) {
    std::vector<TestCase> kept;
    for (const TestCase& t : expectedTests(dunmere(), device)) {
        if (keep(t)) kept.push_back(t);
    }
    return kept;
}

bool isSmoke(const TestCase& t) { return t.name.find("Emulation_Smoke") != std::string::npos; }
bool isRegression(const TestCase& t) {
    return t.name.find("EmulationRegression") != std::string::npos;
}
bool isBenchmark(const TestCase& t) { return !t.emulation; }

std::vector<Row> expectedRows(const std::vector<TestCase>& tests, const Device& device) {
    std::vector<Row> rows;
    for (const TestCase& t : tests) rows.push_back(expectedRow(t, device));
    return rows;
}

// Adds one per name that contains the part, however often it occurs in that name.
size_t countContaining(const std::vector<std::string>& names, const std::string& part) {
    size_t n = 0;
    for (const std::string& name : names) n += name.find(part) != std::string::npos;
    return n;
}

// The rows of a run match the expected tests, under one header line of the
// form the first case's input type selects, and every test passed.
void expectRun(const check::RunResult& run, const std::vector<TestCase>& tests,
               const Device& device) {
    // A failed ASSERT returns from this function only, so a caller looping over devices goes on to
    // the next one.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_FALSE(tests.empty());
    const Report r = report(run.out);
    ASSERT_EQ(r.headers.size(), 1u);
    // Without any row firstRowLine stays -1, so this fails as well.
    EXPECT_LT(r.headerLine, r.firstRowLine);
    const bool fp8 = check_model::isFloat8(tests.front().entry.input);
    EXPECT_EQ(r.headers[0], fp8 ? kFp8Header : kFullHeader);
    EXPECT_TRUE(sameRows(r.rows, expectedRows(tests, device)));
    // Tests whose row says SKIPPED count as passed too, so the number is that of all selected
    // tests. googletest writes "1 test." for a single one, so this text needs at least two.
    EXPECT_NE(run.out.find("[  PASSED  ] " + std::to_string(tests.size()) + " tests."),
              std::string::npos);
    EXPECT_EQ(run.out.find("FAILED"), std::string::npos);
}

// The program runs once per device on first use, and the tests that need smoke output share the
// results, whichever of them comes first.
const std::vector<check::RunResult>& smokeRuns() {
    static const auto runs = runOnDevices(DUNMERE_PROGRAM, {"--emulation", "smoke"}, profiles());
    return runs;
}

const std::vector<check::RunResult>& regressionRuns() {
    static const auto runs =
        runOnDevices(DUNMERE_PROGRAM, {"--emulation", "regression"}, profiles());
    return runs;
}

TEST(Dunmere, ListsItsThirtyThreeSuitesWithTheDevicesEntries) {
    // The explicit filter is needed because a run without one selects the benchmark suites only.
    const auto runs =
        runOnDevices(DUNMERE_PROGRAM, {"--gtest_list_tests", "--gtest_filter=*"}, profiles());
    for (size_t i = 0; i < devices().size(); ++i) {
        const Device& device = devices()[i];
        SCOPED_TRACE(device.name);
        ASSERT_EQ(runs[i].exitCode, 0) << runs[i].err;
        const std::vector<std::string> listed = check::listedTests(runs[i].out);
        EXPECT_TRUE(sameList(listed, testNames(expectedTests(dunmere(), device))));
        // The totals of the suite tables: 42 tests per benchmark entry, one
        // per emulation entry.
        const bool fp8 = device.fp8 != Fp8Kind::None;
        // With 8-bit floats a device has 9 inputs, 8 without f64, and each configuration comes
        // with two LDS letters. The 16x16 suites give 4 layouts * 3 block counts * 9 * 3 * 2 = 648
        // entries, the 32x32 suites 4 * 8 * (3 + 2) * 2 = 320, together 968. The leading slash
        // keeps the regression suites, whose names also contain BLK_, out of the count.
        EXPECT_EQ(countContaining(listed, "/BLK_"), fp8 ? 968u * 42 : 744u * 42);
        // Nine pairs of input and block without 8-bit floats, each with 4 layouts * 3
        // configurations * 2 LDS letters, make 216; two 8-bit inputs with one block each add 48.
        EXPECT_EQ(countContaining(listed, "/Emulation_Smoke_"), fp8 ? 264u : 216u);
        // One block only, so 4 layouts * 3 configurations * 2 LDS letters = 24 entries per input:
        // 9 inputs give 216, 7 give 168.
        EXPECT_EQ(countContaining(listed, "/EmulationRegression_"), fp8 ? 216u : 168u);
    }
}

TEST(Dunmere, DefaultRunSelectsTheBenchmarkSuitesOnly) {
    const Device& device = catalogue_model::device("pyraa");
    const auto runs = runOnDevices(DUNMERE_PROGRAM, {"--gtest_list_tests"}, {device.name});
    ASSERT_EQ(runs[0].exitCode, 0) << runs[0].err;
    EXPECT_TRUE(sameList(check::listedTests(runs[0].out), testNames(testsWhere(device, isBenchmark))));
}

TEST(Dunmere, SmokeRunGivesTheRulesVerdictForEveryKernel) {
    for (size_t i = 0; i < devices().size(); ++i) {
        SCOPED_TRACE(devices()[i].name);
        expectRun(smokeRuns()[i], testsWhere(devices()[i], isSmoke), devices()[i]);
    }
}

TEST(Dunmere, RegressionRunGivesTheRulesVerdictForEveryKernel) {
    for (size_t i = 0; i < devices().size(); ++i) {
        SCOPED_TRACE(devices()[i].name);
        expectRun(regressionRuns()[i], testsWhere(devices()[i], isRegression), devices()[i]);
    }
}

TEST(Dunmere, SmokeIndicesFollowLayoutsThenBlockSizes) {
    // On a wave-32 device without 8-bit floats: thread block (64, 2).
    const size_t lumea = 3;
    // The index is tied to the order of the device table, so a reordering stops the test here
    // instead of comparing the wrong device.
    ASSERT_EQ(devices()[lumea].name, "lumea");
    const Report r = report(smokeRuns()[lumea].out);
    const std::string suite = dunmere().prefix + "/Emulation_Smoke_Block_LK_16x16_2x2_";
    // Six tests share a layout: three configurations with two LDS letters each, the letter
    // changing fastest. Index 23 is 3 * 6 + 2 * 2 + 1, so the fourth layout (T_T), the third
    // configuration (Block_LdsRF) and the second letter (N). Index 24 = 4 * 6 is the first test of
    // the second block.
    const struct {
        const char* suite;
        int index;
        const char* row;  // identifying columns without the result
    } cases[] = {
        {"F16F32", 0,
         "Block_LdsNT, T, 2, 2, 64, 2, 16, 16, 16, 256, 256, 256, N_N_N_N, f16_f32_f32"},
        {"F16F32", 6,
         "Block_LdsNT, T, 2, 2, 64, 2, 16, 16, 16, 256, 256, 256, N_T_N_N, f16_f32_f32"},
        {"F16F32", 12,
         "Block_LdsNT, T, 2, 2, 64, 2, 16, 16, 16, 256, 256, 256, T_N_N_N, f16_f32_f32"},
        {"F16F32", 18,
         "Block_LdsNT, T, 2, 2, 64, 2, 16, 16, 16, 256, 256, 256, T_T_N_N, f16_f32_f32"},
        {"F16F32", 24,
         "Block_LdsNT, T, 2, 2, 64, 2, 32, 32, 16, 256, 256, 256, N_N_N_N, f16_f32_f32"},
        {"I8I32", 5, "Block_LdsRF, N, 2, 2, 64, 2, 16, 16, 32, 256, 256, 256, N_N_N_N, i8_i32_i32"},
        {"I8I32", 24,
         "Block_LdsNT, T, 2, 2, 64, 2, 32, 32, 16, 256, 256, 256, N_N_N_N, i8_i32_i32"},
        {"F64F64", 23,
         "Block_LdsRF, N, 2, 2, 64, 2, 16, 16, 16, 256, 256, 256, T_T_N_N, f64_f64_f64"},
    };
    ASSERT_FALSE(r.rows.empty());
    EXPECT_EQ(r.rows.front().test, suite + "F16F32.RunKernelWithoutWarmup/0");
    for (const auto& c : cases) {
        const std::string test =
            suite + c.suite + ".RunKernelWithoutWarmup/" + std::to_string(c.index);
        // Without this flag a test missing from the output would pass unnoticed, since the
        // comparison sits inside the match.
        bool found = false;
        for (const Row& row : r.rows) {
            if (row.test != test) continue;
            found = true;
            // Cutting at the last separator drops the result column, so this checks which kernel
            // an index names and not whether it ran.
            EXPECT_EQ(row.key.substr(0, row.key.rfind(", ")), c.row) << test;
        }
        EXPECT_TRUE(found) << test;
    }
}

TEST(Dunmere, RegisterFileStagingRunsOnlyOnWave32WithDeepTilesAndEqualLayouts) {
    for (size_t i = 0; i < devices().size(); ++i) {
        const Device& device = devices()[i];
        SCOPED_TRACE(device.name);
        size_t ran = 0;
        for (const auto* runs : {&smokeRuns(), &regressionRuns()}) {
            // Iterating over a member of the temporary Report is valid because binding that member
            // keeps the whole Report alive for the loop.
            for (const Row& row : report((*runs)[i].out).rows) {
                // rfind with position 0 tests for a prefix, the configuration being the first
                // column of the key.
                if (row.key.rfind("Block_LdsRF", 0) != 0 ||
                    row.key.find("BENCH") == std::string::npos) {
                    continue;
                }
                ++ran;
                EXPECT_EQ(device.waveSize, 32u) << row.key;
                // The separators on both sides make this match whole columns: a 16x16 tile of
                // depth 32.
                EXPECT_NE(row.key.find(", 16, 16, 32, "), std::string::npos) << row.key;
                const bool sameLayouts = row.key.find("N_N_N_N") != std::string::npos ||
                                         row.key.find("T_T_N_N") != std::string::npos;
                EXPECT_TRUE(sameLayouts) << row.key;
            }
        }
        // i8 with 16x16x32 tiles, NN and TT, both LDS layouts; and as many
        // again for each of the two OCP 8-bit floats.
        const size_t expected = device.waveSize == 64 ? 0 : device.fp8 == Fp8Kind::Ocp ? 12 : 4;
        // The exact count keeps the checks above from passing on an empty set. The regression
        // suites add nothing to it, as their tiles have depth 16.
        EXPECT_EQ(ran, expected);
    }
}

TEST(Dunmere, BenchmarkSuitesHoldTheirKernelsInListOrder) {
    // Size (64, 32, 1024) with thread block (ws, 4) is too narrow for every
    // kernel: test 42 k + 2 prints the row of entry k without running it.
    std::vector<int> indices;
    // The largest suites have 9 inputs * 3 configurations * 2 LDS letters = 54 entries, so 66
    // steps reach past the end of each; a pattern that matches no test selects nothing.
    for (int k = 0; k < 66; ++k) indices.push_back(42 * k + 2);
    const auto runs = runOnDevices(DUNMERE_PROGRAM, {indexFilter(indices)}, profiles());
    for (size_t i = 0; i < devices().size(); ++i) {
        const Device& device = devices()[i];
        SCOPED_TRACE(device.name);
        // Must pick the same tests as the filter, which holds as long as no suite has more than 66
        // entries.
        const std::vector<TestCase> tests =
            testsWhere(device, [](const TestCase& t) { return !t.emulation && t.index % 42 == 2; });
        expectRun(runs[i], tests, device);
        // The model has to give the same verdict, otherwise the rows would be expected to say
        // BENCH.
        for (const TestCase& t : tests) EXPECT_FALSE(caseRuns(t.entry, t.c, device)) << t.name;
    }
}

TEST(Dunmere, FourByFour16x16KernelsNeverRunOnWave32) {
    // Size (256, 256, 1024) fits every thread block of the 16x16 suites, so
    // only the instances decide; the 2 x 2 suite shows the same kernels run.
    // Neither device has 8-bit floats, so both list the same tests.
    const std::vector<std::string> chosen = {"tarna", "lumea"};
    // An entry's 42 tests are 3 thread blocks of 14 sizes each, so remainder 3 picks the same size
    // under every thread block.
    const auto selected = [](const TestCase& t) {
        return t.index % 14 == 3 && (t.name.find("/BLK_16x16_NN_4x4.") != std::string::npos ||
                                     t.name.find("/BLK_16x16_NN_2x2.") != std::string::npos);
    };
    std::string filter = "--gtest_filter=";
    // The names come from the first device and serve for both, which requires the two to list
    // identical tests.
    for (const TestCase& t : testsWhere(device(chosen[0]), selected)) filter += t.name + ":";
    // Removes the colon left after the last name; the list must not be empty, or the equals sign
    // would go instead.
    filter.pop_back();
    const auto runs = runOnDevices(DUNMERE_PROGRAM, {filter}, chosen);
    for (size_t i = 0; i < chosen.size(); ++i) {
        const Device& d = device(chosen[i]);
        SCOPED_TRACE(d.name);
        expectRun(runs[i], testsWhere(d, selected), d);
        size_t ran2x2 = 0, ran4x4 = 0;
        for (const Row& row : report(runs[i].out).rows) {
            if (row.key.find("BENCH") == std::string::npos) continue;
            (row.test.find("_4x4.") != std::string::npos ? ran4x4 : ran2x2) += 1;
        }
        // The 2x2 suite is the control: it shows that the size and the kernels can run on this
        // device, so a zero for 4x4 comes from the block count.
        EXPECT_GT(ran2x2, 0u);
        if (d.waveSize == 32) {
            EXPECT_EQ(ran4x4, 0u);
        } else {
            EXPECT_GT(ran4x4, 0u);
        }
    }
}

}  // namespace
