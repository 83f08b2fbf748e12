// The toolchain's launch and registration glue.
//
// A device-kernel instance is seen by the host as a handle: the address of a
// small host function (its launch stub). Each compilation unit that holds
// device code registers a code object at start-up and one function per
// kernel instance; the runtime maps the handle to the device entry that
// executes the kernel. A plain launch pushes the launch configuration, then
// calls the stub, which pops it and calls zelLaunchKernel.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// What a device entry receives for one launch.
typedef struct zelKernelContext {
    dim3 gridDim;
    dim3 blockDim;
    size_t sharedMemBytes;
    void** args;             // addresses of the kernel arguments, in order
    const void* descriptor;  // the instance's compile-time parameters
} zelKernelContext;

// Executes every block of one launch. Returns zelSuccess or the launch error.
typedef zelError_t (*zelKernelEntry)(const zelKernelContext* context);

// What the toolchain records for one kernel instance: its handle, device
// name, the entry that executes it and its compile-time parameters.
typedef struct zelKernelRecord {
    const void* hostFunction;
    const char* deviceName;
    zelKernelEntry entry;
    const void* descriptor;
} zelKernelRecord;

// A code object: the kernel records of a program, gathered by the linker.
// Registering it registers every record; registering the same image again
// only counts it.
typedef struct zelCodeObjectImage {
    const zelKernelRecord* begin;
    const zelKernelRecord* end;
} zelCodeObjectImage;

// codeObject: a zelCodeObjectImage, or null for a code object without kernels.
void** __zelRegisterFatBinary(const void* codeObject);
void __zelUnregisterFatBinary(void** codeObject);
// A null code object registers the function with the program itself.
void __zelRegisterFunction(void** codeObject, const void* hostFunction, const char* deviceName,
                           zelKernelEntry entry, const void* descriptor);

zelError_t __zelPushCallConfiguration(dim3 gridDim, dim3 blockDim, size_t sharedMem,
                                      zelStream_t stream);
zelError_t __zelPopCallConfiguration(dim3* gridDim, dim3* blockDim, size_t* sharedMem,
                                     zelStream_t* stream);

}  // extern "C"

// Plain kernel launch: KERNEL<<<GRID, BLOCK, SHARED, STREAM>>>(args...).
// A template kernel name must be parenthesised: ZEL_LAUNCH((k<T, L>), ...).
#define ZEL_LAUNCH(KERNEL, GRID, BLOCK, SHARED, STREAM, ...)                              \
    ((__zelPushCallConfiguration((GRID), (BLOCK), (SHARED), (STREAM)) != zelSuccess) \
         ? (void)0                                                                    \
         : (void)(KERNEL)(__VA_ARGS__))

namespace zel_glue {

// Launch stubs are glue, not host logic: no sanitizer instrumentation, and
// a body that only passes its arguments on.
#define ZEL_STUB_ATTRIBUTES __attribute__((no_sanitize_address))

// Body of every launch stub: takes back the pushed configuration and
// launches the stub's own handle with the addresses of its arguments.
template <typename... Args>
__attribute__((noinline)) void launchStub(const void* handle, Args... args) {
    void* addresses[] = {&args..., nullptr};
    dim3 grid, block;
    size_t shared = 0;
    zelStream_t stream = nullptr;
    if (__zelPopCallConfiguration(&grid, &block, &shared, &stream) == zelSuccess) {
        zelLaunchKernel(handle, grid, block, addresses, shared, stream);
    }
}

}  // namespace zel_glue

namespace zel_glue {

// The program's own copy of an entry point. A record may only refer to
// symbols of the program itself, so that it stays constant data; the entry
// proper lives in the device-code library.
template <zelKernelEntry Entry>
inline zelError_t entryThunk(const zelKernelContext* context) {
    return Entry(context);
}

}  // namespace zel_glue

// Records one kernel instance in the program's code object. Placed in the
// body of the instance's stub, so every instance the program contains is
// recorded, as constant data: no start-up code per instance.
#define ZEL_KERNEL_RECORD(HANDLE, NAME, ENTRY, DESCRIPTOR)                                   \
    asm(".pushsection zel_kernels,\"aw\",@progbits\n\t.balign 8\n\t.quad %c0\n\t.quad "      \
        "%c1\n\t.quad %c2\n\t.quad %c3\n\t.popsection"                                       \
        :                                                                                    \
        : "i"(HANDLE), "i"(NAME), "i"(&zel_glue::entryThunk<ENTRY>), "i"(&(DESCRIPTOR)))

// The linker's bounds of the records of this program (or shared object).
extern "C" const zelKernelRecord __start_zel_kernels[] __attribute__((weak, visibility("hidden")));
extern "C" const zelKernelRecord __stop_zel_kernels[] __attribute__((weak, visibility("hidden")));

namespace zel_glue {

inline const zelCodeObjectImage kProgramImage{__start_zel_kernels, __stop_zel_kernels};

// One per compilation unit that holds device code: registers the program's
// code object before main and unregisters it at exit.
struct CodeObject {
    void** mHandle;
    CodeObject() : mHandle(__zelRegisterFatBinary(&kProgramImage)) {}
    ~CodeObject() { __zelUnregisterFatBinary(mHandle); }
    CodeObject(const CodeObject&) = delete;
    CodeObject& operator=(const CodeObject&) = delete;
};

}  // namespace zel_glue
