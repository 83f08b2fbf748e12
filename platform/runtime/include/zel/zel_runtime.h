// GPU runtime interface (library korzel64): device query, device memory,
// events, kernel launches and error reporting. All work goes to stream 0.
// The C interface is usable from C too; the element types and the launch
// syntax are C++ only.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#include "zel/zel_types.h"

extern "C" {
#endif

// Status codes and extern "C" calls let host code query a device, allocate its memory, launch
// kernels on it and time them with events. Calls that produce a result write it through a pointer
// and use the return value for the status. A launch names its kernel by a handle, which the
// runtime maps to the device entry that runs it. The glue header comes last because it builds on
// dim3, zelError_t, zelStream_t and zelLaunchKernel.
typedef enum zelError_t {
    zelSuccess = 0,
    zelErrorInvalidValue = 1,
    zelErrorOutOfMemory = 2,
    zelErrorNotInitialized = 3,
    zelErrorInvalidDevice = 101,
    zelErrorInvalidDevicePointer = 17,
    zelErrorInvalidConfiguration = 9,
    zelErrorInvalidResourceHandle = 400,
    zelErrorNotReady = 600,
    zelErrorInvalidDeviceFunction = 98,
    zelErrorLaunchOutOfResources = 701,
    zelErrorIllegalAddress = 700,
    zelErrorLaunchFailure = 719,
    zelErrorMissingConfiguration = 52,
    zelErrorUnknown = 999,
} zelError_t;

typedef int zelDevice_t;

typedef struct dim3 {
    uint32_t x;
    uint32_t y;
    uint32_t z;
#ifdef __cplusplus
    // Omitted dimensions become 1, not 0, so dim3(4) is 4 x 1 x 1. The constructor is not
    // explicit, so a plain integer converts too.
    constexpr dim3(uint32_t vx = 1, uint32_t vy = 1, uint32_t vz = 1) : x(vx), y(vy), z(vz) {}
#endif
} dim3;

// Architecture feature record: 32 bits of capability flags.
typedef struct zelDeviceArch_t {
    unsigned hasGlobalInt32Atomics : 1;
    unsigned hasGlobalFloatAtomicExch : 1;
    unsigned hasSharedInt32Atomics : 1;
    unsigned hasSharedFloatAtomicExch : 1;
    unsigned hasFloatAtomicAdd : 1;
    unsigned hasGlobalInt64Atomics : 1;
    unsigned hasSharedInt64Atomics : 1;
    unsigned hasDoubles : 1;
    unsigned hasWarpVote : 1;
    unsigned hasWarpBallot : 1;
    unsigned hasWarpShuffle : 1;
    unsigned hasFunnelShift : 1;
    unsigned hasThreadFenceSystem : 1;
    unsigned hasSyncThreadsExt : 1;
    unsigned hasSurfaceFuncs : 1;
    unsigned has3dGrid : 1;
    unsigned hasDynamicParallelism : 1;
    // Pads the 17 flags above to 32 bits; a new flag has to take its bit from here.
    unsigned reserved : 15;
} zelDeviceArch_t;

typedef struct zelDeviceProp_t {
    char name[256];
    size_t totalGlobalMem;
    size_t sharedMemPerBlock;
    int regsPerBlock;
    int warpSize;
    int maxThreadsPerBlock;
    int maxThreadsDim[3];
    int maxGridSize[3];
    int clockRate;  // kHz
    int memoryClockRate;  // kHz
    int memoryBusWidth;
    int multiProcessorCount;
    int major;
    int minor;
    int pciDomainID;
    int pciBusID;
    int pciDeviceID;
    zelDeviceArch_t arch;
    char qorArchName[256];
} zelDeviceProp_t;

typedef struct zelEventRecord_st* zelEvent_t;
typedef struct zelStream_st* zelStream_t;

zelError_t zelGetDevice(int* device);
zelError_t zelGetDevicePropertiesR0600(zelDeviceProp_t* prop, int device);
zelError_t zelMalloc(void** ptr, size_t bytes);
zelError_t zelFree(void* ptr);

zelError_t zelEventCreate(zelEvent_t* event);
zelError_t zelEventDestroy(zelEvent_t event);
zelError_t zelEventRecord(zelEvent_t event, zelStream_t stream);
zelError_t zelEventSynchronize(zelEvent_t event);
// The result is in milliseconds while the event clock counts nanoseconds: events 1500000 ns apart
// give 1.5.
zelError_t zelEventElapsedTime(float* ms, zelEvent_t start, zelEvent_t stop);

// args[i] holds the address of argument i, and the entry copies as many bytes from it as its own
// parameter type has. The launch stub passes addresses of its own parameters, so they must be read
// before this call returns.
zelError_t zelLaunchKernel(const void* function, dim3 numBlocks, dim3 dimBlocks, void** args,
                           size_t sharedMemBytes, zelStream_t stream);
zelError_t zelExtLaunchKernel(const void* function, dim3 numBlocks, dim3 dimBlocks, void** args,
                              size_t sharedMemBytes, zelStream_t stream, zelEvent_t startEvent,
                              zelEvent_t stopEvent, int flags);

// ZEL_LAUNCH yields void and the launch stub drops the launch status, so after a plain launch the
// caller has to ask here.
zelError_t zelGetLastError(void);
const char* zelGetErrorString(zelError_t error);

#ifdef __cplusplus
}  // extern "C"
#endif

// The properties query is bound to the runtime's versioned entry.
#define zelGetDeviceProperties zelGetDevicePropertiesR0600

#ifdef __cplusplus
#include "zel/zel_glue.h"
#endif
