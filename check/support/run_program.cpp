/*
 * Runs a program with fork and execve and collects what it wrote through files in a temporary
 * directory. runProgram builds all strings and arrays before the fork, because runOnDevices calls
 * it from several threads and the child of such a process may only use async-signal-safe calls.
 * The child then sets up its files, directory, descriptors and limit in that order and replaces
 * itself, while the parent waits and reads the capture files back. The child exits with 126 when
 * this setup fails and with 127 when execve does.
 */
#include "run_program.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace check {

namespace {

bool isPlatformVariable(const std::string& entry) {
    for (const char* prefix : kPlatformVariablePrefixes) {
        if (entry.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

// In the child: closes every descriptor from 3 on except those in `kept`
// (sorted), and clears close-on-exec on the kept ones.
bool closeOtherDescriptors(const std::vector<int>& kept) {
    // With 5 and 9 kept, this closes 3 to 4, then 6 to 8, then everything from 10 on.
    unsigned first = 3;
    for (const int fd : kept) {
        // Skips standard descriptors and repeated entries.
        if (fd < int(first)) continue;
        // close_range rejects a range whose end lies before its start, which is what adjacent kept
        // descriptors would give.
        if (unsigned(fd) > first && close_range(first, unsigned(fd) - 1, 0) != 0) return false;
        const int flags = fcntl(fd, F_GETFD);
        if (flags < 0 || fcntl(fd, F_SETFD, flags & ~FD_CLOEXEC) != 0) return false;
        first = unsigned(fd) + 1;
    }
    return close_range(first, UINT_MAX, 0) == 0;
}

// Waits for the child, again when a signal interrupts the wait.
int waitForExit(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            throw std::runtime_error(std::string("waitpid failed: ") + std::strerror(errno));
        }
    }
    // A child killed by SIGKILL (9) gives 137, as a shell reports it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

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

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    // A final newline adds no empty last entry: "a\n\nb\n" gives "a", "" and "b".
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const RunOptions& options) {
    std::optional<TempDirectory> ownDirectory;
    if (options.workingDirectory.empty()) ownDirectory.emplace();
    const std::string directory = ownDirectory ? ownDirectory->path() : options.workingDirectory;
    // Separate from the working directory, so the capture files do not turn up among the program's
    // own.
    const TempDirectory capture;
    const std::string outPath = capture.file("stdout");
    const std::string errPath = capture.file("stderr");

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
    // These pointers borrow from environment, which must not grow or change from here until
    // execve.
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<int> inherited = options.inheritedDescriptors;
    std::sort(inherited.begin(), inherited.end());

    const pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error(std::string("fork failed: ") + std::strerror(errno));
    }
    if (child == 0) {
        // Not close-on-exec: one of them may already be on its own standard
        // descriptor, where dup2 keeps the flag; closeOtherDescriptors closes
        // the originals, so only 0, 1 and 2 reach the program.
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || in < 0 || chdir(directory.c_str()) != 0) _exit(126);
        if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
        // Opened after chdir, so a relative path counts from the working directory. The capture
        // file then stays empty, and so does RunResult::out.
        if (!options.stdoutPath.empty()) {
            const int redirected =
                open(options.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (redirected < 0 || dup2(redirected, 1) < 0) _exit(126);
        }
        if (!closeOtherDescriptors(inherited)) _exit(126);
        // Last of the descriptor steps: an open after this would take the lowest free number and
        // land on a standard descriptor.
        for (const int fd : options.closedDescriptors) close(fd);
        if (options.fileSizeLimit >= 0) {
            // The signal's own action, whatever the test's is: the program
            // must not depend on its caller to ignore it.
            signal(SIGXFSZ, SIG_DFL);
            // Soft and hard limit are equal, so an unprivileged program cannot raise its own.
            const rlimit limit{rlim_t(options.fileSizeLimit), rlim_t(options.fileSizeLimit)};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
        }
        execve(program.c_str(), argv.data(), envp.data());
        // Reached only when execve fails. _exit skips the atexit handlers and stdio flushing
        // inherited from the test process.
        _exit(127);
    }

    RunResult result;
    result.exitCode = waitForExit(child);
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    return result;
}

}  // namespace check
