// Process-wide state of the system-management library: configuration,
// emulated topology, call counters and the initialised flag.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "config.hpp"

namespace korsmi_impl {

struct Processor {
    uint32_t index;  // position among all processors, socket by socket
    bool isGpu;      // the emulated GPU: the last processor of the last socket
};

struct Socket {
    std::vector<Processor*> processors;
};

// The handles of one configuration. Handles point at these objects, which
// are never freed, so a handle kept across a reconfiguration stays harmless
// (it is no longer found and is rejected).
struct Topology {
    std::vector<Socket*> sockets;
    std::vector<Processor*> processors;

    const Socket* findSocket(const void* handle) const;
    const Processor* findProcessor(const void* handle) const;
};

struct State {
    std::mutex mutex;
    Config config;
    const Topology* topology = nullptr;
    bool initialised = false;
    std::map<std::string, uint64_t> callCounts;

    // Installs a configuration: a fresh topology, counters restart, not
    // initialised.
    void apply(const Config& newConfig);

    // Counts one call of `operation`; true when this call is to fail.
    bool countCall(const std::string& operation);

    PciAddress address(const Processor& processor) const;
    uint64_t gpuClockHz() const;
};

// The state, created on first use from the environment (a malformed value
// ends the process with status 1). It is never destroyed, so it outlives
// static destructors that still call the library.
State& state();

}  // namespace korsmi_impl
