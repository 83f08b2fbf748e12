// The toolchain's registration and launch-configuration glue.
#include "runtime_state.h"
#include "zel/emulation.h"

using zel_runtime::Operation;
using zel_runtime::runtime;

extern "C" {

// The returned handle is what __zelUnregisterFatBinary expects back.
void** __zelRegisterFatBinary(const void* codeObject) {
    auto& rt = runtime();
    std::lock_guard<std::mutex> lock(rt.mutex);
    return rt.kernels.addCodeObject(codeObject);
}

void __zelUnregisterFatBinary(void** codeObject) {
    auto& rt = runtime();
    std::lock_guard<std::mutex> lock(rt.mutex);
    rt.kernels.removeCodeObject(codeObject);
}

// Kernels are keyed by the host function's address, the handle later used to find them; the code
// object argument plays no part. A null address is ignored, and a null device name is registered
// as an empty one.
void __zelRegisterFunction(void** /*codeObject*/, const void* hostFunction, const char* deviceName,
                           zelKernelEntry entry, const void* descriptor) {
    if (!hostFunction) return;
    auto& rt = runtime();
    std::lock_guard<std::mutex> lock(rt.mutex);
    rt.kernels.addFunction(hostFunction, {deviceName ? deviceName : "", entry, descriptor});
}

// Stores the configuration for the calling thread until __zelPopCallConfiguration collects it.
// When a fault is injected nothing is pushed, so a caller that ignores the status and pops anyway
// gets an older entry or zelErrorMissingConfiguration.
zelError_t __zelPushCallConfiguration(dim3 gridDim, dim3 blockDim, size_t sharedMem,
                                      zelStream_t stream) {
    auto& rt = runtime();
    std::lock_guard<std::mutex> lock(rt.mutex);
    if (rt.faultHit(Operation::PushCallConfiguration)) {
        return zel_runtime::injectedStatus(Operation::PushCallConfiguration);
    }
    rt.calls.push({gridDim, blockDim, sharedMem, stream});
    return zelSuccess;
}

zelError_t __zelPopCallConfiguration(dim3* gridDim, dim3* blockDim, size_t* sharedMem,
                                     zelStream_t* stream) {
    auto& rt = runtime();
    std::lock_guard<std::mutex> lock(rt.mutex);
    if (rt.faultHit(Operation::PopCallConfiguration)) {
        return zel_runtime::injectedStatus(Operation::PopCallConfiguration);
    }
    // Checked before popping, so a call with a null output leaves the configuration on the stack.
    if (!gridDim || !blockDim || !sharedMem || !stream) return zelErrorInvalidValue;
    zel_runtime::CallConfiguration config;
    // Takes the calling thread's newest entry: after pushing A and then B, the first pop gives B
    // and the second A. Entries pushed by other threads are not visible, and the outputs stay
    // unchanged if there is none.
    if (!rt.calls.pop(&config)) return zelErrorMissingConfiguration;
    *gridDim = config.grid;
    *blockDim = config.block;
    *sharedMem = config.sharedMem;
    *stream = config.stream;
    return zelSuccess;
}

}  // extern "C"

namespace zel_emulation {

size_t registeredFunctionCount() {
    auto& rt = runtime();
    std::lock_guard<std::mutex> lock(rt.mutex);
    return rt.kernels.functionCount();
}

size_t registeredCodeObjectCount() {
    auto& rt = runtime();
    std::lock_guard<std::mutex> lock(rt.mutex);
    return rt.kernels.codeObjectCount();
}

// Asks whether a kernel is registered under this handle, the host function address given to
// __zelRegisterFunction.
bool isRegistered(const void* handle) {
    auto& rt = runtime();
    std::lock_guard<std::mutex> lock(rt.mutex);
    return rt.kernels.find(handle) != nullptr;
}

}  // namespace zel_emulation
