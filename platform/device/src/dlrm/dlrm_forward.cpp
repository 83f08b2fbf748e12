// CPU implementation of the forward dot interaction (direct and LDS-staged
// instances alike): the dot products of each sample's feature vectors through
// the CPU BLAS, then the packed output. Layout in dlrm_layout.hpp.
#include <algorithm>

#include "../kernel_args.hpp"
#include "dlrm_blas.hpp"
#include "dlrm_launch.hpp"
#include "dlrm_layout.hpp"

namespace zel_device {

namespace {

using detail::argument;

// Columns of the accumulator mirrored together, so the rows read stay in cache.
constexpr uint64_t kMirrorTile = 64;

// Rows [r0, r1) of the n x n accumulator: copies the lower triangle onto
// their upper part.
void mirrorRows(float* acc, uint64_t n, uint64_t r0, uint64_t r1) {
    for (uint64_t j0 = r0; j0 < n; j0 += kMirrorTile) {
        const uint64_t j1 = std::min(n, j0 + kMirrorTile);
        for (uint64_t i = r0; i < r1; ++i) {
            for (uint64_t j = std::max(j0, i + 1); j < j1; ++j) acc[i * n + j] = acc[j * n + i];
        }
    }
}

template <typename T>
zelError_t forward(const zelKernelContext& context, uint64_t blockRows) {
    const auto& descriptor = *static_cast<const DlrmDescriptor*>(context.descriptor);
    const T* const input = argument<const T*>(context, 0);
    T* const output = argument<T*>(context, 1);
    float* const acc = argument<float*>(context, 2);
    const uint64_t m = argument<uint32_t>(context, 3);
    const uint64_t k = argument<uint32_t>(context, 4);
    const uint64_t b = argument<uint32_t>(context, 5);
    const uint64_t inputOffset = argument<uint32_t>(context, 6);
    const uint64_t outputOffset = argument<uint32_t>(context, 7);
    const uint64_t accOffset = argument<uint32_t>(context, 8);

    const dlrm::Coverage cover =
        dlrm::tiledCoverage(context.gridDim, blockRows, descriptor.tileSize, m, m, b);
    if (cover.empty() || k == 0) return zelSuccess;
    const uint64_t trilSize = dlrm::triangleSize(m) + k;
    if (!dlrm::inDevice(input, dlrm::batchExtent(cover.samples, inputOffset, m * k)) ||
        !dlrm::inDevice(output, dlrm::batchExtent(cover.samples, outputOffset, trilSize)) ||
        !dlrm::inDevice(acc, dlrm::batchExtent(cover.samples, accOffset,
                                                (cover.rows - 1) * m + cover.cols))) {
        return zelErrorLaunchFailure;
    }

    const uint64_t rows = cover.rows, cols = cover.cols;
    // A whole accumulator is symmetric: only its lower triangle is computed.
    const bool symmetric = rows == m && cols == m;
    const uint64_t staged = std::max(rows, cols);
    const uint64_t group = dlrm::samplesPerConversion<T>(cover.samples, staged * k);
    for (uint64_t z0 = 0; z0 < cover.samples; z0 += group) {
        const uint64_t count = std::min(group, cover.samples - z0);
        const dlrm::FloatSamples x = dlrm::asFloatSamples(input + z0 * inputOffset, count, inputOffset,
                                                          staged, k, dlrm::Staging::Input);
        // acc = X * X^T over the covered rows and columns, a row block a task.
        dlrm::forEachRowBlock(count, rows, [&](uint64_t z, uint64_t r0, uint64_t r1) {
            const float* xs = x.sample(z);
            const uint64_t n = symmetric ? r1 : cols;
            dlrm::product(r1 - r0, n, k, xs + r0 * k, k, xs, k, true, host_gemm::Type::F32,
                          acc + (z0 + z) * accOffset + r0 * m, m);
        });
    }
    // Then the upper triangle and the packed output from the finished products.
    dlrm::forEachRowBlock(cover.samples, rows, [&](uint64_t z, uint64_t r0, uint64_t r1) {
        float* a = acc + z * accOffset;
        T* out = output + z * outputOffset;
        if (symmetric) mirrorRows(a, m, r0, r1);
        for (uint64_t i = std::max<uint64_t>(r0, 1); i < r1; ++i) {
            const float* row = a + i * m;
            T* packed = out + dlrm::trilIndex(i, 0);
            host_gemm::narrow(row, dlrm::kEngineType<T>, packed, std::min(i, cols));
        }
        // Block (0, 0), covered whenever anything is, passes the bottom
        // features through.
        if (r0 == 0) {
            const T* bottom = input + z * inputOffset;
            std::copy(bottom, bottom + k, out + dlrm::triangleSize(m));
        }
    });
    return zelSuccess;
}

}  // namespace

zelError_t dlrmDotFwdEntry(const zelKernelContext* context) {
    uint64_t blockRows = 0;
    const zelError_t admitted = dlrm::admitTiledLaunch(context, blockRows);
    if (admitted != zelSuccess) return admitted;
    return dlrm::visitElement(dlrm::descriptorOf(context)->kind, [&](auto tag) {
        return forward<typename decltype(tag)::type>(*context, blockRows);
    });
}

}  // namespace zel_device
