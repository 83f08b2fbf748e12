#include "blas_call.hpp"

#include <cblas.h>

#include <algorithm>
#include <climits>
#include <stdexcept>

// Stops the BLAS's worker threads; exported by the library for its fork handler.
extern "C" int blas_thread_shutdown_(void);

namespace host_gemm::detail {

namespace {

// The BLAS starts one worker per core when it loads, and its idle workers
// spin on sched_yield rather than sleep: set it single-threaded and stop
// them as soon as this library loads, before they burn the cores the
// worker pool and other processes need. Every later call runs on the
// calling thread and wakes no worker.
[[maybe_unused]] const bool kBlasSingleThreaded = [] {
    openblas_set_num_threads(1);
    blas_thread_shutdown_();
    return true;
}();

blasint toBlasInt(uint64_t value) {
    if (value > uint64_t(INT_MAX)) throw std::length_error("matrix extent past the BLAS range");
    return blasint(value);
}

// The product in C's storage order: an operand stored in the other order
// is its transpose in this one, with the same leading dimension.
struct Call {
    CBLAS_ORDER order;
    CBLAS_TRANSPOSE transA, transB;
    blasint m, n, k, lda, ldb, ldc;
};

Call makeCall(bool cRowMajor, bool aRowMajor, bool bRowMajor, uint64_t m, uint64_t n, uint64_t k,
              uint64_t lda, uint64_t ldb, uint64_t ldc) {
    // Zero extents make the minimum leading dimension 0; the BLAS wants 1.
    return Call{cRowMajor ? CblasRowMajor : CblasColMajor,
                aRowMajor == cRowMajor ? CblasNoTrans : CblasTrans,
                bRowMajor == cRowMajor ? CblasNoTrans : CblasTrans,
                toBlasInt(m),
                toBlasInt(n),
                toBlasInt(k),
                toBlasInt(std::max<uint64_t>(lda, 1)),
                toBlasInt(std::max<uint64_t>(ldb, 1)),
                toBlasInt(std::max<uint64_t>(ldc, 1))};
}

}  // namespace

void blasGemm(bool cRowMajor, bool aRowMajor, bool bRowMajor, uint64_t m, uint64_t n, uint64_t k,
              float alpha, const float* a, uint64_t lda, const float* b, uint64_t ldb, float beta,
              float* c, uint64_t ldc) {
    const Call call = makeCall(cRowMajor, aRowMajor, bRowMajor, m, n, k, lda, ldb, ldc);
    cblas_sgemm(call.order, call.transA, call.transB, call.m, call.n, call.k, alpha, a, call.lda, b,
                call.ldb, beta, c, call.ldc);
}

void blasGemm(bool cRowMajor, bool aRowMajor, bool bRowMajor, uint64_t m, uint64_t n, uint64_t k,
              double alpha, const double* a, uint64_t lda, const double* b, uint64_t ldb,
              double beta, double* c, uint64_t ldc) {
    const Call call = makeCall(cRowMajor, aRowMajor, bRowMajor, m, n, k, lda, ldb, ldc);
    cblas_dgemm(call.order, call.transA, call.transB, call.m, call.n, call.k, alpha, a, call.lda, b,
                call.ldb, beta, c, call.ldc);
}

}  // namespace host_gemm::detail
