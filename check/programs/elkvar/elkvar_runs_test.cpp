// elkvar runs on emulated devices: the smoke and regression runs and a
// selection of benchmark cases at small sizes complete with exit 0 and
// print, case by case, the row the catalogue and the built-instance rules
// predict.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "elkvar_catalogue.hpp"
#include "program_test_util.hpp"
#include "results.hpp"
#include "run_program.hpp"

namespace {

using check_model::expectedTests;
using check_model::suiteCases;
using elkvar::Device;
using elkvar::Suite;
using check_model::TestCase;

const char* const kDevices[] = {"tarna", "tarnc", "tarnd", "lumea"};

check::RunResult elkvar(const std::string& device, const std::vector<std::string>& args) {
    return check::runOnDevice(ELKVAR_PROGRAM, device, args);
}

// Columns of the row prefix: block counts to element types.
constexpr size_t kPrefixColumns = 18;

struct Verdicts {
    size_t ran = 0, skipped = 0;
};

// One header line before the first row, then one row per case: the
// skipped form, or measured numbers ending in BENCH for a case that ran.
void expectRows(const check::RunResult& run, const std::vector<TestCase>& expected,
                const Device& device, Verdicts& verdicts) {
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::vector<check::TestOutput> tests = check::testOutputs(run.out);
    EXPECT_EQ(tests.size(), expected.size());
    for (size_t i = 0; i < std::min(tests.size(), expected.size()); ++i) {
        const TestCase& want = expected[i];
        const check::TestOutput& got = tests[i];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(got.name, want.name);
        EXPECT_TRUE(got.passed);
        std::vector<std::string> lines = got.lines;
        if (i == 0) {
            ASSERT_EQ(lines.size(), 2u) << run.out;
            EXPECT_EQ(lines[0], elkvar::header(want.entry.input));
            lines.erase(lines.begin());
        }
        ASSERT_EQ(lines.size(), 1u);
        const std::string& row = lines[0];
        if (!elkvar::admitted(want.entry, want.c, device)) {
            ++verdicts.skipped;
            EXPECT_EQ(row, elkvar::skippedRow(want.entry, want.c));
            continue;
        }
        ++verdicts.ran;
        EXPECT_EQ(row.substr(0, elkvar::rowPrefix(want.entry, want.c).size()),
                  elkvar::rowPrefix(want.entry, want.c));
        const std::vector<std::string> columns = check::splitRow(row);
        ASSERT_EQ(columns.size(), kPrefixColumns + elkvar::measuredColumns(want.entry.input))
            << row;
        EXPECT_EQ(columns.back(), "BENCH");
        for (size_t c = kPrefixColumns; c + 1 < columns.size(); ++c) {
            EXPECT_NE(columns[c], "n/a") << row;
        }
    }
}

// The emulation suites of one option, each entry's single case.
std::vector<TestCase> emulationCases(const std::string& marker, const Device& device) {
    std::vector<TestCase> cases;
    for (const Suite& suite : elkvar::catalogue().suites) {
        if (suite.name.find(marker) == std::string::npos) continue;
        for (const TestCase& test : expectedTests(elkvar::catalogue(), suite, device)) {
            cases.push_back(test);
        }
    }
    return cases;
}

class ElkvarRuns : public testing::TestWithParam<const char*> {};

TEST_P(ElkvarRuns, SmokeRunPrintsThePredictedRows) {
    const Device& device = check_model::device(GetParam());
    Verdicts verdicts;
    expectRows(elkvar(device.name, {"--emulation", "smoke"}),
               emulationCases("EmulationSmoke", device), device, verdicts);
    EXPECT_GT(verdicts.ran, 0u);
    EXPECT_GT(verdicts.skipped, 0u);
}

// The regression suites start with the 8-bit float entries where the
// device has them, so the header is then the short one without the BLAS
// columns.
TEST_P(ElkvarRuns, RegressionRunPrintsThePredictedRows) {
    const Device& device = check_model::device(GetParam());
    Verdicts verdicts;
    expectRows(elkvar(device.name, {"--emulation", "regression"}),
               emulationCases("EmulationRegression", device), device, verdicts);
    EXPECT_GT(verdicts.ran, 0u);
    EXPECT_GT(verdicts.skipped, 0u);
}

// Benchmark cases at small sizes. Every entry's case with thread block
// (ws, 4) and size (64, 32, 1024), whose tile is always wider than N = 32,
// shows the entries in index order. The NN suites' entries also run with
// thread block (2 ws, 2) and size (64, 64, 1024), where 1x1 and 2x2 blocks
// of 16x16 tiles and 1x1 blocks of 32x32 tiles fit and the instances
// decide; the guard ignores layouts, so the NN suites stand for the others.
TEST_P(ElkvarRuns, BenchmarkCasesAtSmallSizesPrintThePredictedRows) {
    const Device& device = check_model::device(GetParam());
    std::vector<TestCase> cases;
    std::string filter;
    for (const Suite& suite : elkvar::catalogue().suites) {
        if (suite.emulation) continue;
        ASSERT_EQ(suiteCases(suite, device).size(), 42u);
        const bool nn = suite.name.find("_NN_") != std::string::npos;
        for (const TestCase& test : expectedTests(elkvar::catalogue(), suite, device)) {
            const size_t position = test.index % 42;
            if (position == 2 || (position == 14 && nn)) {
                cases.push_back(test);
                filter += (filter.empty() ? "" : ":") + test.name;
            }
        }
    }
    Verdicts verdicts;
    expectRows(elkvar(device.name, {"--gtest_filter=" + filter}), cases, device, verdicts);
    EXPECT_GT(verdicts.ran, 0u);
    EXPECT_GT(verdicts.skipped, 0u);
}

INSTANTIATE_TEST_SUITE_P(Devices, ElkvarRuns, testing::ValuesIn(kDevices));

}  // namespace
