// Base of every buffer set: how device and host memory are owned and
// resized.
#pragma once

#include <cstdint>
#include <memory>

namespace velmosa {

class ZelResource {
public:
    template <typename DataT>
    using DevicePtrT = std::unique_ptr<DataT, void (*)(DataT*)>;

    template <typename DataT>
    using HostPtrT = std::unique_ptr<DataT[]>;

    virtual ~ZelResource() = default;

    // Releases every buffer to zero length.
    virtual void reset() = 0;

    template <typename DataT>
    static DevicePtrT<DataT> allocDevice(int64_t numElements);

    template <typename DataT>
    static HostPtrT<DataT> allocHost(int64_t numElements);

    // Each realloc releases the old buffer first, then allocates the new
    // count without copying.
    template <typename DataT>
    static void reallocDevice(DevicePtrT<DataT>& devicePtr, int64_t numElements);

    template <typename DataT>
    static void reallocHost(HostPtrT<DataT>& hostPtr, int64_t numElements);

    template <typename DataT>
    static void reallocDeviceHostPair(DevicePtrT<DataT>& devicePtr, HostPtrT<DataT>& hostPtr,
                                      int64_t numElements);

protected:
    ZelResource() = default;

private:
    ZelResource(const ZelResource&);
    ZelResource(ZelResource&&);
    ZelResource& operator=(const ZelResource&);
};

}  // namespace velmosa

#include "zel_resource_impl.hpp"
