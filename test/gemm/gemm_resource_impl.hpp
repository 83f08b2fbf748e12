// Member definitions of GemmResource.
#pragma once

#include "gemm/gemm_resource.hpp"

namespace velmosa {

// Starts every pair at zero length with zero counts, so the first resizeStorage with a positive
// count allocates.
template <typename InputT, typename OutputT>
GemmResource<InputT, OutputT>::GemmResource()
    : mDeviceA(allocDevice<InputT>(0)),
      mDeviceB(allocDevice<InputT>(0)),
      mDeviceC(allocDevice<OutputT>(0)),
      mDeviceD(allocDevice<OutputT>(0)),
      mHostA(allocHost<InputT>(0)),
      mHostB(allocHost<InputT>(0)),
      mHostC(allocHost<OutputT>(0)),
      mHostD(allocHost<OutputT>(0)),
      mCurrentMatrixElements(0, 0, 0, 0),
      mCurrentAllocElements(0, 0, 0, 0) {}

template <typename InputT, typename OutputT>
GemmResource<InputT, OutputT>::~GemmResource() = default;

template <typename InputT, typename OutputT>
void GemmResource<InputT, OutputT>::reset() {
    reallocDeviceHostPair(mDeviceA, mHostA, 0);
    reallocDeviceHostPair(mDeviceB, mHostB, 0);
    reallocDeviceHostPair(mDeviceC, mHostC, 0);
    reallocDeviceHostPair(mDeviceD, mHostD, 0);
    mCurrentMatrixElements = MatrixElements(0, 0, 0, 0);
    // The capacities must drop together with the buffers: growPair compares against them, and a
    // stale count would leave a zero-length buffer in place for the next case.
    mCurrentAllocElements = MatrixElements(0, 0, 0, 0);
}

template <typename InputT, typename OutputT>
void GemmResource<InputT, OutputT>::resizeStorage(const ProblemDims& size) {
    const int64_t m = std::get<0>(size);
    const int64_t n = std::get<1>(size);
    const int64_t k = std::get<2>(size);
    // Counts are for tightly packed matrices: M = 1024, N = 512, K = 256 gives 262144 elements for
    // A, 131072 for B and 524288 each for C and D.
    resizeStorage(MatrixElements(m * k, k * n, m * n, m * n));
}

namespace detail {

template <typename InputT, typename OutputT>
GemmResource<InputT, OutputT>& gemmResource() {
    return *LazySingleton<GemmResource<InputT, OutputT>>::instance();
}

// Reallocates a pair only when it holds fewer elements than needed.
template <typename DataT>
void growPair(ZelResource::DevicePtrT<DataT>& device, ZelResource::HostPtrT<DataT>& host,
              int64_t& capacity, int64_t count) {
    // An equal or smaller request leaves the pair untouched. capacity is a reference, so the new
    // count lands directly in the caller's mCurrentAllocElements.
    if (capacity < count) {
        ZelResource::reallocDeviceHostPair(device, host, count);
        capacity = count;
    }
}

}  // namespace detail

template <typename InputT, typename OutputT>
void GemmResource<InputT, OutputT>::resizeStorage(const MatrixElements& sizes) {
    detail::growPair(mDeviceA, mHostA, std::get<0>(mCurrentAllocElements), std::get<0>(sizes));
    detail::growPair(mDeviceB, mHostB, std::get<1>(mCurrentAllocElements), std::get<1>(sizes));
    detail::growPair(mDeviceC, mHostC, std::get<2>(mCurrentAllocElements), std::get<2>(sizes));
    detail::growPair(mDeviceD, mHostD, std::get<3>(mCurrentAllocElements), std::get<3>(sizes));
    // Records the size in use, which may be below the allocation: after A needs 100 and then 60
    // elements, this holds 60 while mCurrentAllocElements stays at 100.
    mCurrentMatrixElements = sizes;
}

// Returns the member itself, not a copy, so a caller holding the reference sees the buffer a later
// resize puts there.
template <typename InputT, typename OutputT>
auto GemmResource<InputT, OutputT>::deviceA() -> DevicePtrT<InputT>& {
    return mDeviceA;
}

template <typename InputT, typename OutputT>
auto GemmResource<InputT, OutputT>::deviceB() -> DevicePtrT<InputT>& {
    return mDeviceB;
}

template <typename InputT, typename OutputT>
auto GemmResource<InputT, OutputT>::deviceC() -> DevicePtrT<OutputT>& {
    return mDeviceC;
}

template <typename InputT, typename OutputT>
auto GemmResource<InputT, OutputT>::deviceD() -> DevicePtrT<OutputT>& {
    return mDeviceD;
}

}  // namespace velmosa
