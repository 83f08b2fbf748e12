// Parallel strided matrix copy with element conversion and an optional
// change of layout.
#pragma once

#include <algorithm>
#include <cstdint>

#include <zel/emulation.h>

namespace host_gemm::detail {

// Elements a pool task copies at least: fewer cost more in waking a worker
// than the copy itself.
inline constexpr uint64_t kMinCopyPerTask = uint64_t(1) << 16;

// dst(row, col) = convert(src(row, col)) for a rows x cols matrix; each side
// has its own layout and leading dimension (element (r, c) at
// rowMajor ? r * ld + c : c * ld + r). Lines of the same layout go through
// convert.line(from, to, count).
template <typename S, typename D, typename Conv>
void copyMatrix(uint64_t rows, uint64_t cols, const S* src, bool srcRowMajor, uint64_t srcLd,
                D* dst, bool dstRowMajor, uint64_t dstLd, const Conv& convert) {
    if (rows == 0 || cols == 0) return;
    // The destination's lines (rows if row-major, else columns) of `inner` elements.
    const uint64_t outer = dstRowMajor ? rows : cols;
    const uint64_t inner = dstRowMajor ? cols : rows;
    if (srcRowMajor == dstRowMajor) {
        zel_emulation::parallelFor(
            outer,
            [&](uint64_t first, uint64_t last) {
                for (uint64_t o = first; o < last; ++o) {
                    convert.line(src + o * srcLd, dst + o * dstLd, inner);
                }
            },
            std::max<uint64_t>(1, kMinCopyPerTask / inner));
        return;
    }
    // Transposing copy in square tiles, so both sides stay in cache.
    constexpr uint64_t kTile = 64;
    const uint64_t tiles = (outer + kTile - 1) / kTile;
    zel_emulation::parallelFor(
        tiles,
        [&](uint64_t first, uint64_t last) {
            for (uint64_t t = first; t < last; ++t) {
                const uint64_t o0 = t * kTile;
                const uint64_t o1 = std::min(outer, o0 + kTile);
                for (uint64_t i0 = 0; i0 < inner; i0 += kTile) {
                    const uint64_t i1 = std::min(inner, i0 + kTile);
                    for (uint64_t o = o0; o < o1; ++o) {
                        for (uint64_t i = i0; i < i1; ++i) {
                            dst[o * dstLd + i] = convert(src[i * srcLd + o]);
                        }
                    }
                }
            }
        },
        std::max<uint64_t>(1, kMinCopyPerTask / (kTile * inner)));
}

}  // namespace host_gemm::detail
