// Control and inspection interface of the CPU-emulated GPU runtime, for the
// project's own tests and for the emulated libraries built on the runtime.
// The benchmark programs never use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "zel/zel_runtime.h"

namespace zel_emulation {

// The emulated device, as the environment selected it.
struct DeviceProfile {
    std::string profile;   // profile name, or the KORZEL_DEVICE value for an unknown one
    std::string archName;  // qorArchName, e.g. "tarnc:sramecc+:xnack-"
    int warpSize = 64;
    size_t sharedMemPerBlock = 65536;
    int cuCount = 0;
    int clockKhz = 0;
    int pciDomain = 0;
    int pciBus = 0;
    int pciDevice = 0;
};

// The profile names known to the emulation, in supported-target order.
std::vector<std::string> profileNames();

// The current device (configured from the environment on first use).
DeviceProfile device();

// Reconfigures the device from the given variables, as if they were the
// whole environment (KORZEL_DEVICE, KORZEL_ARCH_NAME, KORZEL_WARP_SIZE,
// KORZEL_SHARED_MEM_PER_BLOCK, KORZEL_CU_COUNT, KORZEL_CLOCK_KHZ,
// KORZEL_PCI, KORZEL_FAIL, KORZEL_FIXED_CLOCK). Returns false and sets
// `error` for a malformed value, leaving the configuration unchanged.
// Fault counters restart, and a device lost to an illegal address (see
// memoryFault) is usable again. Only the first use of the runtime reads the real
// environment; a malformed value there ends the process with status 1.
bool configure(const std::map<std::string, std::string>& variables, std::string* error = nullptr);

// Re-reads the real environment exactly as the runtime's first use does,
// including writing the message and exiting with status 1 on a malformed
// value. For tests of the start-up path.
void configureFromEnvironment();

// Fault injection: a comma-separated list of operation[@n] (n >= 1). The
// n-th call (counted from now, default the first) of the operation fails:
// it returns an error and does nothing else. Operations are the function
// names: zelGetDevice, zelGetDeviceProperties (or zelGetDevicePropertiesR0600),
// zelMalloc, zelFree, zelEventCreate, zelEventDestroy, zelEventRecord,
// zelEventSynchronize, zelEventElapsedTime, zelLaunchKernel,
// zelExtLaunchKernel, zelGetLastError, __zelPushCallConfiguration,
// __zelPopCallConfiguration. The status returned is zelErrorOutOfMemory for
// zelMalloc, zelErrorLaunchFailure for the two launches (which also becomes
// the last error, and is logged with the launch), zelErrorInvalidValue for
// the others. An injected zelGetLastError leaves the last error in place.
// Replaces the current faults; false and `error` set for a malformed spec.
bool setFaults(const std::string& spec, std::string* error = nullptr);

// The event clock. By default recorded events carry the host's monotonic
// time. KORZEL_FIXED_CLOCK=kernel_ns,library_ns (two non-negative decimal
// integers, nanoseconds) puts them on a fixed timeline instead: it stands
// still except that every launch that runs (one through zelLaunchKernel or
// zelExtLaunchKernel that passed its checks, whatever its kernel returns)
// moves it on by kernel_ns, and every libraryCallRan() by library_ns. The
// emulated BLAS calls libraryCallRan() once per vantor_gemm_ex that computes.
// Elapsed times between events are then exact and known in advance.
struct FixedClock {
    bool enabled = false;
    uint64_t kernelNs = 0;
    uint64_t libraryNs = 0;
};
FixedClock fixedClock();

// The time an event recorded now would get, in nanoseconds.
int64_t clockNs();

// A library call (not a device kernel) has done its work on the device.
void libraryCallRan();

struct LaunchRecord {
    std::string kernel;  // registered device name
    const void* handle = nullptr;
    dim3 grid;
    dim3 block;
    size_t sharedMemBytes = 0;
    zelError_t status = zelSuccess;
};

// Every launch attempted through zelLaunchKernel or zelExtLaunchKernel,
// failed ones too (kernel "" for an unregistered handle); the most recent
// 100000 are kept.
std::vector<LaunchRecord> launches();
void clearLaunches();

struct Allocation {
    const void* pointer = nullptr;
    size_t bytes = 0;
};

// Live device allocations, in allocation order. The device holds
// totalGlobalMem (64 GiB) at most: a request past it is out of memory.
// Every pointer is aligned to 256 bytes.
std::vector<Allocation> allocations();
size_t liveBytes();

// Device memory is checked as a GPU's memory checker would. Each allocation
// ends next to an inaccessible page, and the bytes from its end to the next
// 256-byte boundary hold a pattern. An access that reaches the page (a read
// or a write, in a launch or outside one) or a write that changes the
// pattern is an illegal address: it is reported once on standard error
// ("korzel64: illegal address: ..."), the launch that made it returns
// zelErrorIllegalAddress, and the device is lost: every later launch (which
// then does not run), zelGetLastError, zelEventSynchronize and zelFree
// returns that status too. The pattern is verified after each launch, at
// zelEventSynchronize and at zelFree; a read of it is not seen.
// memoryFault() is the report, "" while there is none.
std::string memoryFault();

// Copies bytes from device memory; false unless the whole range lies in one
// live allocation.
bool readDevice(const void* source, void* destination, size_t bytes);
bool writeDevice(void* destination, const void* source, size_t bytes);

// Number of registered kernel functions and code objects.
size_t registeredFunctionCount();
size_t registeredCodeObjectCount();
bool isRegistered(const void* handle);

// Runs body(begin, end) over [0, count) on the machine's cores; used by the
// device entries to spread the blocks of a launch. Blocks until done. Each
// call of body gets at least `grain` indices (but the last), and only as
// many pool workers wake as there are such chunks: a job of at most `grain`
// indices runs inline. A call from inside a body runs inline; an exception
// from a body is rethrown to the caller once all chunks have finished.
// Idle workers sleep; none spins.
void parallelFor(uint64_t count, const std::function<void(uint64_t, uint64_t)>& body,
                 uint64_t grain = 1);

}  // namespace zel_emulation
