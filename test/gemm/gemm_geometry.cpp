/*
 * Sizes the launch grid from the tile one thread block covers, and checks case, target and shared
 * memory against the device. The grid rounds up, so an inexact case shows only in
 * gemmBaseSizesFit.
 */
#include "gemm/gemm_geometry.hpp"

#include "gemm/gemm_element_types.hpp"
#include "singleton.hpp"
#include "zel_device.hpp"

namespace velmosa {
namespace detail {

namespace {

uint32_t blocksFor(uint32_t extent, uint32_t tile) {
    return tile == 0u ? 0u : (extent + tile - 1u) / tile;
}

}  // namespace

uint32_t gemmTileM(uint32_t tBlockX, uint32_t blockM) {
    const uint32_t waveSize =
        static_cast<uint32_t>(LazySingleton<ZelDevice>::instance()->warpSize());
    // Multiplying first keeps fractions of a wave: 32 * 16 / 64 is 8, whereas 32 / 64 would
    // already be 0.
    return waveSize == 0u ? 0u : (tBlockX * blockM) / waveSize;
}

dim3 gemmBaseGrid(const GemmCaseState& state, uint32_t blockM, uint32_t blockN) {
    return dim3(blocksFor(state.mM, gemmTileM(state.mTBlockX, blockM)),
                blocksFor(state.mN, state.mTBlockY * blockN), 1u);
}

bool gemmBaseSizesFit(const GemmCaseState& state, dim3 grid, uint32_t blockM, uint32_t blockN,
                      uint32_t blockK) {
    // An M of 100 with 64-row tiles gets grid.x 2, and 128 != 100 rejects it.
    if (gemmTileM(state.mTBlockX, blockM) * grid.x != state.mM) return false;
    if (state.mTBlockY * grid.y * blockN != state.mN) return false;
    if (state.mK % blockK != 0u) return false;
    // A zero K passes the remainder test and is rejected here.
    return state.mK >= blockK;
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
// The template body is visible only in this unit, so an input type absent from the list fails to
// link.
VELMOSA_GEMM_TYPE_TRIPLES(VELMOSA_GEMM_PEAK)
#undef VELMOSA_GEMM_PEAK

}  // namespace detail
}  // namespace velmosa
