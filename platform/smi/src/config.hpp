// Emulated topology and fault plan of the system-management library, parsed
// from KORSMI_* variables.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace korsmi_impl {

// A PCI address as the library reports it.
struct PciAddress {
    uint64_t domain = 0;
    uint32_t bus = 0;
    uint32_t device = 0;
    uint32_t function = 0;
};

struct Config {
    uint32_t sockets = 1;
    uint32_t processorsPerSocket = 1;
    std::optional<PciAddress> gpuPci;     // unset: the runtime's address
    std::optional<uint64_t> gpuClockHz;   // unset: the runtime's clock
    // Operation name -> the call numbers (1-based) that fail.
    std::map<std::string, std::set<uint64_t>> faults;
};

// The operations that can be counted and made to fail.
bool isOperation(const std::string& name);

// Builds a configuration from variables as if they were the whole
// environment. Returns false and sets `error` (naming the variable and the
// value) for a malformed value.
bool parseConfig(const std::map<std::string, std::string>& variables, Config* config,
                 std::string* error);

// The KORSMI_* variables of the process environment.
std::map<std::string, std::string> environmentVariables();

}  // namespace korsmi_impl
