/*
 * Starts a child with fork and execve, sends its output to files in a private directory, waits for
 * it, and then reads those files back. Using files instead of pipes means the parent has nothing
 * to drain while the child runs. The argument and environment arrays are built before the fork, so
 * the child only has to set up descriptors, directory and limits.
 */
#include "run_program.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace check {

namespace {

bool isPlatformVariable(const std::string& entry) {
    for (const char* prefix : {"KORZEL_", "KORSMI_", "GTEST_"}) {
        if (entry.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

}  // namespace

std::string makeTempDirectory() {
    // An empty TMPDIR counts as unset. mkdtemp overwrites the X's in place, hence the writable,
    // null-terminated copy.
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/velmosa-check-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary directory");
    }
    return buffer.data();
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool fileExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// A final line end adds no empty entry, and empty text gives an empty vector; blank lines in
// between are kept.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const RunOptions& options) {
    const std::string directory =
        options.workingDirectory.empty() ? makeTempDirectory() : options.workingDirectory;
    const std::string captureDirectory = makeTempDirectory();
    const std::string outPath = captureDirectory + "/stdout";
    const std::string errPath = captureDirectory + "/stderr";

    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!isPlatformVariable(*entry)) environment.emplace_back(*entry);
    }
    for (const auto& [name, value] : options.env) {
        environment.push_back(name + "=" + value);
    }

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    // These pointers borrow from the strings in environment, which must not grow or change from
    // here until execve.
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = open("/dev/null", O_RDONLY);
        // Set-up failures exit with 126 and a failed execve with 127. _exit skips the parent's
        // exit handlers and buffered output, which the forked copy would otherwise run or flush a
        // second time.
        if (out < 0 || err < 0 || in < 0 || chdir(directory.c_str()) != 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (!options.stdoutPath.empty()) {
            // This open follows chdir, so a relative path is taken from the child's working
            // directory. RunResult::out then stays empty.
            const int redirected = open(options.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (redirected < 0 || dup2(redirected, 1) < 0) _exit(126);
        }
        // Closing comes after the dup2 calls, which would otherwise open the same descriptors
        // again.
        for (const int fd : options.closedDescriptors) close(fd);
        if (options.fileSizeLimit >= 0) {
            // An ignored signal stays ignored across execve, so a write beyond the limit fails
            // with an error instead of killing the program.
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{rlim_t(options.fileSizeLimit), rlim_t(options.fileSizeLimit)};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
        }
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }

    int status = 0;
    waitpid(child, &status, 0);
    RunResult result;
    // A child killed by signal 6 reports 134.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    rmdir(captureDirectory.c_str());
    return result;
}

}  // namespace check
