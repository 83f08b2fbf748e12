/*
 * Turns KORSMI_* settings into a Config. environmentVariables collects the raw strings from the
 * process, and parseConfig checks them one at a time, using a strict decimal parser for numbers
 * and PCI addresses and the fault-list library for injected failures. Values gather in a local
 * Config that is copied to the caller only after every one has passed, so a malformed value leaves
 * the caller's Config as it was. Nothing here touches the shared State or takes its lock.
 */
#include "config.hpp"

#include <cstdlib>
#include <limits>
#include <vector>

#include <fault_list/fault_list.hpp>

namespace korsmi_impl {

namespace {

// These must match the strings that korsmi.cpp passes to State::countCall. isOperation offers this
// list to the KORSMI_FAIL parser, so a new counted call needs its name here as well.
constexpr const char* kOperations[] = {
    "korsmi_init",
    "korsmi_shut_down",
    "korsmi_get_socket_handles",
    "korsmi_get_processor_handles",
    "korsmi_get_gpu_device_bdf",
    "korsmi_get_clk_freq",
};

// A new variable needs an entry here, to be read from the environment, and a branch in
// parseConfig, which passes over names it doesn't know.
constexpr const char* kVariables[] = {
    "KORSMI_SOCKETS", "KORSMI_PROCESSORS", "KORSMI_PCI", "KORSMI_CLOCK_HZ", "KORSMI_FAIL",
};

// Limits of the emulated topology; with at most 64 x 64 processors every
// processor gets its own bus/device pair.
constexpr uint64_t kMaxSockets = 64;
// Raising either limit also affects handleOf in state.cpp, which has 15 bits for a processor's
// index plus one; 64 x 64 = 4096 fits well below 32768.
constexpr uint64_t kMaxProcessors = 64;

// Parses a plain decimal number (digits only) no greater than `max`.
bool parseDecimal(const std::string& text, uint64_t max, uint64_t* value) {
    // The largest 64-bit value, 18446744073709551615, has 20 digits. Leading zeros count towards
    // this length too.
    if (text.empty() || text.size() > 20) return false;
    uint64_t result = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        const uint64_t digit = uint64_t(c - '0');
        // Tests for overflow before multiplying. After 1844674407370955161, a digit 5 passes
        // because (max - 5) / 10 equals that number, while a digit 6 lowers the quotient by one
        // and is refused.
        if (result > (std::numeric_limits<uint64_t>::max() - digit) / 10) return false;
        result = result * 10 + digit;
    }
    if (result > max) return false;
    *value = result;
    return true;
}

// "domain:bus:device.function", all decimal.
bool parsePci(const std::string& text, PciAddress* address) {
    // Cuts at the first two colons and the first dot after them. An extra separator stays inside
    // one of the pieces and fails the digit check: "0:3:0.0.1" leaves "0.1" as the function.
    const size_t colon1 = text.find(':');
    if (colon1 == std::string::npos) return false;
    const size_t colon2 = text.find(':', colon1 + 1);
    if (colon2 == std::string::npos) return false;
    const size_t dot = text.find('.', colon2 + 1);
    if (dot == std::string::npos) return false;
    uint64_t domain, bus, device, function;
    // The limits match the bit widths of korsmi_bdf_t (48, 8, 5 and 3), so an accepted address
    // fits its fields without truncation. The output is written only once all four parts have
    // parsed.
    if (!parseDecimal(text.substr(0, colon1), (uint64_t(1) << 48) - 1, &domain) ||
        !parseDecimal(text.substr(colon1 + 1, colon2 - colon1 - 1), 255, &bus) ||
        !parseDecimal(text.substr(colon2 + 1, dot - colon2 - 1), 31, &device) ||
        !parseDecimal(text.substr(dot + 1), 7, &function)) {
        return false;
    }
    address->domain = domain;
    address->bus = uint32_t(bus);
    address->device = uint32_t(device);
    address->function = uint32_t(function);
    return true;
}

}  // namespace

bool isOperation(const std::string& name) {
    for (const char* operation : kOperations) {
        if (name == operation) return true;
    }
    return false;
}

bool parseConfig(const std::map<std::string, std::string>& variables, Config* config,
                 std::string* error) {
    Config result;
    std::string failedName;
    std::string expected;
    // The map iterates in name order, so with several malformed values the alphabetically first
    // name is the one reported.
    for (const auto& [name, value] : variables) {
        // An empty value counts as unset.
        if (value.empty()) continue;
        uint64_t number = 0;
        bool ok = true;
        if (name == "KORSMI_SOCKETS") {
            ok = parseDecimal(value, kMaxSockets, &number);
            // After a failed parse number is still 0; storing it does no harm because result is
            // discarded on the error return.
            result.sockets = uint32_t(number);
            expected = "a socket count from 0 to 64";
        } else if (name == "KORSMI_PROCESSORS") {
            ok = parseDecimal(value, kMaxProcessors, &number);
            result.processorsPerSocket = uint32_t(number);
            expected = "a processor count from 0 to 64";
        } else if (name == "KORSMI_PCI") {
            PciAddress address;
            ok = parsePci(value, &address);
            result.gpuPci = address;
            expected = "domain:bus:device.function in decimal (bus < 256, device < 32, function < 8)";
        } else if (name == "KORSMI_CLOCK_HZ") {
            // Half the 64-bit range leaves room for clockLevels, whose top level is the clock plus
            // a quarter of it.
            ok = parseDecimal(value, std::numeric_limits<uint64_t>::max() / 2, &number);
            result.gpuClockHz = number;
            expected = "a clock frequency in Hz";
        } else if (name == "KORSMI_FAIL") {
            std::vector<fault_list::Entry> entries;
            std::string reason;
            ok = fault_list::parse(value, isOperation, &entries, &reason);
            for (const fault_list::Entry& entry : entries) {
                // Call numbers go into a set, so a repeated entry has no further effect.
                result.faults[entry.operation].insert(entry.call);
            }
            expected = "a comma-separated list of operation[@n] with n >= 1 (" + reason + ")";
        }
        if (!ok) {
            if (error) {
                *error = "kor_smi: malformed " + name + " value '" + value + "': expected " + expected;
            }
            return false;
        }
    }
    *config = result;
    return true;
}

std::map<std::string, std::string> environmentVariables() {
    std::map<std::string, std::string> variables;
    for (const char* name : kVariables) {
        // A variable set to an empty string is still collected here; parseConfig is what treats it
        // as unset.
        if (const char* value = std::getenv(name)) variables[name] = value;
    }
    return variables;
}

}  // namespace korsmi_impl
