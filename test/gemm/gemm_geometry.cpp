/*
 * Derives a block grid from thread block, tile and problem size, and decides whether a case is
 * admissible. The grid rounds up but the size check compares exactly, so a problem ending in a
 * partial tile gets a grid and is then rejected.
 */
#include "gemm/gemm_geometry.hpp"

#include "gemm/gemm_element_types.hpp"
#include "singleton.hpp"
#include "zel_device.hpp"

namespace velmosa {
namespace detail {

namespace {

// 100 rows in tiles of 64 need (100 + 63) / 64 = 2 blocks.
uint32_t blocksFor(uint32_t extent, uint32_t tile) {
    return tile == 0u ? 0u : (extent + tile - 1u) / tile;
}

}  // namespace

uint32_t gemmTileM(uint32_t tBlockX, uint32_t blockM) {
    const uint32_t waveSize =
        static_cast<uint32_t>(LazySingleton<ZelDevice>::instance()->warpSize());
    // Dividing first would lose partial waves: 16 threads, blockM 16 and wave size 32 give 8 rows,
    // not 0.
    return waveSize == 0u ? 0u : (tBlockX * blockM) / waveSize;
}

dim3 gemmBaseGrid(uint32_t tBlockX, uint32_t tBlockY, uint32_t blockM, uint32_t blockN, uint32_t m,
                  uint32_t n) {
    return dim3(blocksFor(m, gemmTileM(tBlockX, blockM)), blocksFor(n, tBlockY * blockN), 1u);
}

bool gemmBaseSizesFit(dim3 grid, uint32_t tBlockX, uint32_t tBlockY, uint32_t blockM,
                      uint32_t blockN, uint32_t blockK, uint32_t m, uint32_t n, uint32_t k) {
    if (gemmTileM(tBlockX, blockM) * grid.x != m) return false;
    if (tBlockY * grid.y * blockN != n) return false;
    // blockK must be non-zero. A k of 0 passes this test and is refused by the next.
    if (k % blockK != 0u) return false;
    return k >= blockK;
}

bool gemmDeviceSupported() {
    return LazySingleton<ZelDevice>::instance()->getQorArch() != ZelDevice::UNSUPPORTED_ARCH;
}

bool gemmLdsFits(uint32_t ldsBytes) {
    return ldsBytes <= static_cast<uint32_t>(LazySingleton<ZelDevice>::instance()->sharedMemSize());
}

template <typename InputT>
double devicePeakGFlopsPerSec() {
    return LazySingleton<ZelDevice>::instance()->peakGFlopsPerSec<InputT>();
}

#define VELMOSA_GEMM_PEAK(NAME, TI, TO, TC) template double devicePeakGFlopsPerSec<TI>();
VELMOSA_GEMM_TYPE_TRIPLES(VELMOSA_GEMM_PEAK)
#undef VELMOSA_GEMM_PEAK

}  // namespace detail
}  // namespace velmosa
