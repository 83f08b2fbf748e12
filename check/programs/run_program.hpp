// Runs a program as a child process with a chosen environment and working
// directory, capturing its standard output, standard error and exit status.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace check {

struct RunResult {
    int exitCode = -1;  // exit status, or 128 + signal
    std::string out;
    std::string err;
};

struct RunOptions {
    // Variables set for the child on top of the parent's environment, from
    // which every KORZEL_*, KORSMI_* and GTEST_* variable is removed first.
    std::map<std::string, std::string> env;
    std::string workingDirectory;  // empty: a fresh temporary directory
    std::string stdoutPath;        // empty: captured in RunResult::out
    std::vector<int> closedDescriptors;  // of 0, 1 and 2, closed in the child
    long long fileSizeLimit = -1;  // bytes, with SIGXFSZ ignored; negative: none
};

RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const RunOptions& options = {});

// A fresh empty directory under the system's temporary directory.
std::string makeTempDirectory();

std::string readFile(const std::string& path);
bool fileExists(const std::string& path);

// The lines of a text, without their line ends.
std::vector<std::string> lines(const std::string& text);

}  // namespace check
