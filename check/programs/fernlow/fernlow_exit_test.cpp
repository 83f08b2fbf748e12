// Faults in the destructors that exit runs: a buffer set releasing its
// device memory, and the device object shutting the system-management
// library down. Rows already written stay whole, one line names the
// failure, and nothing of exit runs twice.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fernlow_runs.hpp"
#include "program_test_util.hpp"

namespace {

struct ExitCase {
    const char* label;
    std::map<std::string, std::string> faults;
    int exitCode;
    std::vector<std::string> errors;
};

// The lumea smoke run frees 31 device buffers as its cases grow them; the
// 32nd release is the first at exit.
constexpr const char* kFirstReleaseAtExit = "zelFree@32";

check::RunResult runSmoke(const check::TempDirectory& directory, const std::map<std::string, std::string>& faults) {
    check::RunOptions options;
    options.workingDirectory = directory.path();
    options.env = faults;
    options.env["KORZEL_DEVICE"] = "lumea";
    options.env["KORZEL_FIXED_CLOCK"] = "250000,125000";
    return check::runProgram(FERNLOW_PROGRAM, {"--emulation", "smoke", "-os", "rows.csv"}, options);
}

TEST(FernlowExit, FaultsInExitDestructorsKeepTheRowsAndReportOnce) {
    const check::TempDirectory plainDirectory;
    const check::RunResult plain = runSmoke(plainDirectory, {});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    const std::vector<std::string> rows = fernlow::tableLines(plain.out);
    ASSERT_GT(rows.size(), 1u);
    ASSERT_EQ(check::lines(check::readFile(plainDirectory.file("rows.csv"))), rows);

    const std::string released =
        check::zelErrorLine("invalid argument", 1, "test/zel_resource_impl.hpp", "CHECK_ZEL_ERROR(zelFree");
    const std::string shutDown = check::korsmiErrorLine("Internal exception", 7, "test/zel_device.cpp",
                                                        "korsmi_shut_down()");
    const std::vector<ExitCase> cases = {
        {"device release at exit", {{"KORZEL_FAIL", kFirstReleaseAtExit}}, 1, {released}},
        // The shut-down failure is reported and the run ends as it would.
        {"library shut down at exit", {{"KORSMI_FAIL", "korsmi_shut_down"}}, 0, {shutDown}},
        // The failed release ends the process at once: the device object's
        // destructor, later in exit, never runs.
        {"both", {{"KORZEL_FAIL", kFirstReleaseAtExit}, {"KORSMI_FAIL", "korsmi_shut_down"}}, 1, {released}},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.label);
        const check::TempDirectory directory;
        const check::RunResult result = runSmoke(directory, c.faults);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(check::lines(result.err), c.errors);
        EXPECT_EQ(fernlow::tableLines(result.out), rows);
        EXPECT_EQ(check::lines(check::readFile(directory.file("rows.csv"))), rows);
    }
}

}  // namespace
