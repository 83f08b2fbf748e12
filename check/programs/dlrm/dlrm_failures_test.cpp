// Runtime failures injected into glenmar and junmar end the run with the
// failing check's message and status 1; where the failure strikes shows
// that only the benchmark suite's first case is warmed up.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "dlrm_runs.hpp"

namespace {

using dlrm_runs::Program;

const char* const kBase = "test/dlrm/dlrm_kernel_base_impl.hpp";

struct FailureCase {
    const char* label;
    const char* fail;  // KORZEL_FAIL
    std::vector<std::string> args;
    std::string message;
};

TEST(DlrmFailures, FatalRuntimeErrorsNameTheFailingCheck) {
    const std::vector<FailureCase> cases = {
        {"start event",
         "zelEventCreate",
         {"--emulation", "smoke"},
         check::zelErrorLine("invalid argument", 1, kBase, "zelEventCreate(&startEvent)")},
        {"elapsed time",
         "zelEventElapsedTime",
         {"--emulation", "smoke"},
         check::zelErrorLine("invalid argument", 1, kBase, "zelEventElapsedTime(")},
        // The third event of a backward case is the one each repetition
        // waits on.
        {"reconstruction wait",
         "zelEventCreate@3",
         {"--gtest_filter=*Smoke*/1"},
         check::zelErrorLine("invalid argument", 1, kBase, "zelEventCreate(&syncEvent)")},
        {"start recorded",
         "zelEventRecord",
         {"--emulation", "smoke"},
         check::zelErrorLine("invalid argument", 1, kBase, "zelEventRecord(startEvent")},
        {"stop recorded",
         "zelEventRecord@2",
         {"--emulation", "smoke"},
         check::zelErrorLine("invalid argument", 1, kBase, "zelEventRecord(stopEvent")},
        {"stop waited on",
         "zelEventSynchronize",
         {"--emulation", "smoke"},
         check::zelErrorLine("invalid argument", 1, kBase, "zelEventSynchronize(stopEvent")},
        {"start released",
         "zelEventDestroy",
         {"--emulation", "smoke"},
         check::zelErrorLine("invalid argument", 1, kBase, "zelEventDestroy(startEvent")},
        {"stop released",
         "zelEventDestroy@2",
         {"--emulation", "smoke"},
         check::zelErrorLine("invalid argument", 1, kBase, "zelEventDestroy(stopEvent")},
        // A backward case records its start, then the reconstruction's event.
        {"reconstruction recorded",
         "zelEventRecord@2",
         {"--gtest_filter=*Smoke*/1"},
         check::zelErrorLine("invalid argument", 1, kBase, "zelEventRecord(syncEvent")},
        {"reconstruction waited on",
         "zelEventSynchronize",
         {"--gtest_filter=*Smoke*/1"},
         check::zelErrorLine("invalid argument", 1, kBase, "zelEventSynchronize(syncEvent")},
        {"reconstruction released",
         "zelEventDestroy",
         {"--gtest_filter=*Smoke*/1"},
         check::zelErrorLine("invalid argument", 1, kBase, "zelEventDestroy(syncEvent")},
        {"launch",
         "zelExtLaunchKernel",
         {"--emulation", "smoke"},
         check::zelErrorLine("unspecified launch failure", 719, kBase, "CHECK_ZEL_ERROR(zelGetLastError())")},
        {"buffer set",
         "zelMalloc",
         {"--emulation", "smoke"},
         check::zelErrorLine("out of memory", 2, "test/zel_resource_impl.hpp", "zelMalloc(")},
    };
    for (const Program& program : dlrm_runs::programs()) {
        for (const FailureCase& c : cases) {
            SCOPED_TRACE(std::string(program.name) + ": " + c.label);
            const check::RunResult result = dlrm_runs::run(program, c.args, {{"KORZEL_FAIL", c.fail}});
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_EQ(result.err, c.message + "\n");
            EXPECT_TRUE(dlrm_runs::table(result.out).empty()) << result.out;
        }
    }
}

struct WarmupCase {
    const char* label;
    const char* fail;
    const char* filter;
    std::vector<std::string> table;  // rows written before the failure
};

TEST(DlrmFailures, OnlyTheFirstBenchmarkCaseIsWarmedUp) {
    const std::vector<WarmupCase> cases = {
        // Forward: five launches per run. The sixth is the reported run's
        // first, in the benchmark suite, and the next case's in the smoke suite.
        {"benchmark", "zelExtLaunchKernel@6", "*/0-*Emulation*", {}},
        {"smoke",
         "zelExtLaunchKernel@6",
         "*Smoke*/0:*Smoke*/1",
         {dlrm_runs::kHeader, dlrm_runs::row(0, 0, false, false)}},
        // A single backward case still gets its warm-up: ten launches.
        {"benchmark, one index", "zelExtLaunchKernel@11", "*/5-*Emulation*", {}},
    };
    for (const Program& program : dlrm_runs::programs()) {
        for (const WarmupCase& c : cases) {
            SCOPED_TRACE(std::string(program.name) + ": " + c.label);
            const check::RunResult result = dlrm_runs::run(
                program, {std::string("--gtest_filter=") + c.filter}, {{"KORZEL_FAIL", c.fail}});
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_EQ(result.err, check::zelErrorLine("unspecified launch failure", 719, kBase,
                                                      "CHECK_ZEL_ERROR(zelGetLastError())") +
                                      "\n");
            EXPECT_EQ(dlrm_runs::table(result.out), c.table);
        }
    }
}

}  // namespace

