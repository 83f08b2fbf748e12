// CPU implementation of the reconstruction of the symmetric accumulator from
// the packed upstream gradient (direct and LDS-staged instances alike).
// Thread t = blockIdx.x * blockDim.x + threadIdx.x writes acc element t of
// its sample (row t / m, column t % m); layout in dlrm_layout.hpp.
#include <algorithm>

#include <zel/emulation.h>

#include "../kernel_args.hpp"
#include "dlrm_launch.hpp"
#include "dlrm_layout.hpp"

namespace zel_device {

namespace {

using detail::argument;

template <typename T>
zelError_t reconstruct(const zelKernelContext& context) {
    const T* const upstream = argument<const T*>(context, 0);
    T* const acc = argument<T*>(context, 1);
    const uint64_t m = argument<uint32_t>(context, 2);
    const uint64_t b = argument<uint32_t>(context, 4);
    const uint64_t upstreamOffset = argument<uint32_t>(context, 5);
    const uint64_t accOffset = argument<uint32_t>(context, 6);

    const uint64_t elements = m * m;
    const uint64_t covered =
        std::min<uint64_t>(elements, uint64_t(context.gridDim.x) * context.blockDim.x);
    const uint64_t samples = std::min<uint64_t>(b, context.gridDim.z);
    if (covered == 0 || samples == 0) return zelSuccess;
    if (!dlrm::inDevice(upstream,
                        dlrm::batchExtent(samples, upstreamOffset, dlrm::triangleSize(m))) ||
        !dlrm::inDevice(acc, dlrm::batchExtent(samples, accOffset, covered))) {
        return zelErrorLaunchFailure;
    }
    // Whole rows are spread over the cores; the last covered row may be partial.
    const uint64_t rows = (covered + m - 1) / m;
    zel_emulation::parallelFor(samples * rows, [&](uint64_t first, uint64_t last) {
        for (uint64_t r = first; r < last; ++r) {
            const uint64_t z = r / rows, i = r % rows;
            const T* u = upstream + z * upstreamOffset;
            T* row = acc + z * accOffset + i * m;
            const uint64_t end = std::min(m, covered - i * m);
            const T* lower = u + dlrm::trilIndex(i, 0);  // (i, j) for j < i
            for (uint64_t j = 0; j < std::min(i, end); ++j) row[j] = lower[j];
            if (i < end) row[i] = T(0);
            for (uint64_t j = i + 1; j < end; ++j) row[j] = u[dlrm::trilIndex(j, i)];
        }
    });
    return zelSuccess;
}

}  // namespace

zelError_t trilReconstructEntry(const zelKernelContext* context) {
    const DlrmDescriptor* descriptor = dlrm::descriptorOf(context);
    if (descriptor == nullptr) return zelErrorInvalidValue;
    return dlrm::visitElement(descriptor->kind, [&](auto tag) {
        return reconstruct<typename decltype(tag)::type>(*context);
    });
}

}  // namespace zel_device
