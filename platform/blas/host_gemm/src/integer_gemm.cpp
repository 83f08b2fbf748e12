// Exact 8-bit integer products. The operands widen to double and the
// product runs through the double BLAS: every product of two 8-bit values
// and every partial sum of up to 2^38 of them is an integer below 2^53, so
// the double result is the exact integer sum whatever the summation order.
// alpha and beta then apply in 32-bit wrapping integer arithmetic.
#include <cstring>

#include "blas_call.hpp"
#include "copy_matrix.hpp"
#include "element_types.hpp"
#include "paths.hpp"
#include "scratch.hpp"

namespace host_gemm::detail {

namespace {

int32_t wrapToInt32(uint32_t value) {
    int32_t result;
    std::memcpy(&result, &value, sizeof result);
    return result;
}

}  // namespace

void integerGemm(uint64_t m, uint64_t n, uint64_t k, int32_t alpha, const Matrix& a,
                 const Matrix& b, int32_t beta, const Matrix& c, const OutMatrix& d) {
    if (m == 0 || n == 0) return;
    Scratches& scratch = threadScratch();
    const Convert<double, signed char> widen;
    const uint64_t lda = minLd(m, k, a.rowMajor);
    const uint64_t ldb = minLd(k, n, b.rowMajor);
    double* aData = scratch.a.get<double>(m * k);
    double* bData = scratch.b.get<double>(k * n);
    copyMatrix(m, k, static_cast<const signed char*>(a.data), a.rowMajor, a.ld, aData, a.rowMajor,
               lda, widen);
    copyMatrix(k, n, static_cast<const signed char*>(b.data), b.rowMajor, b.ld, bData, b.rowMajor,
               ldb, widen);

    // The sums, in D's layout.
    const uint64_t ldAcc = minLd(m, n, d.rowMajor);
    double* acc = scratch.acc.get<double>(m * n);
    blasGemm(d.rowMajor, a.rowMajor, b.rowMajor, m, n, k, 1.0, aData, lda, bData, ldb, 0.0, acc,
             ldAcc);

    const auto* cData = static_cast<const int32_t*>(c.data);
    auto* dData = static_cast<int32_t*>(d.data);
    const uint64_t outer = d.rowMajor ? m : n;
    const uint64_t inner = d.rowMajor ? n : m;
    zel_emulation::parallelFor(outer, [&](uint64_t first, uint64_t last) {
        for (uint64_t o = first; o < last; ++o) {
            for (uint64_t i = 0; i < inner; ++i) {
                const uint64_t row = d.rowMajor ? o : i;
                const uint64_t col = d.rowMajor ? i : o;
                // Modulo 2^32, the sum is the low 32 bits of the exact integer.
                const auto sum = uint32_t(int64_t(acc[o * ldAcc + i]));
                uint32_t value = uint32_t(alpha) * sum;
                if (beta != 0) {
                    const int32_t old = cData[c.rowMajor ? row * c.ld + col : col * c.ld + row];
                    value += uint32_t(beta) * uint32_t(old);
                }
                dData[o * d.ld + i] = wrapToInt32(value);
            }
        }
    });
    scratch.trim();
}

}  // namespace host_gemm::detail
