// Floating products: operands that are not already float (double) are
// widened once per call, the product runs as BLAS calls on tiles of the
// result, and an output narrower than the accumulator is rounded once at
// the end.
#include "blas_call.hpp"
#include "copy_matrix.hpp"
#include "element_types.hpp"
#include "paths.hpp"
#include "scratch.hpp"
#include "tiles.hpp"

namespace host_gemm::detail {

namespace {

// `matrix` as a T matrix: itself when it already holds T, else a compact
// converted copy in its own layout.
template <typename T>
const T* asBlasOperand(const Matrix& matrix, uint64_t rows, uint64_t cols, Scratch& scratch,
                       uint64_t* ld) {
    if (matrix.type == kBlasType<T>) {
        *ld = matrix.ld;
        return static_cast<const T*>(matrix.data);
    }
    T* converted = scratch.get<T>(rows * cols);
    *ld = minLd(rows, cols, matrix.rowMajor);
    visitType(matrix.type, [&](auto tag) {
        using S = typename decltype(tag)::type;
        copyMatrix(rows, cols, static_cast<const S*>(matrix.data), matrix.rowMajor, matrix.ld,
                   converted, matrix.rowMajor, *ld, Convert<T, S>());
    });
    return converted;
}

bool sameStorage(const Matrix& c, const OutMatrix& d) {
    return c.data == d.data && c.type == d.type && c.rowMajor == d.rowMajor && c.ld == d.ld;
}

}  // namespace

template <typename T>
void floatGemm(uint64_t m, uint64_t n, uint64_t k, T alpha, const Matrix& a, const Matrix& b,
               T beta, const Matrix& c, const OutMatrix& d) {
    if (m == 0 || n == 0) return;
    Scratches& scratch = threadScratch();
    uint64_t lda = 0, ldb = 0;
    const T* aData = asBlasOperand<T>(a, m, k, scratch.a, &lda);
    const T* bData = asBlasOperand<T>(b, k, n, scratch.b, &ldb);

    // The accumulator is D itself when D holds T, else a compact T matrix in D's layout.
    const bool direct = d.type == kBlasType<T>;
    T* acc = direct ? static_cast<T*>(d.data) : scratch.acc.get<T>(m * n);
    const uint64_t ldAcc = direct ? d.ld : minLd(m, n, d.rowMajor);

    if (beta != T(0) && !(direct && sameStorage(c, d))) {
        visitType(c.type, [&](auto tag) {
            using S = typename decltype(tag)::type;
            copyMatrix(m, n, static_cast<const S*>(c.data), c.rowMajor, c.ld, acc, d.rowMajor,
                       ldAcc, Convert<T, S>());
        });
    }
    forEachTile(m, n, k, [&](const Tile& t) {
        blasGemm(d.rowMajor, a.rowMajor, b.rowMajor, t.rows, t.cols, k, alpha,
                 aData + offsetOf(a.rowMajor, lda, t.row0, 0), lda,
                 bData + offsetOf(b.rowMajor, ldb, 0, t.col0), ldb, beta,
                 acc + offsetOf(d.rowMajor, ldAcc, t.row0, t.col0), ldAcc);
    });
    if (!direct) {
        visitType(d.type, [&](auto tag) {
            using S = typename decltype(tag)::type;
            copyMatrix(m, n, static_cast<const T*>(acc), d.rowMajor, ldAcc, static_cast<S*>(d.data),
                       d.rowMajor, d.ld, Convert<S, T>());
        });
    }
    scratch.trim();
}

template void floatGemm<float>(uint64_t, uint64_t, uint64_t, float, const Matrix&, const Matrix&,
                               float, const Matrix&, const OutMatrix&);
template void floatGemm<double>(uint64_t, uint64_t, uint64_t, double, const Matrix&, const Matrix&,
                                double, const Matrix&, const OutMatrix&);

}  // namespace host_gemm::detail
