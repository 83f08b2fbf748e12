/*
 * Splits a batch of results into row blocks for the emulation's worker pool, and computes a single
 * matrix product with the host GEMM engine. The kernels join the two by calling product inside a
 * task, with the left operand and the result moved on to the block's first row.
 */
#include "dlrm_blas.hpp"

#include <algorithm>

#include <zel/emulation.h>

namespace zel_device::dlrm {

void forEachRowBlock(uint64_t samples, uint64_t rows,
                     const std::function<void(uint64_t, uint64_t, uint64_t)>& task) {
    const uint64_t blocks = (rows + kRowBlock - 1) / kRowBlock;
    if (samples == 0 || blocks == 0) return;
    zel_emulation::parallelFor(samples * blocks, [&](uint64_t first, uint64_t last) {
        for (uint64_t t = first; t < last; ++t) {
            // Tasks run sample by sample: 300 rows make 3 blocks, so t = 5 is sample 1 from row
            // 256, ending at 300 rather than 384.
            const uint64_t sample = t / blocks, row = (t % blocks) * kRowBlock;
            task(sample, row, std::min(rows, row + kRowBlock));
        }
    });
}

void product(uint64_t rows, uint64_t cols, uint64_t inner, const float* lhs, uint64_t lhsLd,
             const float* rhs, uint64_t rhsLd, bool rhsTransposed, host_gemm::Type resultType,
             void* result, uint64_t resultLd) {
    using host_gemm::Type;
    // The transpose of a row-major matrix is the column-major one.
    const host_gemm::Matrix a{lhs, Type::F32, true, lhsLd};
    const host_gemm::Matrix b{rhs, Type::F32, !rhsTransposed, rhsLd};
    const host_gemm::OutMatrix d{result, resultType, true, resultLd};
    const host_gemm::Matrix c{result, resultType, true, resultLd};  // not read: beta is 0
    host_gemm::Scalar alpha{}, beta{};
    alpha.f32 = 1.0f;
    beta.f32 = 0.0f;
    host_gemm::gemm(rows, cols, inner, host_gemm::Compute::F32, alpha, a, b, beta, c, d);
}

}  // namespace zel_device::dlrm
