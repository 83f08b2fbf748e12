// Default launch geometry and admission checks of the GEMM kernel base,
// compiled once for all kernel configurations. They read the device
// description.
#pragma once

#include <cstdint>

#include <zel/zel_runtime.h>

#include "gemm/gemm_case_state.hpp"

namespace velmosa {
namespace detail {

// Rows of C one thread block covers: tBlockX / wave size waves of blockM
// rows (product first, unsigned 32-bit). 0 on a device without a wave size.
uint32_t gemmTileM(uint32_t tBlockX, uint32_t blockM);

// Enough blocks of tileM x (tBlockY * blockN) to cover the case's m x n;
// an extent whose tile is empty gets no blocks.
dim3 gemmBaseGrid(const GemmCaseState& state, uint32_t blockM, uint32_t blockN);

// The grid covers the case's m x n exactly and its k is a positive
// multiple of blockK.
bool gemmBaseSizesFit(const GemmCaseState& state, dim3 grid, uint32_t blockM, uint32_t blockN,
                      uint32_t blockK);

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
