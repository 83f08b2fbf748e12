// The command line of a GPU program: version, own options and their
// errors, the emulation filters and the results file.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "program_test_util.hpp"

namespace {

using check::RunOptions;
using check::RunResult;

RunResult runIn(const std::string& directory, const std::vector<std::string>& args,
                const std::map<std::string, std::string>& env = {}) {
    RunOptions options;
    options.workingDirectory = directory;
    options.env = env;
    return check::runProgram(PROBE_PROGRAM, args, options);
}

RunResult run(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {}) {
    return runIn("", args, env);
}

// The probe rows written to an output, header included.
std::vector<std::string> probeRows(const std::string& text) {
    std::vector<std::string> rows;
    for (const std::string& line : check::lines(text)) {
        if (line.rfind("Probe", 0) == 0) rows.push_back(line);
    }
    return rows;
}

struct ErrorCase {
    std::vector<std::string> args;
    std::string err;
};

TEST(CommandLine, ErrorsPrintMessageAndUsageAndExit1) {
    const std::string stream = "Usage: -os || --output_stream *file.csv*\n";
    const std::string omit = "Usage: --omit *integer_mask*\n";
    const std::string emulation = "Usage: --emulation [smoke|regression|extended]\n";
    const std::vector<ErrorCase> cases = {
        {{"-os"}, "Missing output stream\n" + stream},
        {{"--gtest_brief=1", "--output_stream"}, "Missing output stream\n" + stream},
        {{"--omit"}, "Missing omit integer mask\n" + omit},
        {{"--emulation"}, "Missing emulation option\n" + emulation},
        {{"--emulation", "none"}, "Invalid emulation option: none\n" + emulation},
        {{"--emulation", "Smoky"}, "Invalid emulation option: Smoky\n" + emulation},
        {{"--omit", "abc"}, "Invalid omit integer mask: abc\n" + omit},
        {{"--omit", ""}, "Invalid omit integer mask: \n" + omit},
        {{"--omit", "99999999999"}, "Invalid omit integer mask: 99999999999\n" + omit},
        {{"--omit", "-2147483649"}, "Invalid omit integer mask: -2147483649\n" + omit},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.args.back());
        const RunResult result = run(c.args);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out, "");
    }
}

TEST(CommandLine, VersionIsPrintedAtOnceAndTheRunGoesOn) {
    const RunResult listed = run({"-v", "--gtest_list_tests"});
    EXPECT_EQ(listed.exitCode, 0);
    const std::vector<std::string> out = check::lines(listed.out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0], "Velmosa Version: 2.2.2");
    EXPECT_FALSE(check::listedTests(listed.out).empty());

    // An error later on the command line comes after the version line.
    const RunResult failed = run({"--version", "--omit"});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.out, "Velmosa Version: 2.2.2\n");

    // A value option consumes the next argument: a file named -v, no version.
    const check::TempDirectory scratch;
    const std::string& directory = scratch.path();
    const RunResult consumed = runIn(directory, {"-os", "-v", "--gtest_filter=ProbeDevice.*"});
    EXPECT_EQ(consumed.exitCode, 0);
    EXPECT_EQ(consumed.out.find("Velmosa Version"), std::string::npos);
    EXPECT_TRUE(check::fileExists(directory + "/-v"));
}

struct FilterCase {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    std::vector<std::string> tests;
};

