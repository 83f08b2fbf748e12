// Device and host buffers of the DLRM cases of one element type. Every
// buffer only grows; a reset releases them all to zero length.
#pragma once

#include <cstdint>
#include <memory>
#include <tuple>

#include "singleton.hpp"
#include "zel_resource.hpp"

namespace velmosa {

template <typename DataT>
class DlrmResource : public ZelResource, public LazySingleton<DlrmResource<DataT>> {
public:
    // (M, K, B) of a case.
    using ProblemSize = std::tuple<int64_t, int64_t, int64_t>;
    // Elements of input, output and forward accumulator; a type of its own,
    // apart from the problem size.
    struct ElementCountFwd : std::tuple<int64_t, int64_t, int64_t> {
        using std::tuple<int64_t, int64_t, int64_t>::tuple;
    };
    // Elements of input, upstream gradient, backward accumulator, gradient
    // and bottom-MLP gradient.
    struct ElementCountBwd : std::tuple<int64_t, int64_t, int64_t, int64_t, int64_t> {
        using std::tuple<int64_t, int64_t, int64_t, int64_t, int64_t>::tuple;
    };

    ~DlrmResource() override = default;

    void reset() override;

    void resizeFwdStorage(const ProblemSize& size);
    void resizeFwdStorage(const ElementCountFwd& counts);
    void resizeBwdStorage(const ProblemSize& size);
    void resizeBwdStorage(const ElementCountBwd& counts);

    DevicePtrT<DataT>& deviceInput() { return mDeviceInput; }
    DevicePtrT<DataT>& deviceOutput() { return mDeviceOutput; }
    DevicePtrT<float>& deviceAccFwd() { return mDeviceAccFwd; }
    DevicePtrT<DataT>& deviceUpstreamGrad() { return mDeviceUpstreamGrad; }
    DevicePtrT<DataT>& deviceGrad() { return mDeviceGrad; }
    DevicePtrT<DataT>& deviceBottomMlpGrad() { return mDeviceBottomMlpGrad; }
    DevicePtrT<DataT>& deviceAccBwd() { return mDeviceAccBwd; }

    HostPtrT<DataT>& hostInput() { return mHostInput; }
    HostPtrT<DataT>& hostOutput() { return mHostOutput; }
    HostPtrT<DataT>& hostOutputRef() { return mHostOutputRef; }
    HostPtrT<float>& hostAccFwd() { return mHostAccFwd; }
    HostPtrT<DataT>& hostUpstreamGrad() { return mHostUpstreamGrad; }
    HostPtrT<DataT>& hostGrad() { return mHostGrad; }
    HostPtrT<DataT>& hostGradRef() { return mHostGradRef; }
    HostPtrT<DataT>& hostBottomMlpGrad() { return mHostBottomMlpGrad; }
    HostPtrT<DataT>& hostBottomMlpGradRef() { return mHostBottomMlpGradRef; }
    HostPtrT<DataT>& hostAccBwd() { return mHostAccBwd; }

    ElementCountFwd currentElementCountFwd() const { return mCurrentElementCountFwd; }
    ElementCountBwd currentElementCountBwd() const { return mCurrentElementCountBwd; }
    ElementCountFwd maxFwdCapacity() const { return mMaxFwdCapacity; }
    ElementCountBwd maxBwdCapacity() const { return mMaxBwdCapacity; }

protected:
    // Created only as the element type's singleton.
    DlrmResource();
    friend std::unique_ptr<DlrmResource> std::make_unique<DlrmResource>();

    DlrmResource(const DlrmResource&);
    DlrmResource& operator=(const DlrmResource&);

    // Elements of one sample's packed interaction: the strictly lower
    // triangle of the M x M dot products, then the K bottom features.
    static int64_t calcTrilSize(const ProblemSize& size);

    // Reallocates the pair to `needed` elements unless `capacity` already
    // holds that many; contents are not kept.
    template <typename T>
    static void conditionalReallocDeviceHostPair(DevicePtrT<T>& device, HostPtrT<T>& host, int64_t& capacity,
                                                 int64_t needed);

    DevicePtrT<DataT> mDeviceInput;
    DevicePtrT<DataT> mDeviceOutput;
    DevicePtrT<float> mDeviceAccFwd;
    HostPtrT<DataT> mHostInput;
    HostPtrT<DataT> mHostOutput;
    HostPtrT<DataT> mHostOutputRef;
    HostPtrT<float> mHostAccFwd;

    DevicePtrT<DataT> mDeviceUpstreamGrad;
    DevicePtrT<DataT> mDeviceGrad;
    DevicePtrT<DataT> mDeviceBottomMlpGrad;
    DevicePtrT<DataT> mDeviceAccBwd;
    HostPtrT<DataT> mHostUpstreamGrad;
    HostPtrT<DataT> mHostGrad;
    HostPtrT<DataT> mHostGradRef;
    HostPtrT<DataT> mHostBottomMlpGrad;
    HostPtrT<DataT> mHostBottomMlpGradRef;
    HostPtrT<DataT> mHostAccBwd;

    ElementCountFwd mCurrentElementCountFwd;
    ElementCountBwd mCurrentElementCountBwd;
    ElementCountFwd mMaxFwdCapacity;
    ElementCountBwd mMaxBwdCapacity;
};

}  // namespace velmosa

#include "dlrm_resource_impl.hpp"
