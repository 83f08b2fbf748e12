// How a program ends: by returning from main or by exit, either of which runs
// the destructors of the process-wide singletons. A fatal error reported
// from one of them (a device buffer released at exit) must not call exit
// again: a second exit inside the first is undefined.
#pragma once

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace velmosa {

namespace detail {

// Set once the process has begun to exit.
inline std::atomic<bool> sExitBegun{false};

}  // namespace detail

// Notes that the process is about to exit with the status main returns.
inline void noteExitBegun() { detail::sExitBegun.store(true); }

// Ends the program with `status` through exit.
[[noreturn]] inline void exitProgram(int status) {
    noteExitBegun();
    std::exit(status);
}

// Ends the program with status 1 after a fatal error has been reported.
// Once exit has begun, the rest of it is skipped: the result rows are on
// their outputs already (each row ends with a flush, the results file is
// closed before main returns), so flushing the C streams is all that is
// left before the process ends at once.
[[noreturn]] inline void exitAfterFatalError() {
    if (!detail::sExitBegun.exchange(true)) {
        std::exit(EXIT_FAILURE);
    }
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}

}  // namespace velmosa
