/*
 * Keeps the library's one State and derives from it what the calls report. On first use state()
 * parses the environment and applies it; each later apply swaps in a new topology with new handles
 * and resets the counters and flags. Calls then find their socket or processor by handle, and take
 * PCI address and clock from the configuration or, where that is unset, from the emulated
 * runtime's device. State's methods take no lock themselves, so callers hold its mutex once the
 * State is shared.
 */
#include "state.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstdint>

#include <zel/emulation.h>

namespace korsmi_impl {

namespace {

// Handles: the configuration's number above the low 16 bits, then a bit
// for processors, then the index plus one (at most 64 x 64 processors), so
// no handle is null and none repeats across configurations.
void* handleOf(uint64_t configuration, bool isProcessor, uint32_t index) {
    // In configuration 1, socket 0 becomes 0x10001 and processor 0 becomes 0x18001. The largest
    // index plus one is 4096, which stays clear of the processor bit at 0x8000.
    const uint64_t token = (configuration << 16) | (uint64_t(isProcessor) << 15) | (uint64_t(index) + 1);
    return reinterpret_cast<void*>(static_cast<uintptr_t>(token));
}

std::unique_ptr<const Topology> buildTopology(uint64_t configuration, uint32_t sockets,
                                              uint32_t processorsPerSocket) {
    auto topology = std::make_unique<Topology>();
    // With 2 sockets of 3 processors the total is 6, and the GPU is index 1 * 3 + 2 = 5. If either
    // count is 0 there are no processors and hence no GPU.
    const uint32_t total = sockets * processorsPerSocket;
    for (uint32_t s = 0; s < sockets; ++s) {
        Socket socket{handleOf(configuration, false, s), {}};
        for (uint32_t p = 0; p < processorsPerSocket; ++p) {
            const uint32_t index = s * processorsPerSocket + p;
            topology->processors.push_back(Processor{index, index + 1 == total, handleOf(configuration, true, index)});
            socket.processors.push_back(index);
        }
        topology->sockets.push_back(std::move(socket));
    }
    return topology;
}

State* createState() {
    Config config;
    std::string error;
    if (!parseConfig(environmentVariables(), &config, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
    auto* created = new State;
    created->apply(config);
    return created;
}

}  // namespace

// Compares handle values and never dereferences them, so a stale handle can be looked up. The
// result points into this topology and is valid only until the next apply, so use it under the
// mutex.
const Socket* Topology::findSocket(const void* handle) const {
    const auto it = std::find_if(sockets.begin(), sockets.end(),
                                 [handle](const Socket& socket) { return socket.handle == handle; });
    return it == sockets.end() ? nullptr : &*it;
}

const Processor* Topology::findProcessor(const void* handle) const {
    const auto it = std::find_if(processors.begin(), processors.end(),
                                 [handle](const Processor& processor) { return processor.handle == handle; });
    return it == processors.end() ? nullptr : &*it;
}

void State::apply(const Config& newConfig) {
    config = newConfig;
    // The increment comes first, so configurations count from 1. The assignment frees the old
    // topology, along with any Socket or Processor pointer into it.
    topology = buildTopology(++configurations, config.sockets, config.processorsPerSocket);
    initialised = false;
    reportedClockLevel.reset();
    callCounts.clear();
}

bool State::countCall(const std::string& operation) {
    // A missing counter starts at 0, so the first call is number 1. With a fault set of {2}, the
    // first call passes, the second fails and the third passes again.
    const uint64_t call = ++callCounts[operation];
    const auto it = config.faults.find(operation);
    return it != config.faults.end() && it->second.count(call) != 0;
}

PciAddress State::address(const Processor& processor) const {
    PciAddress gpu;
    if (config.gpuPci) {
        gpu = *config.gpuPci;
    } else {
        // Read from the runtime on each call, so the address follows the runtime's current device
        // rather than a copy taken at configuration.
        const zel_emulation::DeviceProfile device = zel_emulation::device();
        // The record's fields are narrower than the runtime's: keep the low bits.
        gpu.domain = uint64_t(int64_t(device.pciDomain)) & ((uint64_t(1) << 48) - 1);
        gpu.bus = uint32_t(device.pciBus) & 0xFF;
        gpu.device = uint32_t(device.pciDevice) & 0x1F;
        gpu.function = 0;
    }
    if (processor.isGpu) return gpu;
    // Other processors sit on the following buses (then devices), so each
    // has an address of its own, different from the GPU's.
    const uint32_t step = processor.index + 1;
    // With the GPU on bus 250, device 0, processor 9 has step 10 and lands on bus 260 % 256 = 4,
    // device 0; processor 299 has step 300 and lands on bus 38, device 1. Steps stay below 4096,
    // so the device shift is at most 15 and no pair repeats.
    PciAddress other = gpu;
    other.bus = (gpu.bus + step) % 256;
    other.device = (gpu.device + step / 256) % 32;
    other.function = 0;
    return other;
}

uint64_t State::gpuClockHz() const {
    // Tests whether a clock was given, not its value, so a configured 0 Hz is honoured.
    if (config.gpuClockHz) return *config.gpuClockHz;
    const int khz = zel_emulation::device().clockKhz;
    // Widens before multiplying, as 3000000 kHz in Hz would overflow an int. A zero or negative
    // clock is reported as 0.
    return khz > 0 ? uint64_t(khz) * 1000 : 0;
}

State& state() {
    static State* const instance = createState();
    return *instance;
}

}  // namespace korsmi_impl
