// Device and host buffers of the four matrices of a GEMM case, one set per
// (input type, output type) pair, grown on demand and never shrunk.
#pragma once

#include <cstdint>
#include <memory>
#include <tuple>

#include <zel/zel_types.h>
#include <velmosa/velmosa.hpp>

#include "gemm/gemm_element_types.hpp"
#include "singleton.hpp"
#include "zel_resource.hpp"

namespace velmosa {

template <typename InputT, typename OutputT>
class GemmResource : public ZelResource, public LazySingleton<GemmResource<InputT, OutputT>> {
public:
    using ProblemDims = std::tuple<int64_t, int64_t, int64_t>;              // M, N, K
    using MatrixElements = std::tuple<int64_t, int64_t, int64_t, int64_t>;  // A, B, C, D

    virtual ~GemmResource();

    // Releases every buffer to zero length.
    void reset() override;

    // Grows each buffer to at least the counts the problem needs.
    void resizeStorage(const ProblemDims& size);
    void resizeStorage(const MatrixElements& sizes);

    // A growth replaces the buffers: take raw pointers after resizing.
    DevicePtrT<InputT>& deviceA();
    DevicePtrT<InputT>& deviceB();
    DevicePtrT<OutputT>& deviceC();
    DevicePtrT<OutputT>& deviceD();

protected:
    DevicePtrT<InputT> mDeviceA;
    DevicePtrT<InputT> mDeviceB;
    DevicePtrT<OutputT> mDeviceC;
    DevicePtrT<OutputT> mDeviceD;
    HostPtrT<InputT> mHostA;
    HostPtrT<InputT> mHostB;
    HostPtrT<OutputT> mHostC;
    HostPtrT<OutputT> mHostD;
    MatrixElements mCurrentMatrixElements;
    MatrixElements mCurrentAllocElements;

private:
    // Only the process-wide instance exists.
    GemmResource();
    GemmResource(const GemmResource&);
    GemmResource& operator=(const GemmResource&);
    friend std::unique_ptr<GemmResource> std::make_unique<GemmResource>();
};

namespace detail {

// The process-wide set of a pair, created on first use. Out of line, so that
// callers do not each carry the singleton's creation code.
template <typename InputT, typename OutputT>
GemmResource<InputT, OutputT>& gemmResource();

}  // namespace detail

// One buffer set per element-type triple's (input, output) pair,
// instantiated once in gemm_resource.cpp.
#define VELMOSA_GEMM_DECLARE_RESOURCE(NAME, TI, TO, TC) \
    extern template class GemmResource<TI, TO>;         \
    extern template GemmResource<TI, TO>& detail::gemmResource<TI, TO>();

VELMOSA_GEMM_TYPE_TRIPLES(VELMOSA_GEMM_DECLARE_RESOURCE)
#undef VELMOSA_GEMM_DECLARE_RESOURCE

}  // namespace velmosa
