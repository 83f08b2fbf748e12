// Error checks around platform calls. Each evaluates its call exactly once
// and reports the failing call's file and line. Write each check on one
// line: compilers differ on which line of a macro call spanning several
// lines __LINE__ names (the first or the last).
#pragma once

#include <cstdio>
#include <cstdlib>

#include <korsmi/korsmi.h>
#include <zel/zel_runtime.h>

#include "program_exit.hpp"

// A failing GPU-runtime call ends the program.
#define CHECK_ZEL_ERROR(expression)                                                        \
    do {                                                                                    \
        const zelError_t zelCheckStatus = (expression);                                     \
        if (zelCheckStatus != zelSuccess) {                                                 \
            std::fprintf(stderr, "zel error: '%s'(%d) at %s:%d\n",                          \
                         zelGetErrorString(zelCheckStatus), static_cast<int>(zelCheckStatus), \
                         __FILE__, __LINE__);                                               \
            ::velmosa::exitAfterFatalError();                                               \
        }                                                                                   \
    } while (false)

// A failing system-management call is reported; the caller goes on. The
// statement yields whether the call succeeded.
#define CHECK_KORSMI_ERROR(expression) \
    ::velmosa::detail::checkKorsmi((expression), __FILE__, __LINE__)

namespace velmosa {
namespace detail {

inline bool checkKorsmi(korsmi_status_t status, const char* file, int line) {
    if (status == KORSMI_STATUS_SUCCESS) {
        return true;
    }
    const char* text = nullptr;
    korsmi_status_code_to_string(status, &text);
    std::fprintf(stderr, "korsmi error: '%s'(%d) at %s:%d\n", text ? text : "", static_cast<int>(status),
                 file, line);
    return false;
}

}  // namespace detail
}  // namespace velmosa
