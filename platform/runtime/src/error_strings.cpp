// Texts of the runtime's status codes.
#include <c_interface/enum_argument.hpp>

#include "zel/zel_runtime.h"

// Maps a runtime status code to a fixed English text through a switch. Each text is a string
// literal, so the pointer stays valid for the whole run and the caller must neither free nor
// modify it.
extern "C" const char* zelGetErrorString(zelError_t error) {
    switch (c_interface::enumValue(error)) {
        case zelSuccess: return "no error";
        case zelErrorInvalidValue: return "invalid argument";
        case zelErrorOutOfMemory: return "out of memory";
        case zelErrorNotInitialized: return "initialization error";
        case zelErrorInvalidDevice: return "invalid device ordinal";
        case zelErrorInvalidDevicePointer: return "invalid device pointer";
        case zelErrorInvalidConfiguration: return "invalid configuration argument";
        case zelErrorInvalidResourceHandle: return "invalid resource handle";
        case zelErrorNotReady: return "device not ready";
        case zelErrorInvalidDeviceFunction: return "invalid device function";
        case zelErrorLaunchOutOfResources: return "too many resources requested for launch";
        case zelErrorIllegalAddress: return "an illegal memory access was encountered";
        case zelErrorLaunchFailure: return "unspecified launch failure";
        case zelErrorMissingConfiguration: return "missing configuration";
        case zelErrorUnknown: return "unknown error";
    }
    // The switch has no default label, so a value outside the listed cases lands here and the
    // result is never null.
    return "unrecognized error code";
}
