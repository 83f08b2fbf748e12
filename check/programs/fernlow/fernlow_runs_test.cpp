// fernlow's runs on emulated devices: the smoke and regression suites in
// full, and chosen benchmark cases, with the rows the device's kernels and
// the exact-tiling size check predict.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fernlow_catalogue.hpp"
#include "fernlow_runs.hpp"
#include "program_test_util.hpp"
#include "run_program.hpp"
#include "temp_directory.hpp"

namespace {

using check_model::Suite;

const std::vector<std::string> kDevices = {"tarna", "tarnc", "tarnd", "lumea"};

// The table an emulation run writes: one header, in the form of the first
// kernel, then one row per kernel of the suites selected.
std::vector<std::string> emulationTable(const std::string& name, const std::string& prefix) {
    const check_model::Device& device = check_model::device(name);
    std::vector<std::string> table;
    for (const Suite& suite : fernlow::catalogue().suites) {
        if (suite.name.rfind(prefix, 0) != 0) continue;
        for (const check_model::TestCase& test :
             check_model::expectedTests(fernlow::catalogue(), suite, device)) {
            if (table.empty()) {
                table.push_back(check_model::isFloat8(test.entry.input) ? fernlow::kFloat8Header
                                                                        : fernlow::kFullHeader);
            }
            table.push_back(fernlow::emulationRow(device, test));
        }
    }
    return table;
}

void expectEmulationRuns(const std::string& option, const std::string& prefix) {
    const std::vector<check::RunResult> results =
        fernlow::runFernlowOn(kDevices, {"--emulation", option});
    for (size_t d = 0; d < kDevices.size(); ++d) {
        SCOPED_TRACE(kDevices[d]);
        ASSERT_EQ(results[d].exitCode, 0) << results[d].err;
        const std::vector<std::string> expected = emulationTable(kDevices[d], prefix);
        check::expectTable(fernlow::tableLines(results[d].out), expected);
        EXPECT_NE(
            results[d].out.find("[  PASSED  ] " + std::to_string(expected.size() - 1) + " tests."),
            std::string::npos);
    }
}

TEST(FernlowRuns, SmokeSuites) { expectEmulationRuns("smoke", "EmulationSmoke"); }

TEST(FernlowRuns, RegressionSuites) { expectEmulationRuns("regression", "EmulationRegression"); }

// Standard output still gets every row when the results file cannot take them.
TEST(FernlowRuns, AFullResultsFileEndsTheRunWithStatus1) {
    const check::RunResult result = fernlow::runFernlow("tarnc", {"--emulation", "smoke", "-os", "/dev/full"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "error: cannot write results file '/dev/full': No space left on device\n");
    check::expectTable(fernlow::tableLines(result.out), emulationTable("tarnc", "EmulationSmoke"));
}

// A file-size limit past the first 4 KiB of the results file: the half row
// it leaves is found reading back from the end, and only it is cut.
TEST(FernlowRuns, AResultsFileOverItsSizeLimitKeepsItsWholeRows) {
    const check::TempDirectory scratch;
    check::RunOptions options;
    options.workingDirectory = scratch.path();
    options.stdoutPath = "/dev/null";
    options.env["KORZEL_DEVICE"] = "tarnc";
    options.env["KORZEL_FIXED_CLOCK"] = "250000,125000";
    const std::vector<std::string> args = {"--emulation", "smoke", "-os", "rows.csv"};
    ASSERT_EQ(check::runProgram(FERNLOW_PROGRAM, args, options).exitCode, 0);
    const std::string whole = check::readFile(scratch.path() + "/rows.csv");
    const size_t limit = 5000;
    ASSERT_GT(whole.size(), limit);
    options.fileSizeLimit = static_cast<long long>(limit);
    const check::RunResult result = check::runProgram(FERNLOW_PROGRAM, args, options);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "error: cannot write results file 'rows.csv': File too large\n");
    EXPECT_EQ(check::readFile(scratch.path() + "/rows.csv"), whole.substr(0, whole.rfind('\n', limit - 1) + 1));
}

// A benchmark case: suite, index, input type, whether it runs on each of
// tarna, tarnc, tarnd and lumea ('+' or '-'), and its configuration columns
// with W for the thread-block width.
struct BenchmarkCase {
    std::string suite;
    int index;
    std::string type;
    std::string runs;
    std::string config;
};

// Index = kernel * 42 + thread block * 14 + size. Thread blocks (ws, 4),
// (2 ws, 2), (4 ws, 1); sizes 0 to 2 are (64, 64, 1024), (32, 64, 1024) and
// (64, 32, 1024). Kernels without 8-bit floats: i8, bf16, f16, h16, f32,
// xf32, f64, each with depths 16, 32, 64; on tarnc and tarnd the two kept
// 8-bit kinds come first.
// clang-format off
const std::vector<BenchmarkCase> kNoFloat8Cases = {
    // i8 16x16x16; tiles 16 x 64, 32 x 32 and 64 x 16.
    {"_16x16_NN", 0, "i8", "+--+", "W, 4, 16, 16, 16, 64, 64, 1024, 2, 64, 1024, 2, 64, 64, N_N_N_N"},
    {"_16x16_NN", 1, "i8", "+--+", "W, 4, 16, 16, 16, 32, 64, 1024, 2, 32, 1024, 2, 32, 32, N_N_N_N"},
    {"_16x16_NN", 2, "i8", "----", "W, 4, 16, 16, 16, 64, 32, 1024, 2, 64, 1024, 2, 64, 64, N_N_N_N"},
    {"_16x16_NN", 16, "i8", "+--+", "W, 2, 16, 16, 16, 64, 32, 1024, 2, 64, 1024, 2, 64, 64, N_N_N_N"},
    {"_16x16_NN", 29, "i8", "----", "W, 1, 16, 16, 16, 32, 64, 1024, 2, 32, 1024, 2, 32, 32, N_N_N_N"},
    {"_16x16_NN", 30, "i8", "+--+", "W, 1, 16, 16, 16, 64, 32, 1024, 2, 64, 1024, 2, 64, 64, N_N_N_N"},
    // i8 16x16x32, f32 16x16x16, xf32 16x16x16, f64 16x16x64.
    {"_16x16_NN", 42, "i8", "++++", "W, 4, 16, 16, 32, 64, 64, 1024, 2, 64, 1024, 2, 64, 64, N_N_N_N"},
    {"_16x16_NN", 504, "f32", "+++-", "W, 4, 16, 16, 16, 64, 64, 1024, 2, 64, 1024, 2, 64, 64, N_N_N_N"},
    {"_16x16_NN", 630, "xf32", "-+--", "W, 4, 16, 16, 16, 64, 64, 1024, 2, 64, 1024, 2, 64, 64, N_N_N_N"},
    {"_16x16_NN", 840, "f64", "-++-", "W, 4, 16, 16, 64, 64, 64, 1024, 2, 64, 1024, 2, 64, 64, N_N_N_N"},
    // i8 with A and B row-major.
    {"_16x16_TT", 0, "i8", "+--+", "W, 4, 16, 16, 16, 64, 64, 1024, 2, 1024, 64, 2, 64, 64, T_T_N_N"},
    // i8 32x32x16: a 64 x 64 tile, too tall for M = 32.
    {"_32x32_NN", 14, "i8", "+++-", "W, 2, 32, 32, 16, 64, 64, 1024, 2, 64, 1024, 2, 64, 64, N_N_N_N"},
    {"_32x32_NN", 15, "i8", "----", "W, 2, 32, 32, 16, 32, 64, 1024, 2, 32, 1024, 2, 32, 32, N_N_N_N"},
};

// The first kernels of suite 1 on the devices with 8-bit floats.
const std::vector<BenchmarkCase> kFloat8Cases = {
    {"_16x16_NN", 0, "f8(fnuz)", "----", "64, 4, 16, 16, 16, 64, 64, 1024, 2, 64, 1024, 2, 64, 64, N_N_N_N"},
    {"_16x16_NN", 42, "f8(fnuz)", "-+--", "64, 4, 16, 16, 32, 64, 64, 1024, 2, 64, 1024, 2, 64, 64, N_N_N_N"},
    {"_16x16_NN", 0, "f8", "----", "64, 4, 16, 16, 16, 64, 64, 1024, 2, 64, 1024, 2, 64, 64, N_N_N_N"},
    {"_16x16_NN", 42, "f8", "--+-", "64, 4, 16, 16, 32, 64, 64, 1024, 2, 64, 1024, 2, 64, 64, N_N_N_N"},
};
// clang-format on

// The cases' kernel index on a device: the two 8-bit kinds' six kernels
// come first in suite 1 where they are kept.
int indexOn(const std::string& device, const BenchmarkCase& c) {
    const bool float8 = check_model::isFloat8(check_model::inputNamed(c.type));
    if (device == "tarnc" || device == "tarnd") {
        const int shift = c.suite.rfind("_16x16", 0) == 0 ? 6 * 42 : 4 * 42;
        return float8 ? c.index : c.index + shift;
    }
    return c.index;
}

// W is the width of the thread block (ws, 4), (2 ws, 2) or (4 ws, 1).
std::string withWidth(const std::string& config, int ws) {
    if (config[0] != 'W') return config;
    const int height = config[3] - '0';
    return std::to_string(ws * 4 / height) + config.substr(1);
}

TEST(FernlowRuns, BenchmarkCasesByIndex) {
    for (size_t d = 0; d < kDevices.size(); ++d) {
        const std::string& device = kDevices[d];
        SCOPED_TRACE(device);
        const bool fnuz = device == "tarnc";
        const bool ocp = device == "tarnd";
        // Cases in run order: 8-bit floats first where kept, then by suite and index.
        std::vector<const BenchmarkCase*> cases;
        for (const BenchmarkCase& c : kFloat8Cases) {
            const bool kept = c.type == "f8(fnuz)" ? fnuz : ocp;
            if (kept) cases.push_back(&c);
        }
        for (const BenchmarkCase& c : kNoFloat8Cases) cases.push_back(&c);

        std::string filter = "--gtest_filter=";
        std::vector<std::string> expected;
        const int ws = static_cast<int>(check_model::device(device).waveSize);
        for (const BenchmarkCase* c : cases) {
            filter += "Gemm_PGR0_LB0_MP0_SB_NC/" + c->suite + ".RunKernel/" +
                      std::to_string(indexOn(device, *c)) + ":";
            const std::string config = withWidth(c->config, ws);
            if (expected.empty()) {
                expected.push_back(check_model::isFloat8(check_model::inputNamed(c->type))
                                       ? fernlow::kFloat8Header
                                       : fernlow::kFullHeader);
            }
            expected.push_back(fernlow::row(config, c->type, c->runs[d] == '+'));
        }
        const check::RunResult result = fernlow::runFernlow(device, {filter});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        check::expectTable(fernlow::tableLines(result.out), expected);
    }
}

}  // namespace
