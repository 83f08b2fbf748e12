#include "runtime_state.h"

#include <cstdio>
#include <cstdlib>

namespace zel_runtime {

namespace {

struct Startup {
    Runtime* state;
    std::string error;  // malformed environment seen while creating the state
};

Startup* createRuntime() {
    auto* startup = new Startup{new Runtime, {}};
    Configuration config;
    if (readConfiguration(processEnvironment(), &config, &startup->error)) {
        startup->state->config = std::move(config);
    } else {
        // Keep the default configuration; the caller reports and exits.
        readConfiguration([](const char*) { return std::optional<std::string>(); },
                          &startup->state->config, nullptr);
    }
    return startup;
}

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    std::exit(1);
}

}  // namespace

Runtime& runtime() {
    static Startup* const startup = createRuntime();
    // Exit outside the initialisation guard: static destructors run by exit
    // may call the runtime again and must find it usable.
    static std::atomic<bool> reported{false};
    if (!startup->error.empty() && !reported.exchange(true)) fail(startup->error);
    return *startup->state;
}

zelError_t Runtime::checkMemory(const char* when, const std::string* kernel) {
    if (memoryFault.empty()) {
        const std::string overrun = memory.findOverrun();
        if (!overrun.empty()) {
            memoryFault = "illegal address: " + overrun + ", found " + when;
            if (kernel) memoryFault += " '" + *kernel + "'";
            std::fprintf(stderr, "korzel64: %s\n", memoryFault.c_str());
            std::fflush(stderr);
        }
    }
    return memoryStatus();
}

void configureFromEnvironmentOrExit(Runtime& state) {
    Configuration config;
    std::string error;
    if (!readConfiguration(processEnvironment(), &config, &error)) fail(error);
    std::lock_guard<std::mutex> lock(state.mutex);
    state.config = std::move(config);
}

}  // namespace zel_runtime
