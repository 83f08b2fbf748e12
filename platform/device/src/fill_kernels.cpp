// CPU implementations of the fill kernels.
#include <algorithm>

#include "device_range.hpp"
#include "element_io.hpp"
#include "kernel_args.hpp"
#include "zel_device/fill_entries.h"

namespace zel_device {

namespace {

using detail::argument;

// Writes fillPattern over indices [begin, end) of one m x n matrix stored
// in the given layout. `values[p + 2]` is the element holding pattern p.
template <typename T>
void writePattern(T* matrix, uint64_t begin, uint64_t end, uint32_t m, uint32_t n,
                  uint32_t batch, bool rowMajor, const T (&values)[5]) {
    // (row, col) of index begin, then stepped along memory order.
    uint32_t row = uint32_t(rowMajor ? begin / n : begin % m);
    // A range may start anywhere in the matrix, so its first index is divided once and the loop
    // only steps. Index 7 is row 1, col 2 in row-major order with n = 5, and row 2, col 1 in
    // column-major order with m = 5. Neither m nor n is 0 here, since forEachCovered calls nothing
    // when there are no elements.
    uint32_t col = uint32_t(rowMajor ? begin % n : begin / m);
    for (uint64_t t = begin; t < end; ++t) {
        // The + 2 maps patterns -2..2 to slots 0..4.
        matrix[t] = values[fillPattern(row, col, batch) + 2];
        if (rowMajor) {
            if (++col == n) {
                col = 0;
                ++row;
            }
        } else if (++row == m) {
            row = 0;
            ++col;
        }
    }
}

// Fills `layers` matrices of m x n elements, one per grid layer z.
zelError_t fillLayers(const zelKernelContext& context, uint32_t m, uint32_t n, uint64_t layers) {
    // fillEntry and fillBatchEntry check args but leave the descriptor to this test.
    if (context.args == nullptr || context.descriptor == nullptr) return zelErrorInvalidValue;
    const auto& descriptor = *static_cast<const FillDescriptor*>(context.descriptor);
    return detail::visitKind(descriptor.kind, [&](auto tag) {
        using T = typename decltype(tag)::type;
        T* const mat = argument<T*>(context, 0);
        const uint64_t elements = uint64_t(m) * n;
        // Three layers of 100 elements with 40 covered in each give 2 * 100 + 40 = 240, so the
        // check below also spans the gaps between covered parts.
        const uint64_t extent = detail::coveredExtent(context, elements, layers);
        // An empty launch succeeds before the pointer is looked at.
        if (extent == 0) return zelSuccess;
        if (!detail::inDeviceMemory(mat, extent * sizeof(T))) return zelErrorLaunchFailure;
        // Converted once per launch, so the inner loop only copies elements. The tasks share this
        // array by reference, which holds because parallelFor blocks until they are done.
        const T values[5] = {detail::toElement<T>(-2), detail::toElement<T>(-1),
                             detail::toElement<T>(0), detail::toElement<T>(1),
                             detail::toElement<T>(2)};
        detail::forEachCovered(context, elements, layers,
                               [&](uint64_t layer, uint64_t begin, uint64_t end) {
                                   // begin and end count from the start of a layer, and matrices
                                   // are packed without gaps. The layer number also goes into the
                                   // pattern as its batch.
                                   writePattern(mat + layer * elements, begin, end, m, n,
                                                uint32_t(layer), descriptor.rowMajor, values);
                               });
        return zelSuccess;
    });
}

}  // namespace

zelError_t fillEntry(const zelKernelContext* context) {
    if (context == nullptr || context->args == nullptr) return zelErrorInvalidValue;
    return fillLayers(*context, argument<uint32_t>(*context, 1), argument<uint32_t>(*context, 2), 1);
}

zelError_t fillBatchEntry(const zelKernelContext* context) {
    if (context == nullptr || context->args == nullptr) return zelErrorInvalidValue;
    // Grid layer z fills matrix z of the batch; layers past the batch do nothing.
    const uint32_t batches = argument<uint32_t>(*context, 3);
    // Zero batches give zero layers, which fillLayers accepts as an empty launch.
    const uint64_t layers = std::min<uint64_t>(context->gridDim.z, batches);
    return fillLayers(*context, argument<uint32_t>(*context, 1), argument<uint32_t>(*context, 2),
                      layers);
}

zelError_t fillValEntry(const zelKernelContext* context) {
    if (context == nullptr || context->args == nullptr || context->descriptor == nullptr) {
        return zelErrorInvalidValue;
    }
    const auto& descriptor = *static_cast<const FillDescriptor*>(context->descriptor);
    // Argument 3 has the element type itself, so it can only be read once the kind is resolved to
    // T.
    return detail::visitKind(descriptor.kind, [&](auto tag) {
        using T = typename decltype(tag)::type;
        T* const mat = argument<T*>(*context, 0);
        // Widened before multiplying: 70000 x 70000 does not fit in 32 bits.
        const uint64_t elements =
            uint64_t(argument<uint32_t>(*context, 1)) * argument<uint32_t>(*context, 2);
        const T value = argument<T>(*context, 3);
        const uint64_t extent = detail::coveredExtent(*context, elements, 1);
        if (extent == 0) return zelSuccess;
        if (!detail::inDeviceMemory(mat, extent * sizeof(T))) return zelErrorLaunchFailure;
        detail::forEachCovered(*context, elements, 1, [&](uint64_t, uint64_t begin, uint64_t end) {
            std::fill(mat + begin, mat + end, value);
        });
        return zelSuccess;
    });
}

}  // namespace zel_device
