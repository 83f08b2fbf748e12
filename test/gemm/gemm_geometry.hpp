// Default launch geometry and admission checks of the GEMM kernel base,
// compiled once for all kernel configurations. They read the device
// description.
#pragma once

#include <cstdint>

#include <zel/zel_runtime.h>

namespace velmosa {
namespace detail {

// Rows of C one thread block covers: tBlockX / wave size waves of blockM
// rows (product first, unsigned 32-bit). 0 on a device without a wave size.
uint32_t gemmTileM(uint32_t tBlockX, uint32_t blockM);

// Enough blocks of tileM x (tBlockY * blockN) to cover m x n; an extent
// whose tile is empty gets no blocks.
dim3 gemmBaseGrid(uint32_t tBlockX, uint32_t tBlockY, uint32_t blockM, uint32_t blockN, uint32_t m,
                  uint32_t n);

// The grid covers m x n exactly and k is a positive multiple of blockK.
bool gemmBaseSizesFit(dim3 grid, uint32_t tBlockX, uint32_t tBlockY, uint32_t blockM,
                      uint32_t blockN, uint32_t blockK, uint32_t m, uint32_t n, uint32_t k);

// The device's target is a supported one.
bool gemmDeviceSupported();

// The shared-memory need fits one block of the device.
bool gemmLdsFits(uint32_t ldsBytes);

// ZelDevice::peakGFlopsPerSec<InputT>() of the device, in GFlop/s; one
// instance per GEMM input type.
template <typename InputT>
double devicePeakGFlopsPerSec();

}  // namespace detail
}  // namespace velmosa
