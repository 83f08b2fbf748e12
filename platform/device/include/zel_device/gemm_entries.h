// GEMM device kernels: the compile-time descriptor of an instance, the
// device names and the CPU implementation shared by the three kernels.
// Included by the kernel instances (gemm_kernels.h) and by the
// implementation itself, which must not hold instances of its own.
#pragma once

#include <cstdint>

#include <zel/zel_runtime.h>

#include "zel_device/element_kind.h"

namespace zel_device {

enum class GemmVariant : uint8_t {
    Cooperative,  // gemm_PGR1_LB2_MP0_MB_CP
    MultiBlock,   // gemm_PGR0_LB0_MP0_MB_NC
    SingleBlock,  // gemm_PGR0_LB0_MP0_SB_NC
};

struct GemmDescriptor {
    GemmVariant variant;
    uint32_t blockM, blockN, blockK;
    ElementKind input, output, compute;
    bool rowMajorA, rowMajorB, rowMajorC, rowMajorD, rowMajorLds;
    uint32_t blocksX, blocksY;  // 1 for the single-block kernel
    uint32_t tBlockX, tBlockY;
    uint32_t waveSize;
    uint32_t archId;
};

inline constexpr char kGemmCooperativeName[] = "gemm_PGR1_LB2_MP0_MB_CP";
inline constexpr char kGemmMultiBlockName[] = "gemm_PGR0_LB0_MP0_MB_NC";
inline constexpr char kGemmSingleBlockName[] = "gemm_PGR0_LB0_MP0_SB_NC";

// The CPU implementation of all three kernels; the descriptor tells them apart.
zelError_t gemmEntry(const zelKernelContext* context);

template <uint32_t BlockM, uint32_t BlockN, uint32_t BlockK, typename InputT, typename OutputT,
          typename ComputeT, typename LayoutA, typename LayoutB, typename LayoutC, typename LayoutD,
          typename LayoutLds, uint32_t BlocksX, uint32_t BlocksY, uint32_t TBlockX, uint32_t TBlockY,
          uint32_t WaveSize, uint32_t ArchId, GemmVariant Variant>
inline constexpr GemmDescriptor kGemmDescriptor{
    Variant,           BlockM,           BlockN,           BlockK,           kKindOf<InputT>,
    kKindOf<OutputT>,  kKindOf<ComputeT>, kRowMajor<LayoutA>, kRowMajor<LayoutB>, kRowMajor<LayoutC>,
    kRowMajor<LayoutD>, kRowMajor<LayoutLds>, BlocksX,      BlocksY,          TBlockX,
    TBlockY,           WaveSize,         ArchId};

}  // namespace zel_device
