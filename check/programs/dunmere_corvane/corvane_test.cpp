// corvane on emulated devices of both wave sizes and each 8-bit float kind:
// its suites, counts and indices, the kernels of every suite, and a run of
// small cases on a wave-64 device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue_runs.hpp"

namespace {

using namespace catalogue_model;

std::vector<std::string> profiles() {
    std::vector<std::string> result;
    for (const Device& d : devices()) result.push_back(d.name);
    return result;
}

std::vector<TestCase> testsWithIndices(const Device& device, const std::vector<int>& indices) {
    std::vector<TestCase> kept;
    for (const TestCase& t : expectedTests(corvane(), device)) {
        for (int index : indices) {
            if (t.index == static_cast<size_t>(index)) kept.push_back(t);
        }
    }
    return kept;
}

void expectRun(const check::RunResult& run, const std::vector<TestCase>& tests,
               const Device& device) {
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_FALSE(tests.empty());
    const Report r = report(run.out);
    ASSERT_EQ(r.headers.size(), 1u);
    EXPECT_LT(r.headerLine, r.firstRowLine);
    const bool fp8 = check_model::isFloat8(tests.front().entry.input);
    EXPECT_EQ(r.headers[0], fp8 ? kFp8Header : kFullHeader);
    std::vector<Row> expected;
    for (const TestCase& t : tests) expected.push_back(expectedRow(t, device));
    EXPECT_TRUE(sameRows(r.rows, expected));
    EXPECT_NE(run.out.find("[  PASSED  ] " + std::to_string(tests.size()) + " tests."),
              std::string::npos);
}

TEST(Corvane, ListsItsTwentyFourSuitesWithTheDevicesEntries) {
    const auto runs = runOnDevices(CORVANE_PROGRAM, {"--gtest_list_tests"}, profiles());
    for (size_t i = 0; i < devices().size(); ++i) {
        const Device& device = devices()[i];
        SCOPED_TRACE(device.name);
        ASSERT_EQ(runs[i].exitCode, 0) << runs[i].err;
        const std::vector<std::string> listed = check::listedTests(runs[i].out);
        EXPECT_TRUE(sameList(listed, testNames(expectedTests(corvane(), device))));
        EXPECT_EQ(listed.size(), device.fp8 == Fp8Kind::None ? 26880u : 34944u);
        ASSERT_FALSE(listed.empty());
        EXPECT_EQ(listed.front(), "Gemm_PGR1_LB2_MP0_MB_CP/WV_16x16_NN_1x1_F64.RunKernel/0");
    }
}

TEST(Corvane, SuitesHoldTheirKernelsInListOrder) {
    // Test 42 k + 2 (thread block (ws, 4), size (64, 32, 1024)) is too
    // narrow for every kernel and prints entry k's row without running it.
    std::vector<int> indices;
    for (int k = 0; k < 80; ++k) indices.push_back(42 * k + 2);
    const auto runs = runOnDevices(CORVANE_PROGRAM, {indexFilter(indices)}, profiles());
    for (size_t i = 0; i < devices().size(); ++i) {
        const Device& device = devices()[i];
        SCOPED_TRACE(device.name);
        const std::vector<TestCase> tests = testsWithIndices(device, indices);
        expectRun(runs[i], tests, device);
        for (const TestCase& t : tests) EXPECT_FALSE(caseRuns(t.entry, t.c, device)) << t.name;
    }
}

TEST(Corvane, SmallCasesRunOnAWave64Device) {
    // Entries 0 and 1 of every suite with each thread block, size (64, 64,
    // 1024); the f64 suites come first, so the warm-up is an f64 case.
    const Device& device = catalogue_model::device("tarnc");
    const std::vector<int> indices = {0, 14, 28, 42, 56, 70};
    const check::RunResult run =
        runOnDevices(CORVANE_PROGRAM, {indexFilter(indices)}, {device.name})[0];
    const std::vector<TestCase> tests = testsWithIndices(device, indices);
    expectRun(run, tests, device);
    const Report r = report(run.out);
    ASSERT_FALSE(r.rows.empty());
    EXPECT_EQ(r.rows.front().test, "Gemm_PGR1_LB2_MP0_MB_CP/WV_16x16_NN_1x1_F64.RunKernel/0");
    size_t ran = 0;
    for (const Row& row : r.rows) {
        const bool wave =
            row.key.rfind("Wave_LdsNT, ", 0) == 0 || row.key.rfind("Wave_LdsTN, ", 0) == 0;
        EXPECT_TRUE(wave) << row.key;
        ran += row.key.find("BENCH") != std::string::npos;
    }
    EXPECT_GT(ran, 0u);
    // The first case runs: f64 16x16x16 tiles with thread block (64, 4).
    EXPECT_NE(r.rows.front().key.find("f64_f64_f64, BENCH"), std::string::npos)
        << r.rows.front().key;
}

}  // namespace