namespace {

// The fills' launches are not checked: a failed fill of the input or of the
// upstream gradient leaves the buffer as it was, and the case is measured
// and reported. (A failed benchmarked launch ends the run, above.)
TEST(DlrmFailures, FailedFillLaunchesDoNotEndTheRun) {
    for (const Program& program : dlrm_runs::programs()) {
        for (const char* fail : {"zelLaunchKernel", "zelLaunchKernel@2", "__zelPushCallConfiguration"}) {
            SCOPED_TRACE(std::string(program.name) + ": " + fail);
            // Smoke case 1 is a backward case: input and upstream gradient fills.
            const check::RunResult result = dlrm_runs::run(
                program, {std::string("--gtest_filter=*") + program.smokeSuite + "*/1"},
                {{"KORZEL_FAIL", fail}});
            EXPECT_EQ(result.exitCode, 0) << result.err;
            EXPECT_EQ(result.err, "");
            const std::vector<std::string> table = dlrm_runs::table(result.out);
            ASSERT_EQ(table.size(), 2u) << result.out;
            EXPECT_NE(table[1].find("Backwards"), std::string::npos) << table[1];
            EXPECT_EQ(table[1].substr(table[1].size() - 7), ", BENCH");
        }
    }
}

// The rows go only to standard output; a full one, or one past its file
// size limit, ends the run with status 1, while the results file is still
// created and stays empty.
TEST(DlrmFailures, LostRowsOnStandardOutputEndWithStatus1) {
    struct LostCase {
        const char* stdoutPath;  // in the working directory unless absolute
        long long fileSizeLimit;
        const char* reason;
    };
    const std::vector<LostCase> cases = {
        {"/dev/full", -1, "No space left on device"},
        {"out.txt", 1000, "File too large"},
    };
    for (const Program& program : dlrm_runs::programs()) {
        for (const LostCase& c : cases) {
            SCOPED_TRACE(std::string(program.name) + " " + c.stdoutPath);
            check::RunOptions options;
            const check::TempDirectory scratch;
            options.workingDirectory = scratch.path();
            options.stdoutPath = c.stdoutPath[0] == '/' ? c.stdoutPath : scratch.file(c.stdoutPath);
            options.fileSizeLimit = c.fileSizeLimit;
            const check::RunResult result =
                check::runProgram(program.path, {"--emulation", "smoke", "-os", "x.csv"}, options);
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_EQ(result.err, std::string("error: cannot write standard output: ") + c.reason + "\n");
            EXPECT_EQ(check::readFile(options.workingDirectory + "/x.csv"), "");
        }
    }
}

}  // namespace
