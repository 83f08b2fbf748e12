#include "library_state.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace vantor_impl {

namespace {

struct Startup {
    LibraryState* state;
    std::string error;  // malformed VANTOR_FAIL seen at start-up
};

bool readFaults(FaultPlan* plan, std::string* error) {
    const char* spec = std::getenv("VANTOR_FAIL");
    if (spec == nullptr) return true;
    std::string reason;
    if (plan->parse(spec, &reason)) return true;
    *error = std::string("vantor: invalid VANTOR_FAIL value '") + spec + "' (" + reason + ")";
    return false;
}

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    std::exit(1);
}

Startup* createState() {
    auto* startup = new Startup{new LibraryState, {}};
    readFaults(&startup->state->faults, &startup->error);
    return startup;
}

}  // namespace

LibraryState& state() {
    // Created once and never destroyed, so calls during exit still work.
    static Startup* const startup = createState();
    // Exit outside the initialisation guard.
    static std::atomic<bool> reported{false};
    if (!startup->error.empty() && !reported.exchange(true)) fail(startup->error);
    return *startup->state;
}

bool countCall(Operation op) {
    LibraryState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.faults.countCall(op);
}

// VANTOR_FAIL is read and checked when the library is loaded, before the
// program's main, so a malformed value stops the program before any work.
[[maybe_unused]] const bool sReadAtLoad = (state(), true);

FaultPlan faultsFromEnvironmentOrExit() {
    FaultPlan plan;
    std::string error;
    if (!readFaults(&plan, &error)) fail(error);
    return plan;
}

}  // namespace vantor_impl
