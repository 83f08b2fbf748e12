// Runs a program as a child process with a chosen environment and working
// directory, capturing its standard output, standard error and exit status.
// Nothing it creates outlives the call. A failure of the runner itself
// (fork, waitpid, the capture files) throws std::runtime_error.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "temp_directory.hpp"

namespace check {

struct RunResult {
    int exitCode = -1;  // exit status, or 128 + signal
    std::string out;
    std::string err;
};

// Prefixes of the variables that steer the emulated platform and
// googletest. None reaches a program from the environment of the test: a
// test sets what it wants in RunOptions::env.
inline constexpr const char* kPlatformVariablePrefixes[] = {"KORZEL_", "KORSMI_", "VANTOR_", "GTEST_"};

struct RunOptions {
    // Variables set for the child on top of the parent's environment, from
    // which every variable with one of kPlatformVariablePrefixes is removed.
    std::map<std::string, std::string> env;
    // Empty: a fresh temporary directory, removed with its contents once the
    // program has ended.
    std::string workingDirectory;
    std::string stdoutPath;        // empty: captured in RunResult::out
    std::vector<int> closedDescriptors;  // of 0, 1 and 2, closed in the child
    // Descriptors of the test, beyond 0, 1 and 2, that the child inherits;
    // every other one is closed in the child.
    std::vector<int> inheritedDescriptors;
    // Bytes, for every file the child writes (the capture files too), with
    // SIGXFSZ at its default action; negative: none.
    long long fileSizeLimit = -1;
};

RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const RunOptions& options = {});

std::string readFile(const std::string& path);
bool fileExists(const std::string& path);

// The lines of a text, without their line ends.
std::vector<std::string> lines(const std::string& text);

}  // namespace check
