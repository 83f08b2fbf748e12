// Fill, compare and reduce kernels: declarations of the instances a program
// launches. Each instance is a launch stub whose handle is registered at
// start-up with the CPU implementation of its kernel.
#pragma once

#include <cstdint>

#include <zel/zel_runtime.h>

#include "zel_device/fill_entries.h"

// Defines stubs that record their own address with a name, a CPU entry and a descriptor, then
// launch through that address with their arguments in declaration order. The two fillKernel
// overloads share a device name and descriptor but lead to different entries. The unit's code
// object and two address constants close the header, so every including unit has its own copies.
template <typename DataT, typename Layout>
ZEL_STUB_ATTRIBUTES void fillKernel(DataT* mat, uint32_t m, uint32_t n) {
    using Self = void (*)(DataT*, uint32_t, uint32_t);
    // The typed pointer selects the overload: fillKernel<DataT, Layout> alone names both the
    // three- and the four-parameter template, and its address would be ambiguous.
    constexpr Self self = &fillKernel<DataT, Layout>;
    ZEL_KERNEL_RECORD(self, zel_device::kFillKernelName, &zel_device::fillEntry,
                      (zel_device::kFillDescriptor<DataT, Layout>));
    zel_glue::launchStub(reinterpret_cast<const void*>(self), mat, m, n);
}

template <typename DataT, typename Layout>
ZEL_STUB_ATTRIBUTES void fillKernel(DataT* mat, uint32_t m, uint32_t k, uint32_t b) {
    using Self = void (*)(DataT*, uint32_t, uint32_t, uint32_t);
    // The fourth parameter in Self picks the batched overload, whose handle therefore differs from
    // the plain one's.
    constexpr Self self = &fillKernel<DataT, Layout>;
    ZEL_KERNEL_RECORD(self, zel_device::kFillKernelName, &zel_device::fillBatchEntry,
                      (zel_device::kFillDescriptor<DataT, Layout>));
    zel_glue::launchStub(reinterpret_cast<const void*>(self), mat, m, k, b);
}

template <typename DataT, typename Layout>
ZEL_STUB_ATTRIBUTES void fillValKernel(DataT* mat, uint32_t m, uint32_t n, DataT value) {
    // With a single overload the address is unambiguous, so no typed pointer is needed.
    ZEL_KERNEL_RECORD((&fillValKernel<DataT, Layout>), zel_device::kFillValKernelName,
                      &zel_device::fillValEntry, (zel_device::kFillDescriptor<DataT, Layout>));
    zel_glue::launchStub(reinterpret_cast<const void*>(&fillValKernel<DataT, Layout>), mat, m, n,
                         value);
}

template <typename TA, typename TB, typename LayoutA, typename LayoutB>
ZEL_STUB_ATTRIBUTES void compareEqualKernel(const TA* matrixA, const TB* matrixB,
                                            double* relativeError, uint32_t m, uint32_t n,
                                            uint32_t lda, uint32_t ldb) {
    // Each matrix has its own kind and layout in the descriptor; float against float, both
    // row-major, gives {Float32, Float32, true, true}.
    ZEL_KERNEL_RECORD((&compareEqualKernel<TA, TB, LayoutA, LayoutB>),
                      zel_device::kCompareEqualKernelName, &zel_device::compareEqualEntry,
                      (zel_device::kCompareDescriptor<TA, TB, LayoutA, LayoutB>));
    zel_glue::launchStub(reinterpret_cast<const void*>(&compareEqualKernel<TA, TB, LayoutA, LayoutB>),
                         matrixA, matrixB, relativeError, m, n, lda, ldb);
}

// Not a template, so it needs inline to be defined in several units. It has no compile-time
// parameters and passes kNoDescriptor to fill the descriptor slot.
ZEL_STUB_ATTRIBUTES inline void maxReduceKernel(double* relativeError, uint32_t elements,
                                                uint32_t offset, uint32_t maxIdx) {
    ZEL_KERNEL_RECORD(&maxReduceKernel, zel_device::kMaxReduceKernelName,
                      &zel_device::maxReduceEntry, zel_device::kNoDescriptor);
    zel_glue::launchStub(reinterpret_cast<const void*>(&maxReduceKernel), relativeError, elements,
                         offset, maxIdx);
}

namespace {
// This unit's device code: registered before main, unregistered at exit.
// The reduce kernel and the compare instances are registered with it and
// never launched.
const zel_glue::CodeObject sZelFillCodeObject;
// Taking the address makes the compiler emit the function, and its record with it, although
// nothing calls it.
[[maybe_unused]] const auto sZelMaxReduceHandle = &maxReduceKernel;
// Naming the instance instantiates the template; without this or another use, the compare kernel
// would have no instance in the unit.
[[maybe_unused]] const auto sZelCompareHandle =
    &compareEqualKernel<float, float, velmosa::row_major, velmosa::row_major>;
}  // namespace
