// Kernel launches: validated, then run synchronously on the host.
#include "profiles.h"
#include "runtime_state.h"
#include "zel/emulation.h"

using zel_runtime::Operation;
using zel_runtime::runtime;

namespace {

// The status of this thread's most recent launch, taken by zelGetLastError.
// Trivially destructible, so it stays usable during exit.
thread_local zelError_t tLastError = zelSuccess;

bool anyZero(dim3 d) { return d.x == 0 || d.y == 0 || d.z == 0; }

// x * y * z > limit, without overflow.
bool moreThreadsThan(dim3 d, uint64_t limit) {
    // Each partial product is compared before the next multiply, so n is at most limit whenever it
    // is multiplied. With a limit of 1000, 100 x 20 x 3 stops at 2000 without reaching z.
    uint64_t n = d.x;
    if (n > limit) return true;
    n *= d.y;
    if (n > limit) return true;
    n *= d.z;
    return n > limit;
}

// The first failing check decides the status. Events are looked up in the runtime's own tables, so
// the caller must hold rt.mutex. Refusing a kernel without an entry here lets launch dereference
// what it found and call the entry without another test.
zelError_t validate(const zel_runtime::Runtime& rt, const zel_runtime::KernelFunction* kernel,
                    dim3 grid, dim3 block, size_t sharedBytes, zelStream_t stream,
                    zelEvent_t start, zelEvent_t stop) {
    if (!kernel || !kernel->entry) return zelErrorInvalidDeviceFunction;
    if (anyZero(grid) || anyZero(block)) return zelErrorInvalidConfiguration;
    if (moreThreadsThan(block, zel_runtime::kMaxThreadsPerBlock)) {
        return zelErrorInvalidConfiguration;
    }
    const uint32_t maxGrid = uint32_t(zel_runtime::kMaxGridSize);
    if (grid.x > maxGrid || grid.y > maxGrid || grid.z > maxGrid) {
        return zelErrorInvalidConfiguration;
    }
    if (sharedBytes > rt.config.device.sharedMemPerBlock) return zelErrorLaunchOutOfResources;
    if (stream != nullptr) return zelErrorInvalidResourceHandle;  // stream 0 only
    // Null events are skipped, so a launch without timing passes; any other handle must be known
    // before launch writes through it.
    if ((start && !rt.events.known(start)) || (stop && !rt.events.known(stop))) {
        return zelErrorInvalidResourceHandle;
    }
    return zelSuccess;
}

// Turning an exception into a status lets launch go on to its second locked section, where memory
// is checked and the record is stored.
zelError_t runEntry(zelKernelEntry entry, const zelKernelContext& context) {
    try {
        return entry(&context);
    } catch (...) {
        return zelErrorLaunchFailure;  // device code never throws past a launch
    }
}

// Works in two locked sections with the entry between them: the first settles the status and
// copies the kernel, the second checks memory, stamps the stop event and logs. A refused launch
// leaves after the first, but it too adds a record and sets tLastError.
zelError_t launch(Operation op, const void* function, dim3 grid, dim3 block, void** args,
                  size_t sharedBytes, zelStream_t stream, zelEvent_t start, zelEvent_t stop) {
    auto& rt = runtime();
    zel_emulation::LaunchRecord record;
    record.handle = function;
    record.grid = grid;
    record.block = block;
    record.sharedMemBytes = sharedBytes;

    zel_runtime::KernelFunction kernel;
    {
        std::lock_guard<std::mutex> lock(rt.mutex);
        const auto* found = function ? rt.kernels.find(function) : nullptr;
        if (found) record.kernel = found->name;
        // The chain short-circuits: an injected fault hides a lost device, which in turn hides an
        // argument error.
        zelError_t status = rt.faultHit(op)                ? zel_runtime::injectedStatus(op)
                            : rt.memoryStatus() != zelSuccess ? rt.memoryStatus()
                            : validate(rt, found, grid, block, sharedBytes, stream, start, stop);
        if (status != zelSuccess) {
            record.status = status;
            rt.launches.add(std::move(record));
            tLastError = status;
            return status;
        }
        // Copied because removing the last code object clears the registry, which would leave the
        // found pointer dangling once the lock is released.
        kernel = *found;
        if (start) {
            start->recorded = true;
            start->atNs = rt.eventClockNs();
        }
    }

    // The entry runs outside the lock: device code may use the runtime.
    const zelKernelContext context{grid, block, sharedBytes, args, kernel.descriptor};
    zelError_t status = runEntry(kernel.entry, context);

    {
        std::lock_guard<std::mutex> lock(rt.mutex);
        // A memory error found here replaces whatever the entry returned, be it success or a
        // launch failure.
        if (rt.checkMemory("after the launch of", &record.kernel) != zelSuccess) {
            status = zelErrorIllegalAddress;
        }
        rt.kernelRan();
        // Looked up again because the lock was free while the entry ran, so the event may no
        // longer be known.
        if (stop && rt.events.known(stop)) {
            stop->recorded = true;
            stop->atNs = rt.eventClockNs();
        }
        record.status = status;
        rt.launches.add(std::move(record));
    }
    tLastError = status;
    return status;
}

}  // namespace

extern "C" {

zelError_t zelLaunchKernel(const void* function, dim3 numBlocks, dim3 dimBlocks, void** args,
                           size_t sharedMemBytes, zelStream_t stream) {
    return launch(Operation::LaunchKernel, function, numBlocks, dimBlocks, args, sharedMemBytes,
                  stream, nullptr, nullptr);
}

zelError_t zelExtLaunchKernel(const void* function, dim3 numBlocks, dim3 dimBlocks, void** args,
                              size_t sharedMemBytes, zelStream_t stream, zelEvent_t startEvent,
                              zelEvent_t stopEvent, int /*flags*/) {
    return launch(Operation::ExtLaunchKernel, function, numBlocks, dimBlocks, args, sharedMemBytes,
                  stream, startEvent, stopEvent);
}

// Reading clears this thread's status, so the next call gives the memory status unless another
// launch has failed. An injected failure returns earlier and leaves the stored status in place.
zelError_t zelGetLastError(void) {
    auto& rt = runtime();
    zelError_t lost;
    {
        std::lock_guard<std::mutex> lock(rt.mutex);
        if (rt.faultHit(Operation::GetLastError)) {
            return zel_runtime::injectedStatus(Operation::GetLastError);
        }
        lost = rt.memoryStatus();
    }
    const zelError_t status = tLastError;
    tLastError = zelSuccess;
    // An illegal address is not cleared: the device stays lost.
    return status != zelSuccess ? status : lost;
}

}  // extern "C"

namespace zel_emulation {

// The vector is filled before the lock is released, so the caller gets a snapshot that later
// launches do not change.
std::vector<LaunchRecord> launches() {
    auto& rt = runtime();
    std::lock_guard<std::mutex> lock(rt.mutex);
    return rt.launches.list();
}

void clearLaunches() {
    auto& rt = runtime();
    std::lock_guard<std::mutex> lock(rt.mutex);
    rt.launches.clear();
}

}  // namespace zel_emulation
