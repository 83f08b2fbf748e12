// One CPU BLAS product on strided operands of any layout. The BLAS always
// runs single-threaded on the calling thread: the emulation's worker pool
// is the one owner of the host's threads (tiles.hpp spreads products over it).
#pragma once

#include <cstdint>

namespace host_gemm::detail {

// C = alpha * A * B + beta * C with C (m x n) in the order given by
// cRowMajor; A (m x k) and B (k x n) in their own layouts. With beta == 0
// the old content of C is not read. Throws std::length_error for extents
// past the BLAS integer range.
void blasGemm(bool cRowMajor, bool aRowMajor, bool bRowMajor, uint64_t m, uint64_t n, uint64_t k,
              float alpha, const float* a, uint64_t lda, const float* b, uint64_t ldb, float beta,
              float* c, uint64_t ldc);
void blasGemm(bool cRowMajor, bool aRowMajor, bool bRowMajor, uint64_t m, uint64_t n, uint64_t k,
              double alpha, const double* a, uint64_t lda, const double* b, uint64_t ldb,
              double beta, double* c, uint64_t ldc);

}  // namespace host_gemm::detail
