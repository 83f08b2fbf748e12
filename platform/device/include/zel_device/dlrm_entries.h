// DLRM dot-interaction kernels: their compile-time descriptors, device names
// and CPU implementations. Included by the kernel instances (dlrm_kernels.h)
// and by the implementations themselves, which hold no instances.
#pragma once

#include <cstdint>

#include <zel/zel_runtime.h>

#include "zel_device/element_kind.h"

namespace zel_device {

// Compile-time parameters of one DLRM kernel instance. The direct kernels
// and the reconstruction kernels have no block shape of their own
// (tBlockX = tBlockY = 0); the reconstruction kernels have no tile either.
struct DlrmDescriptor {
    ElementKind kind;
    uint32_t tileSize;
    bool ldsStaged;
    uint32_t tBlockX, tBlockY;
};

template <typename DataT, uint32_t TileSize>
inline constexpr DlrmDescriptor kDlrmDirectDescriptor{kKindOf<DataT>, TileSize, false, 0, 0};

template <typename DataT, uint32_t TileSize, uint32_t TBlockX, uint32_t TBlockY>
inline constexpr DlrmDescriptor kDlrmLdsDescriptor{kKindOf<DataT>, TileSize, true, TBlockX,
                                                   TBlockY};

template <typename DataT, bool LdsStaged>
inline constexpr DlrmDescriptor kTrilDescriptor{kKindOf<DataT>, 0, LdsStaged, 0, 0};

inline constexpr char kDlrmDotFwdName[] = "dlrmDotFwd";
inline constexpr char kDlrmDotBwdName[] = "dlrmDotBwd";
inline constexpr char kTrilReconstructName[] = "trilReconstruct";
inline constexpr char kDlrmDotFwdLdsName[] = "dlrmDotFwdLds";
inline constexpr char kDlrmDotBwdLdsName[] = "dlrmDotBwdLds";
inline constexpr char kTrilReconstructLdsName[] = "trilReconstructLds";

// CPU implementations, one per kernel; the descriptor tells the direct and
// the LDS-staged instances apart.
// input, output, acc (float), m, k, b, inputBatchOffset, outputBatchOffset, accBatchOffset
zelError_t dlrmDotFwdEntry(const zelKernelContext* context);
// input, upstreamGrad, grad, bottomMlpGrad, acc, m, k, b, inputBatchOffset,
// upstreamBatchOffset, accBatchOffset
zelError_t dlrmDotBwdEntry(const zelKernelContext* context);
// upstreamGrad, acc, m, k, b, upstreamBatchOffset, accBatchOffset
zelError_t trilReconstructEntry(const zelKernelContext* context);

}  // namespace zel_device