TEST(CommandLine, EmulationOptionSelectsSuites) {
    // The probe's list holds 3 entries on the default device.
    const std::vector<std::string> benchmark = {
        "ProbeDevice.Describe",
        "ProbeTests/ProbeTest.RunKernel/0",
        "ProbeTests/ProbeTest.RunKernel/1",
        "ProbeTests/ProbeTest.RunKernel/2",
        "ProbeTests/ProbeTest.RunKernelWithoutWarmup/0",
        "ProbeTests/ProbeTest.RunKernelWithoutWarmup/1",
        "ProbeTests/ProbeTest.RunKernelWithoutWarmup/2",
    };
    const std::vector<std::string> smoke = {
        "ProbeTests/ProbeEmulationSmoke.RunKernelWithoutWarmup/0",
        "ProbeTests/ProbeEmulationSmoke.RunKernelWithoutWarmup/1",
        "ProbeTests/ProbeEmulationSmoke.RunKernelWithoutWarmup/2",
    };
    const std::vector<std::string> regression = {"ProbeTests/ProbeEmulationRegression.RunKernelWithoutWarmup/0"};
    const std::vector<FilterCase> cases = {
        {{}, {}, benchmark},
        {{"--emulation", "smoke"}, {}, smoke},
        {{"--emulation", "SMOKE"}, {}, smoke},
        {{"--emulation", "regression"}, {}, regression},
        {{"--emulation", "Extended"}, {}, regression},
        {{"--emulation", "regression", "--emulation", "smoke"}, {}, smoke},
        // Option names are case-sensitive; this one is left to googletest.
        {{"--EMULATION", "smoke"}, {}, benchmark},
        // A googletest filter on the command line wins over the emulation filter...
        {{"--emulation", "smoke", "--gtest_filter=ProbeDevice.*"}, {}, {"ProbeDevice.Describe"}},
        // ...but googletest's filter variable is always replaced.
        {{}, {{"GTEST_FILTER", "ProbeDevice.*"}}, benchmark},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::vector<std::string> args = c.args;
        args.push_back("--gtest_list_tests");
        const RunResult result = run(args, c.env);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(check::listedTests(result.out), c.tests);
    }
}

TEST(CommandLine, ResultsFileIsTheLastNamedAndGetsEveryRow) {
    const check::TempDirectory scratch;
    const std::string& directory = scratch.path();
    const RunResult result = runIn(directory, {"-os", "a.csv", "--output_stream", "b.csv", "--omit", "8",
                                               "--gtest_filter=ProbeTests/ProbeTest.RunKernel/*"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_FALSE(check::fileExists(directory + "/a.csv"));
    // --omit 8: nothing on standard output, every row in the file.
    EXPECT_TRUE(probeRows(result.out).empty());
    std::vector<std::string> file = check::lines(check::readFile(directory + "/b.csv"));
    EXPECT_EQ(file, (std::vector<std::string>{"Probe, Entry", "ProbeTests/ProbeTest.RunKernel/0, 0",
                                              "ProbeTests/ProbeTest.RunKernel/1, 2",
                                              "ProbeTests/ProbeTest.RunKernel/2, 3"}));
}

TEST(CommandLine, ResultsFileEdgeCases) {
    const check::TempDirectory scratch;
    const std::string& directory = scratch.path();
    // Created (empty) even when no row is written; truncated if it existed.
    {
        std::ofstream old(directory + "/empty.csv");
        old << "old contents\n";
    }
    EXPECT_EQ(runIn(directory, {"-os", "empty.csv", "--gtest_filter=ProbeDevice.*"}).exitCode, 0);
    EXPECT_EQ(check::readFile(directory + "/empty.csv"), "");

    // A file that cannot be opened is a warning; rows still go to standard
    // output and the run ends as usual.
    const std::vector<std::pair<std::string, std::string>> unopenable = {
        {directory + "/missing/dir/x.csv", "No such file or directory"},
        {directory, "Is a directory"},
    };
    for (const auto& [path, reason] : unopenable) {
        SCOPED_TRACE(path);
        const RunResult result = runIn(directory, {"-os", path, "--gtest_filter=ProbeTests/ProbeTest.RunKernel/0"});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err,
                  "warning: cannot open results file '" + path + "': " + reason + "; rows go to standard output only\n");
        EXPECT_EQ(probeRows(result.out),
                  (std::vector<std::string>{"Probe, Entry", "ProbeTests/ProbeTest.RunKernel/0, 0"}));
    }

    // An option joined to its value is not recognised: no file.
    EXPECT_EQ(runIn(directory, {"--output_stream=x.csv", "--gtest_filter=ProbeDevice.*"}).exitCode, 0);
    EXPECT_FALSE(check::fileExists(directory + "/x.csv"));
}

const std::vector<std::string> kKernelRows = {"Probe, Entry", "ProbeTests/ProbeTest.RunKernel/0, 0",
                                              "ProbeTests/ProbeTest.RunKernel/1, 2",
                                              "ProbeTests/ProbeTest.RunKernel/2, 3"};
const char* const kKernelFilter = "--gtest_filter=ProbeTests/ProbeTest.RunKernel/*";

struct WriteFailureCase {
    const char* label;
    std::vector<std::string> args;
    std::string stdoutPath;
    std::string err;
    bool runs = true;  // false: the program ends before any case
};

TEST(CommandLine, LostWritesAreReportedAndEndWithStatus1) {
    const std::string full = "No space left on device";
    const std::string file = "error: cannot write results file '/dev/full': " + full + "\n";
    const std::string out = "error: cannot write standard output: " + full + "\n";
    const std::vector<WriteFailureCase> cases = {
        {"results file on a full device", {"-os", "/dev/full"}, "", file},
        {"standard output on a full device", {}, "/dev/full", out},
        {"both", {"-os", "/dev/full"}, "/dev/full", file + out},
        // Without rows on standard output, googletest's console output is lost.
        {"console output only", {"--omit", "8"}, "/dev/full", "error: cannot write standard output: write error\n"},
        // No output would keep a row: no case runs.
        {"results file unopened, standard output omitted",
         {"-os", "missing/x.csv", "--omit", "8"},
         "",
         "error: cannot open results file 'missing/x.csv': No such file or directory; standard output is "
         "omitted, so no row would be kept\n",
         false},
    };
    for (const WriteFailureCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> args = c.args;
        args.push_back(kKernelFilter);
        RunOptions options;
        options.stdoutPath = c.stdoutPath;
        const RunResult result = check::runProgram(PROBE_PROGRAM, args, options);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, c.err);
        if (!c.runs) {
            EXPECT_EQ(result.out, "");
        } else if (c.stdoutPath.empty()) {
            // The output that works still gets every row.
            EXPECT_EQ(probeRows(result.out), kKernelRows);
        }
    }
}

