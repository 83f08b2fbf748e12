// CPU implementations of the compare and reduce kernels. The programs
// register them but never launch them, so they run on one thread.
#include <algorithm>
#include <cmath>

#include "device_range.hpp"
#include "element_io.hpp"
#include "kernel_args.hpp"
#include "zel_device/fill_entries.h"

namespace zel_device {

namespace {

using detail::argument;

uint64_t offsetOf(uint32_t row, uint32_t col, uint32_t ld, bool rowMajor) {
    return rowMajor ? uint64_t(row) * ld + col : uint64_t(col) * ld + row;
}

// |a - b| relative to the larger magnitude; 0 for equal values, infinity
// when exactly one of them is NaN.
double relativeError(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) ? 0.0 : INFINITY;
    if (a == b) return 0.0;
    return std::fabs(a - b) / std::max(std::fabs(a), std::fabs(b));
}

}  // namespace

// matrixA, matrixB, relativeError, m, n, lda, ldb: relativeError[0] = the
// largest relative error over the m x n elements.
zelError_t compareEqualEntry(const zelKernelContext* context) {
    if (context == nullptr || context->args == nullptr || context->descriptor == nullptr) {
        return zelErrorInvalidValue;
    }
    const auto& descriptor = *static_cast<const CompareDescriptor*>(context->descriptor);
    const void* const a = argument<const void*>(*context, 0);
    const void* const b = argument<const void*>(*context, 1);
    double* const result = argument<double*>(*context, 2);
    const uint32_t m = argument<uint32_t>(*context, 3);
    const uint32_t n = argument<uint32_t>(*context, 4);
    const uint32_t lda = argument<uint32_t>(*context, 5);
    const uint32_t ldb = argument<uint32_t>(*context, 6);
    if (!detail::inDeviceMemory(result, sizeof(double))) return zelErrorLaunchFailure;
    double worst = 0.0;
    for (uint32_t row = 0; row < m; ++row) {
        for (uint32_t col = 0; col < n; ++col) {
            const double va = detail::loadAsDouble(descriptor.kindA, a,
                                                   offsetOf(row, col, lda, descriptor.rowMajorA));
            const double vb = detail::loadAsDouble(descriptor.kindB, b,
                                                   offsetOf(row, col, ldb, descriptor.rowMajorB));
            worst = std::max(worst, relativeError(va, vb));
        }
    }
    *result = worst;
    return zelSuccess;
}

// relativeError, elements, offset, maxIdx: relativeError[maxIdx] = the
// largest of relativeError[offset, offset + elements).
zelError_t maxReduceEntry(const zelKernelContext* context) {
    if (context == nullptr || context->args == nullptr) return zelErrorInvalidValue;
    double* const values = argument<double*>(*context, 0);
    const uint32_t elements = argument<uint32_t>(*context, 1);
    const uint32_t offset = argument<uint32_t>(*context, 2);
    const uint32_t maxIdx = argument<uint32_t>(*context, 3);
    if (elements == 0) return zelSuccess;
    const uint64_t extent = std::max<uint64_t>(uint64_t(offset) + elements, uint64_t(maxIdx) + 1);
    if (!detail::inDeviceMemory(values, extent * sizeof(double))) return zelErrorLaunchFailure;
    values[maxIdx] = *std::max_element(values + offset, values + offset + elements);
    return zelSuccess;
}

}  // namespace zel_device
