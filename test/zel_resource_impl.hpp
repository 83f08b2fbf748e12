/*
 * Smart pointers own the device and host buffers, and resizing replaces a buffer instead of
 * growing it. A failing device call ends the program, while a failing host allocation throws.
 */
#pragma once

#include <zel/zel_runtime.h>

#include "zel_check.hpp"
#include "zel_resource.hpp"

namespace velmosa {

namespace detail {

template <typename DataT>
void freeDevice(DataT* pointer) {
    CHECK_ZEL_ERROR(zelFree(pointer));
}

}  // namespace detail

template <typename DataT>
ZelResource::DevicePtrT<DataT> ZelResource::allocDevice(int64_t numElements) {
    DataT* pointer = nullptr;
    // The count is in elements: 1000 four-byte values request 4000 bytes. A negative count would
    // wrap to a huge size.
    const size_t bytes = static_cast<size_t>(numElements) * sizeof(DataT);
    CHECK_ZEL_ERROR(zelMalloc(reinterpret_cast<void**>(&pointer), bytes));
    return DevicePtrT<DataT>(pointer, &detail::freeDevice<DataT>);
}

template <typename DataT>
ZelResource::HostPtrT<DataT> ZelResource::allocHost(int64_t numElements) {
    // Elements of arithmetic type start indeterminate; write them before reading.
    return HostPtrT<DataT>(new DataT[numElements]);
}

template <typename DataT>
void ZelResource::reallocDevice(DevicePtrT<DataT>& devicePtr, int64_t numElements) {
    // Freeing first means the old and new buffers never occupy device memory together.
    devicePtr.reset();
    devicePtr = allocDevice<DataT>(numElements);
}

template <typename DataT>
void ZelResource::reallocHost(HostPtrT<DataT>& hostPtr, int64_t numElements) {
    hostPtr.reset();
    hostPtr = allocHost<DataT>(numElements);
}

template <typename DataT>
void ZelResource::reallocDeviceHostPair(DevicePtrT<DataT>& devicePtr, HostPtrT<DataT>& hostPtr,
                                        int64_t numElements) {
    reallocDevice(devicePtr, numElements);
    // If this throws, devicePtr already has the new size and hostPtr is empty.
    reallocHost(hostPtr, numElements);
}

}  // namespace velmosa
