// The program runner itself: what it leaves in the temporary folder, the
// descriptors and variables a program gets, and its wait for the program.
#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "program_test_util.hpp"

namespace {

using check::RunOptions;
using check::RunResult;

// Points TMPDIR at a directory of its own for the life of the object.
class ScopedTmpdir {
public:
    explicit ScopedTmpdir(const std::string& path) {
        const char* old = std::getenv("TMPDIR");
        mHadOld = old != nullptr;
        if (mHadOld) mOld = old;
        setenv("TMPDIR", path.c_str(), 1);
    }
    ~ScopedTmpdir() { mHadOld ? setenv("TMPDIR", mOld.c_str(), 1) : unsetenv("TMPDIR"); }

private:
    bool mHadOld = false;
    std::string mOld;
};

size_t entries(const std::string& directory) {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        (void)entry;
        ++count;
    }
    return count;
}

RunResult shell(const std::string& script, const RunOptions& options = {}) {
    return check::runProgram("/bin/sh", {"-c", script}, options);
}

TEST(ProgramRunner, LeavesNothingInTheTemporaryFolder) {
    const check::TempDirectory outer;
    {
        const ScopedTmpdir tmpdir(outer.path());
        // What a program writes in the runner's own directory goes with it,
        // whether the program succeeds, fails or cannot be started.
        const RunResult written = shell("mkdir d && echo row > d/f && echo row > rows.csv && pwd");
        EXPECT_EQ(written.exitCode, 0) << written.err;
        EXPECT_EQ(written.out.rfind(outer.path() + "/velmosa-check-", 0), 0u) << written.out;
        EXPECT_EQ(shell("echo row > rows.csv; exit 3").exitCode, 3);
        EXPECT_EQ(check::runProgram(outer.path() + "/missing", {}).exitCode, 127);
        // A test's own directory: removed by the test's object, not by the run.
        {
            const check::TempDirectory scratch;
            RunOptions options;
            options.workingDirectory = scratch.path();
            EXPECT_EQ(shell("echo row > kept.csv", options).exitCode, 0);
            EXPECT_EQ(check::readFile(scratch.file("kept.csv")), "row\n");
        }
    }
    EXPECT_EQ(entries(outer.path()), 0u);
}

TEST(ProgramRunner, ProgramGetsTheStandardDescriptorsAndThoseAskedFor) {
    // Two descriptors of the test that do not close on exec.
    const int kept = open("/dev/null", O_RDONLY);
    const int other = open("/dev/null", O_RDONLY);
    ASSERT_GE(kept, 3);
    ASSERT_GE(other, 3);
    // The shell's open descriptors up to a few past the test's, each tested
    // by name, so that listing them opens none.
    std::string numbers;
    for (int fd = 0; fd <= other + 3; ++fd) numbers += " " + std::to_string(fd);
    const std::string list = "for n in" + numbers + "; do [ -e /proc/$$/fd/$n ] && printf '%s ' $n; done; true";
    EXPECT_EQ(shell(list).out, "0 1 2 ");

    RunOptions options;
    options.inheritedDescriptors = {kept};
    EXPECT_EQ(shell(list, options).out, "0 1 2 " + std::to_string(kept) + " ");

    // A standard descriptor closed on request stays closed.
    options = {};
    options.closedDescriptors = {0};
    EXPECT_EQ(shell(list).out, "0 1 2 ");
    EXPECT_EQ(shell(list, options).out, "1 2 ");
    close(kept);
    close(other);
}

TEST(ProgramRunner, PlatformAndGoogletestVariablesComeOnlyFromTheTest) {
    // Left set in the developer's shell.
    const std::vector<std::string> shellVariables = {"KORZEL_FAIL", "KORSMI_FAIL", "VANTOR_FAIL", "GTEST_FILTER"};
    for (const std::string& name : shellVariables) setenv(name.c_str(), "zelMalloc", 1);
    setenv("RUNNER_CHECK_OTHER", "kept", 1);
    RunOptions options;
    options.env = {{"VANTOR_FAIL", "vantor_gemm_ex@3"}};
    const std::vector<std::string> environment =
        check::lines(check::runProgram("/usr/bin/env", {}, options).out);
    for (const std::string& name : shellVariables) unsetenv(name.c_str());
    unsetenv("RUNNER_CHECK_OTHER");

    std::vector<std::string> reached;
    for (const std::string& entry : environment) {
        for (const char* prefix : {"KORZEL_", "KORSMI_", "VANTOR_", "GTEST_"}) {
            if (entry.rfind(prefix, 0) == 0) reached.push_back(entry);
        }
    }
    EXPECT_EQ(reached, std::vector<std::string>{"VANTOR_FAIL=vantor_gemm_ex@3"});
    EXPECT_NE(std::find(environment.begin(), environment.end(), "RUNNER_CHECK_OTHER=kept"), environment.end());
}

void onAlarm(int) {}

TEST(ProgramRunner, WaitSurvivesSignalsAndReportsItsOwnFailure) {
    // A signal every millisecond, without restarting interrupted calls.
    struct sigaction action {};
    action.sa_handler = onAlarm;
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGALRM, &action, &previous), 0);
    const itimerval every{{0, 1000}, {0, 1000}};
    ASSERT_EQ(setitimer(ITIMER_REAL, &every, nullptr), 0);
    const RunResult slow = shell("sleep 0.2; echo done; exit 7");
    const itimerval stop{};
    setitimer(ITIMER_REAL, &stop, nullptr);
    sigaction(SIGALRM, &previous, nullptr);
    EXPECT_EQ(slow.exitCode, 7);
    EXPECT_EQ(slow.out, "done\n");

    // Children reaped by the system: there is no status to wait for.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGCHLD, &ignore, &previous), 0);
    EXPECT_THROW(shell("exit 0"), std::runtime_error);
    sigaction(SIGCHLD, &previous, nullptr);
}

}  // namespace
