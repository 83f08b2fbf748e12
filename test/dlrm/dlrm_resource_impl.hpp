/*
 * Sizes the host and device buffers behind the DLRM kernels and keeps them from one case to the
 * next. A problem size (m, k, b) becomes a tuple of element counts, and a device/host pair is
 * reallocated only when its count exceeds its recorded capacity. The current counts are stored
 * apart from those capacities. Both directions use one input pair, so each sizing copies the input
 * capacity into the other direction's record. The test fixture calls reset() when consecutive
 * kernels have different resources.
 */
#pragma once

#include "dlrm_resource.hpp"

namespace velmosa {

template <typename DataT>
DlrmResource<DataT>::DlrmResource()
    : mDeviceInput(allocDevice<DataT>(0)),
      mDeviceOutput(allocDevice<DataT>(0)),
      mDeviceAccFwd(allocDevice<float>(0)),
      mHostInput(allocHost<DataT>(0)),
      mHostOutput(allocHost<DataT>(0)),
      mHostOutputRef(allocHost<DataT>(0)),
      mHostAccFwd(allocHost<float>(0)),
      mDeviceUpstreamGrad(allocDevice<DataT>(0)),
      mDeviceGrad(allocDevice<DataT>(0)),
      mDeviceBottomMlpGrad(allocDevice<DataT>(0)),
      mDeviceAccBwd(allocDevice<DataT>(0)),
      mHostUpstreamGrad(allocHost<DataT>(0)),
      mHostGrad(allocHost<DataT>(0)),
      mHostGradRef(allocHost<DataT>(0)),
      mHostBottomMlpGrad(allocHost<DataT>(0)),
      mHostBottomMlpGradRef(allocHost<DataT>(0)),
      mHostAccBwd(allocHost<DataT>(0)),
      mCurrentElementCountFwd(0, 0, 0),
      mCurrentElementCountBwd(0, 0, 0, 0, 0),
      mMaxFwdCapacity(0, 0, 0),
      mMaxBwdCapacity(0, 0, 0, 0, 0) {}

template <typename DataT>
void DlrmResource<DataT>::reset() {
    reallocDeviceHostPair(mDeviceInput, mHostInput, 0);
    reallocDeviceHostPair(mDeviceOutput, mHostOutput, 0);
    reallocDeviceHostPair(mDeviceAccFwd, mHostAccFwd, 0);
    reallocDeviceHostPair(mDeviceUpstreamGrad, mHostUpstreamGrad, 0);
    reallocDeviceHostPair(mDeviceGrad, mHostGrad, 0);
    reallocDeviceHostPair(mDeviceBottomMlpGrad, mHostBottomMlpGrad, 0);
    reallocDeviceHostPair(mDeviceAccBwd, mHostAccBwd, 0);
    mCurrentElementCountFwd = ElementCountFwd(0, 0, 0);
    mCurrentElementCountBwd = ElementCountBwd(0, 0, 0, 0, 0);
    // Capacities must drop to zero together with the buffers: with a stale capacity the next
    // sizing would return early and leave a zero-length buffer in use.
    mMaxFwdCapacity = ElementCountFwd(0, 0, 0);
    mMaxBwdCapacity = ElementCountBwd(0, 0, 0, 0, 0);
}

// Counts one sample's output: the m(m-1)/2 pairs below the diagonal plus k more elements. For m =
// 32 and k = 128 that is 496 + 128 = 624. One of m and m-1 is even, so the division is exact.
template <typename DataT>
int64_t DlrmResource<DataT>::calcTrilSize(const ProblemSize& size) {
    const int64_t m = std::get<0>(size);
    const int64_t k = std::get<1>(size);
    return m * (m - 1) / 2 + k;
}

// The capacity is an entry of a member tuple passed by reference, so growth is remembered. A
// smaller request keeps the larger buffer, whose length can then exceed the current count.
template <typename DataT>
template <typename T>
void DlrmResource<DataT>::conditionalReallocDeviceHostPair(DevicePtrT<T>& device, HostPtrT<T>& host,
                                                           int64_t& capacity, int64_t needed) {
    if (capacity >= needed) {
        return;
    }
    reallocDeviceHostPair(device, host, needed);
    capacity = needed;
}

template <typename DataT>
void DlrmResource<DataT>::resizeFwdStorage(const ProblemSize& size) {
    const int64_t m = std::get<0>(size);
    const int64_t k = std::get<1>(size);
    const int64_t b = std::get<2>(size);
    // A size of (32, 32, 64) gives 65536 input, 64 * 528 = 33792 output and 65536 accumulator
    // elements.
    resizeFwdStorage(ElementCountFwd(b * m * k, b * calcTrilSize(size), b * m * m));
}

template <typename DataT>
void DlrmResource<DataT>::resizeFwdStorage(const ElementCountFwd& counts) {
    // The input pair serves both directions and has one capacity.
    conditionalReallocDeviceHostPair(mDeviceInput, mHostInput, std::get<0>(mMaxFwdCapacity),
                                     std::get<0>(counts));
    // Without this copy a later backward sizing would compare with an outdated capacity and could
    // replace the input pair with a shorter one.
    std::get<0>(mMaxBwdCapacity) = std::get<0>(mMaxFwdCapacity);
    conditionalReallocDeviceHostPair(mDeviceOutput, mHostOutput, std::get<1>(mMaxFwdCapacity),
                                     std::get<1>(counts));
    conditionalReallocDeviceHostPair(mDeviceAccFwd, mHostAccFwd, std::get<2>(mMaxFwdCapacity),
                                     std::get<2>(counts));
    // The reference buffer has no device twin and no recorded capacity, so each sizing reallocates
    // it to the exact count.
    reallocHost(mHostOutputRef, std::get<1>(counts));
    mCurrentElementCountFwd = counts;
}

template <typename DataT>
void DlrmResource<DataT>::resizeBwdStorage(const ProblemSize& size) {
    const int64_t m = std::get<0>(size);
    const int64_t k = std::get<1>(size);
    const int64_t b = std::get<2>(size);
    resizeBwdStorage(ElementCountBwd(b * m * k, b * calcTrilSize(size), b * m * m, b * m * k, b * k));
}

template <typename DataT>
void DlrmResource<DataT>::resizeBwdStorage(const ElementCountBwd& counts) {
    conditionalReallocDeviceHostPair(mDeviceInput, mHostInput, std::get<0>(mMaxBwdCapacity),
                                     std::get<0>(counts));
    std::get<0>(mMaxFwdCapacity) = std::get<0>(mMaxBwdCapacity);
    conditionalReallocDeviceHostPair(mDeviceUpstreamGrad, mHostUpstreamGrad, std::get<1>(mMaxBwdCapacity),
                                     std::get<1>(counts));
    // The calls do not follow tuple order: entries 3 and 4 size the two gradients, entry 2 the
    // accumulator below.
    conditionalReallocDeviceHostPair(mDeviceGrad, mHostGrad, std::get<3>(mMaxBwdCapacity),
                                     std::get<3>(counts));
    conditionalReallocDeviceHostPair(mDeviceBottomMlpGrad, mHostBottomMlpGrad, std::get<4>(mMaxBwdCapacity),
                                     std::get<4>(counts));
    conditionalReallocDeviceHostPair(mDeviceAccBwd, mHostAccBwd, std::get<2>(mMaxBwdCapacity),
                                     std::get<2>(counts));
    reallocHost(mHostGradRef, std::get<3>(counts));
    reallocHost(mHostBottomMlpGradRef, std::get<4>(counts));
    mCurrentElementCountBwd = counts;
}

}  // namespace velmosa
