// The process-wide state of the emulated runtime.
//
// Created on first use of any runtime function (which may happen during
// static initialisation, in any order) and never destroyed, so it outlives
// every static destructor that still calls the runtime.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "call_stacks.h"
#include "environment.h"
#include "event_clock.h"
#include "event_table.h"
#include "kernel_registry.h"
#include "launch_log.h"
#include "memory_table.h"

namespace zel_runtime {

struct Runtime {
    std::mutex mutex;  // guards every member below
    Configuration config;
    MemoryTable memory;
    EventTable events;
    KernelRegistry kernels;
    CallStacks calls;
    LaunchLog launches;
    int64_t timelineNs = 0;  // the fixed clock's time; moves only forward
    // The first device-memory overrun found, as reported; "" while none.
    std::string memoryFault;

    // Counts a call of `op` against the fault plan; true if it is to fail.
    // Caller holds `mutex`.
    bool faultHit(Operation op) { return config.faults.countCall(op); }

    // The time an event recorded now gets. Caller holds `mutex`.
    int64_t eventClockNs() const {
        return config.clock.enabled ? timelineNs : hostClockNs();
    }
    // A launch has run: the fixed clock moves on by one kernel's duration.
    // Caller holds `mutex`.
    void kernelRan() {
        if (config.clock.enabled) timelineNs += int64_t(config.clock.kernelNs);
    }

    // Looks for a device-memory overrun not seen yet and reports the first
    // on standard error, saying it was found `when` (and after which
    // kernel). From then on the device is lost, as a GPU's context after
    // an illegal address: the result is zelErrorIllegalAddress. Caller
    // holds `mutex`.
    zelError_t checkMemory(const char* when, const std::string* kernel = nullptr);
    // zelErrorIllegalAddress once an overrun has been found, else zelSuccess.
    zelError_t memoryStatus() const {
        return memoryFault.empty() ? zelSuccess : zelErrorIllegalAddress;
    }
};

// The runtime state, configured from the process environment on first use.
// A malformed environment ends the process with status 1 and a message.
Runtime& runtime();

// Re-reads the process environment; exits with status 1 on a malformed value.
void configureFromEnvironmentOrExit(Runtime& state);

}  // namespace zel_runtime