// The program itself ignores the signal of the limit (the runner leaves it
// at its default action), so the write fails and is reported.
TEST(CommandLine, ResultsFileOverItsSizeLimitKeepsTheWholeRowsWritten) {
    RunOptions options;
    const check::TempDirectory scratch;
    options.workingDirectory = scratch.path();
    options.stdoutPath = "/dev/null";
    // Room for the header, two rows and part of the third; the error line
    // fits too.
    options.fileSizeLimit = 100;
    const RunResult result = check::runProgram(PROBE_PROGRAM, {"-os", "lim.csv", kKernelFilter}, options);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "error: cannot write results file 'lim.csv': File too large\n");
    std::string expected;
    for (size_t i = 0; i < 3; ++i) expected += kKernelRows[i] + "\n";
    EXPECT_EQ(check::readFile(options.workingDirectory + "/lim.csv"), expected);
}

struct ClosedCase {
    std::vector<int> closed;
    const char* fail;  // KORZEL_FAIL, "" for none
    int exitCode;
};

TEST(CommandLine, ClosedStandardDescriptorsAreNotTakenByTheResultsFile) {
    const std::vector<ClosedCase> cases = {
        {{1}, "", 0},
        {{1, 2}, "", 0},
        {{0, 1, 2}, "", 0},
        // The release at exit fails: its error line goes to standard error,
        // closed here, and not to the results file.
        {{2}, "zelFree", 1},
    };
    for (const ClosedCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.closed) + " " + c.fail);
        RunOptions options;
        const check::TempDirectory scratch;
        options.workingDirectory = scratch.path();
        options.closedDescriptors = c.closed;
        if (*c.fail != '\0') options.env["KORZEL_FAIL"] = c.fail;
        const RunResult result = check::runProgram(PROBE_PROGRAM, {"-os", "x.csv", kKernelFilter}, options);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        // Only the rows, each once: no console output in the file.
        EXPECT_EQ(check::lines(check::readFile(options.workingDirectory + "/x.csv")), kKernelRows);
    }
}

}  // namespace
