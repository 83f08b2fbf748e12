// Process-wide state of the system-management library: configuration,
// emulated topology, call counters and the initialised flag.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "config.hpp"

namespace korsmi_impl {

struct Processor {
    uint32_t index;  // position among all processors, socket by socket
    bool isGpu;      // the emulated GPU: the last processor of the last socket
    void* handle;
};

struct Socket {
    void* handle;
    std::vector<uint32_t> processors;  // indices into Topology::processors
};

// The handles of one configuration. A handle is a token, never an address:
// it carries the number of its configuration, so a handle kept across a
// reconfiguration is no longer found and is rejected, while the topology
// it came from is freed.
struct Topology {
    std::vector<Socket> sockets;
    std::vector<Processor> processors;

    const Socket* findSocket(const void* handle) const;
    const Processor* findProcessor(const void* handle) const;
};

struct State {
    std::mutex mutex;
    Config config;
    std::unique_ptr<const Topology> topology;
    uint64_t configurations = 0;  // configurations applied so far
    bool initialised = false;
    // The current level index korsmi_get_clk_freq reports in place of its
    // own, when set (in-process tests of a library that reports a level
    // outside its list).
    std::optional<uint32_t> reportedClockLevel;
    std::map<std::string, uint64_t> callCounts;

    // Installs a configuration: a fresh topology in place of the old one,
    // counters restart, not initialised, the library's own clock level.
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
