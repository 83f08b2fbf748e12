// Events: time stamps of the event clock (the host's monotonic clock, or the
// fixed timeline). Launches run synchronously, so the moment of recording is
// the event's place in stream order.

#include "runtime_state.h"

using zel_runtime::Operation;
using zel_runtime::runtime;

extern "C" {

// The new event starts unrecorded, so zelEventElapsedTime answers zelErrorNotReady until
// zelEventRecord has stamped it.
zelError_t zelEventCreate(zelEvent_t* event) {
    auto& rt = runtime();
    std::lock_guard<std::mutex> lock(rt.mutex);
    if (rt.faultHit(Operation::EventCreate)) {
        return zel_runtime::injectedStatus(Operation::EventCreate);
    }
    if (!event) return zelErrorInvalidValue;
    *event = rt.events.create();
    return zelSuccess;
}

zelError_t zelEventDestroy(zelEvent_t event) {
    auto& rt = runtime();
    std::lock_guard<std::mutex> lock(rt.mutex);
    if (rt.faultHit(Operation::EventDestroy)) {
        return zel_runtime::injectedStatus(Operation::EventDestroy);
    }
    // The table erases the handle before deleting the record, so null or an already destroyed
    // handle finds no entry and yields an error instead of a second delete.
    return rt.events.destroy(event) ? zelSuccess : zelErrorInvalidResourceHandle;
}

zelError_t zelEventRecord(zelEvent_t event, zelStream_t stream) {
    auto& rt = runtime();
    std::lock_guard<std::mutex> lock(rt.mutex);
    if (rt.faultHit(Operation::EventRecord)) {
        return zel_runtime::injectedStatus(Operation::EventRecord);
    }
    // Stream 0 is the only stream.
    if (!rt.events.known(event) || stream != nullptr) return zelErrorInvalidResourceHandle;
    // Reached only after the table confirmed the handle, so the pointer is valid here. Recording
    // again overwrites the earlier stamp.
    event->recorded = true;
    event->atNs = rt.eventClockNs();
    return zelSuccess;
}

zelError_t zelEventSynchronize(zelEvent_t event) {
    auto& rt = runtime();
    std::lock_guard<std::mutex> lock(rt.mutex);
    if (rt.faultHit(Operation::EventSynchronize)) {
        return zel_runtime::injectedStatus(Operation::EventSynchronize);
    }
    if (!rt.events.known(event)) return zelErrorInvalidResourceHandle;
    return rt.checkMemory("at zelEventSynchronize");
}

zelError_t zelEventElapsedTime(float* ms, zelEvent_t start, zelEvent_t stop) {
    auto& rt = runtime();
    std::lock_guard<std::mutex> lock(rt.mutex);
    if (rt.faultHit(Operation::EventElapsedTime)) {
        return zel_runtime::injectedStatus(Operation::EventElapsedTime);
    }
    if (!ms) return zelErrorInvalidValue;
    if (!rt.events.known(start) || !rt.events.known(stop)) return zelErrorInvalidResourceHandle;
    // The records are read only once both handles are known. The subtraction below is done in
    // 64-bit integers before any conversion, which keeps large clock values exact: stamps
    // 2,500,000 ns apart give 2.5 ms.
    if (!start->recorded || !stop->recorded) return zelErrorNotReady;
    *ms = float(double(stop->atNs - start->atNs) / 1.0e6);
    return zelSuccess;
}

}  // extern "C"

namespace zel_emulation {

FixedClock fixedClock() {
    auto& rt = runtime();
    std::lock_guard<std::mutex> lock(rt.mutex);
    return rt.config.clock;
}

// Reads the same clock that stamps events, so the value can be compared with recorded times.
int64_t clockNs() {
    auto& rt = runtime();
    std::lock_guard<std::mutex> lock(rt.mutex);
    return rt.eventClockNs();
}

// Moves the fixed timeline forward by one library call; with libraryNs at 200, three calls add 600
// ns. When the host's clock is in use this does nothing, since real time passes by itself.
void libraryCallRan() {
    auto& rt = runtime();
    std::lock_guard<std::mutex> lock(rt.mutex);
    if (rt.config.clock.enabled) rt.timelineNs += int64_t(rt.config.clock.libraryNs);
}

}  // namespace zel_emulation
