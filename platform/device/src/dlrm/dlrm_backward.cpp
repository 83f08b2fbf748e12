// CPU implementation of the backward dot interaction (direct and LDS-staged
// instances alike): per sample grad = S * input through the CPU BLAS, where
// S is the reconstructed accumulator, and the bottom features' pass-through
// gradient. Layout in dlrm_layout.hpp.
#include <algorithm>

#include "../kernel_args.hpp"
#include "dlrm_blas.hpp"
#include "dlrm_launch.hpp"
#include "dlrm_layout.hpp"

namespace zel_device {

namespace {

using detail::argument;

template <typename T>
zelError_t backward(const zelKernelContext& context, uint64_t blockRows) {
    const auto& descriptor = *static_cast<const DlrmDescriptor*>(context.descriptor);
    const T* const input = argument<const T*>(context, 0);
    const T* const upstream = argument<const T*>(context, 1);
    T* const grad = argument<T*>(context, 2);
    T* const bottomGrad = argument<T*>(context, 3);
    const T* const acc = argument<const T*>(context, 4);
    const uint64_t m = argument<uint32_t>(context, 5);
    const uint64_t k = argument<uint32_t>(context, 6);
    const uint64_t b = argument<uint32_t>(context, 7);
    const uint64_t inputOffset = argument<uint32_t>(context, 8);
    const uint64_t upstreamOffset = argument<uint32_t>(context, 9);
    const uint64_t accOffset = argument<uint32_t>(context, 10);

    const dlrm::Coverage cover =
        dlrm::tiledCoverage(context.gridDim, blockRows, descriptor.tileSize, m, k, b);
    if (cover.empty()) return zelSuccess;
    const uint64_t rows = cover.rows, cols = cover.cols;
    const uint64_t trilSize = dlrm::triangleSize(m) + k;
    if (!dlrm::inDevice(input, dlrm::batchExtent(cover.samples, inputOffset, m * k)) ||
        !dlrm::inDevice(upstream, dlrm::batchExtent(cover.samples, upstreamOffset, trilSize)) ||
        !dlrm::inDevice(acc, dlrm::batchExtent(cover.samples, accOffset, rows * m)) ||
        !dlrm::inDevice(grad,
                        dlrm::batchExtent(cover.samples, inputOffset, (rows - 1) * k + cols)) ||
        !dlrm::inDevice(bottomGrad, dlrm::batchExtent(cover.samples, k, cols))) {
        return zelErrorLaunchFailure;
    }

    // X and the covered rows of S, as float: converted once per launch, as
    // many samples together as the kept staging holds.
    const uint64_t group =
        dlrm::samplesPerConversion<T>(cover.samples, std::max(m * k, rows * m));
    for (uint64_t z0 = 0; z0 < cover.samples; z0 += group) {
        const uint64_t count = std::min(group, cover.samples - z0);
        const dlrm::FloatSamples x =
            dlrm::asFloatSamples(input + z0 * inputOffset, count, inputOffset, m, k, dlrm::Staging::Input);
        const dlrm::FloatSamples s = dlrm::asFloatSamples(acc + z0 * accOffset, count, accOffset, rows, m,
                                                          dlrm::Staging::Accumulator);
        // grad = S * X over the covered rows and columns, a row block a task.
        dlrm::forEachRowBlock(count, rows, [&](uint64_t zg, uint64_t r0, uint64_t r1) {
            const uint64_t z = z0 + zg;
            dlrm::product(r1 - r0, cols, m, s.sample(zg) + r0 * m, m, x.sample(zg), k, false,
                          dlrm::kEngineType<T>, grad + z * inputOffset + r0 * k, k);
            // The blocks of the first row pass the bottom features' gradient through.
            if (r0 == 0) {
                const T* passThrough = upstream + z * upstreamOffset + dlrm::triangleSize(m);
                std::copy(passThrough, passThrough + cols, bottomGrad + z * k);
            }
        });
    }
    return zelSuccess;
}

}  // namespace

zelError_t dlrmDotBwdEntry(const zelKernelContext* context) {
    uint64_t blockRows = 0;
    const zelError_t admitted = dlrm::admitTiledLaunch(context, blockRows);
    if (admitted != zelSuccess) return admitted;
    return dlrm::visitElement(dlrm::descriptorOf(context)->kind, [&](auto tag) {
        return backward<typename decltype(tag)::type>(*context, blockRows);
    });
}

}  // namespace zel_device
