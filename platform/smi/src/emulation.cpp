// Control interface of the emulation, for the project's tests.
#include <korsmi/emulation.h>

#include "state.hpp"

namespace korsmi_emulation {

bool configure(const std::map<std::string, std::string>& variables, std::string* error) {
    korsmi_impl::Config config;
    std::string message;
    // Parsing finishes before the state is locked or altered, so a rejected value leaves topology,
    // counters and handles as they were.
    if (!korsmi_impl::parseConfig(variables, &config, &message)) {
        if (error) *error = message;
        return false;
    }
    korsmi_impl::State& s = korsmi_impl::state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.apply(config);
    return true;
}

int callCount(const std::string& operation) {
    korsmi_impl::State& s = korsmi_impl::state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Uses find rather than operator[], so asking about an operation that was never called, or an
    // unknown name, gives 0 without adding an entry.
    const auto it = s.callCounts.find(operation);
    return it == s.callCounts.end() ? 0 : int(it->second);
}

void reportClockLevel(uint32_t index) {
    korsmi_impl::State& s = korsmi_impl::state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The index is deliberately not range-checked; State::apply clears it at the next
    // configuration.
    s.reportedClockLevel = index;
}

bool initialised() {
    korsmi_impl::State& s = korsmi_impl::state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.initialised;
}

}  // namespace korsmi_emulation
