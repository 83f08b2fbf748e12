// Exact 8-bit integer products through the float BLAS. The operands widen
// exactly to float, and each tile of the result sums its inner dimension in
// chunks of kExactChunk: a product of two 8-bit values is at most 2^14 in
// magnitude, so every partial sum of a chunk is an integer of at most 2^24,
// which float holds exactly whatever the summation order. The chunks' sums
// add up in 32-bit integers, and alpha and beta apply in 32-bit wrapping
// integer arithmetic.
#include <cstring>

#include "blas_call.hpp"
#include "copy_matrix.hpp"
#include "element_types.hpp"
#include "paths.hpp"
#include "scratch.hpp"
#include "tiles.hpp"

namespace host_gemm::detail {

namespace {

constexpr uint64_t kExactChunk = uint64_t(1) << 10;  // 2^10 * 2^14 = 2^24

int32_t wrapToInt32(uint32_t value) {
    int32_t result;
    std::memcpy(&result, &value, sizeof result);
    return result;
}

// Modulo 2^32 like the device's 32-bit adds.
uint32_t wrapAdd(uint32_t sum, float exact) { return sum + uint32_t(int32_t(exact)); }

}  // namespace

void integerGemm(uint64_t m, uint64_t n, uint64_t k, int32_t alpha, const Matrix& a,
                 const Matrix& b, int32_t beta, const Matrix& c, const OutMatrix& d) {
    if (m == 0 || n == 0) return;
    Scratches& scratch = threadScratch();
    const Convert<float, signed char> widenExactly;
    const uint64_t lda = minLd(m, k, a.rowMajor);
    const uint64_t ldb = minLd(k, n, b.rowMajor);
    float* aData = scratch.a.get<float>(m * k);
    float* bData = scratch.b.get<float>(k * n);
    copyMatrix(m, k, static_cast<const signed char*>(a.data), a.rowMajor, a.ld, aData, a.rowMajor,
               lda, widenExactly);
    copyMatrix(k, n, static_cast<const signed char*>(b.data), b.rowMajor, b.ld, bData, b.rowMajor,
               ldb, widenExactly);

    const auto* cData = static_cast<const int32_t*>(c.data);
    auto* dData = static_cast<int32_t*>(d.data);
    forEachTile(m, n, k, [&](const Tile& t) {
        // The tile's sums, in D's layout: one chunk's in float, all so far in 32 bits.
        Scratches& own = threadScratch();
        const uint64_t ldTile = minLd(t.rows, t.cols, d.rowMajor);
        float* chunkSums = own.tileFloat.get<float>(t.rows * t.cols);
        uint32_t* sums = own.tileInt.get<uint32_t>(t.rows * t.cols);
        std::memset(sums, 0, t.rows * t.cols * sizeof(uint32_t));
        for (uint64_t k0 = 0; k0 < k; k0 += kExactChunk) {
            const uint64_t kc = std::min(kExactChunk, k - k0);
            blasGemm(d.rowMajor, a.rowMajor, b.rowMajor, t.rows, t.cols, kc, 1.0f,
                     aData + offsetOf(a.rowMajor, lda, t.row0, k0), lda,
                     bData + offsetOf(b.rowMajor, ldb, k0, t.col0), ldb, 0.0f, chunkSums, ldTile);
            for (uint64_t i = 0; i < t.rows * t.cols; ++i) sums[i] = wrapAdd(sums[i], chunkSums[i]);
        }
        const uint64_t outer = d.rowMajor ? t.rows : t.cols;
        const uint64_t inner = d.rowMajor ? t.cols : t.rows;
        for (uint64_t o = 0; o < outer; ++o) {
            for (uint64_t i = 0; i < inner; ++i) {
                const uint64_t row = t.row0 + (d.rowMajor ? o : i);
                const uint64_t col = t.col0 + (d.rowMajor ? i : o);
                uint32_t value = uint32_t(alpha) * sums[o * ldTile + i];
                if (beta != 0)
                    value += uint32_t(beta) * uint32_t(cData[offsetOf(c.rowMajor, c.ld, row, col)]);
                dData[offsetOf(d.rowMajor, d.ld, row, col)] = wrapToInt32(value);
            }
        }
        own.tileFloat.trim(kTileKeptBytes);
        own.tileInt.trim(kTileKeptBytes);
    });
    scratch.trim();
}

}  // namespace host_gemm::detail
