// GEMM device kernels: declarations of the instances a program launches.
// Each instance is a launch stub registered at start-up with the CPU
// implementation of its kernel; its compile-time parameters travel in a
// constant descriptor.
#pragma once

#include <cstdint>

#include <zel/zel_runtime.h>

#include "zel_device/gemm_entries.h"

// Defines the stubs of three GEMM kernels that share one parameter list and one CPU entry. Each
// stub records its address, device name and descriptor, then launches through that same address,
// so gemmEntry learns block sizes, types and layouts from the descriptor and sizes, pointers and
// scalars from the launch. The unit's code object follows in an unnamed namespace, one for each
// including unit.
#define ZEL_GEMM_ARGUMENTS                                                                         \
    uint32_t m, uint32_t n, uint32_t k, const InputT *a, const InputT *b, const OutputT *c,        \
        OutputT *d, uint32_t lda, uint32_t ldb, uint32_t ldc, uint32_t ldd, ComputeT alpha,        \
        ComputeT beta

// The forwarding order repeats ZEL_GEMM_ARGUMENTS and must change with it: the four leading
// dimensions are all uint32_t, so a swap would compile. SELF and DESCRIPTOR arrive in parentheses
// because their template arguments contain commas.
#define ZEL_GEMM_STUB_BODY(SELF, NAME, DESCRIPTOR)                                          \
    ZEL_KERNEL_RECORD(&SELF, NAME, &zel_device::gemmEntry, DESCRIPTOR);                     \
    zel_glue::launchStub(reinterpret_cast<const void*>(&SELF), m, n, k, a, b, c, d, lda, ldb, \
                         ldc, ldd, alpha, beta)

template <uint32_t BlockM, uint32_t BlockN, uint32_t BlockK, typename InputT, typename OutputT,
          typename ComputeT, typename LayoutA, typename LayoutB, typename LayoutC, typename LayoutD,
          typename LayoutLds, typename GemmConfig, uint32_t BlocksX, uint32_t BlocksY,
          uint32_t TBlockX, uint32_t TBlockY, uint32_t WaveSize, uint32_t ArchId>
ZEL_STUB_ATTRIBUTES void gemm_PGR1_LB2_MP0_MB_CP(ZEL_GEMM_ARGUMENTS) {
    // GemmConfig belongs to the stub's identity only; instances that differ just in it have
    // separate handles but equal descriptors. The descriptor's arguments are positional, and
    // exchanging two integers such as BlocksX and TBlockX would compile and describe another
    // kernel.
    ZEL_GEMM_STUB_BODY(
        (gemm_PGR1_LB2_MP0_MB_CP<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT, LayoutA, LayoutB,
                                 LayoutC, LayoutD, LayoutLds, GemmConfig, BlocksX, BlocksY, TBlockX,
                                 TBlockY, WaveSize, ArchId>),
        zel_device::kGemmCooperativeName,
        (zel_device::kGemmDescriptor<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT, LayoutA,
                                     LayoutB, LayoutC, LayoutD, LayoutLds, BlocksX, BlocksY, TBlockX,
                                     TBlockY, WaveSize, ArchId,
                                     zel_device::GemmVariant::Cooperative>));
}

template <uint32_t BlockM, uint32_t BlockN, uint32_t BlockK, typename InputT, typename OutputT,
          typename ComputeT, typename LayoutA, typename LayoutB, typename LayoutC, typename LayoutD,
          uint32_t BlocksX, uint32_t BlocksY, uint32_t TBlockX, uint32_t TBlockY, uint32_t WaveSize,
          uint32_t ArchId>
ZEL_STUB_ATTRIBUTES void gemm_PGR0_LB0_MP0_MB_NC(ZEL_GEMM_ARGUMENTS) {
    // This kernel has no LDS layout parameter, so LayoutD is passed twice, the second time in the
    // LayoutLds position. rowMajorLds therefore equals rowMajorD: a row-major D gives true for
    // both.
    ZEL_GEMM_STUB_BODY(
        (gemm_PGR0_LB0_MP0_MB_NC<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT, LayoutA, LayoutB,
                                 LayoutC, LayoutD, BlocksX, BlocksY, TBlockX, TBlockY, WaveSize,
                                 ArchId>),
        zel_device::kGemmMultiBlockName,
        (zel_device::kGemmDescriptor<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT, LayoutA,
                                     LayoutB, LayoutC, LayoutD, LayoutD, BlocksX, BlocksY, TBlockX,
                                     TBlockY, WaveSize, ArchId, zel_device::GemmVariant::MultiBlock>));
}

template <uint32_t BlockM, uint32_t BlockN, uint32_t BlockK, typename InputT, typename OutputT,
          typename ComputeT, typename LayoutA, typename LayoutB, typename LayoutC, typename LayoutD,
          uint32_t TBlockX, uint32_t TBlockY, uint32_t WaveSize, uint32_t ArchId>
ZEL_STUB_ATTRIBUTES void gemm_PGR0_LB0_MP0_SB_NC(ZEL_GEMM_ARGUMENTS) {
    // The literal 1, 1 fills BlocksX and BlocksY, which this template does not take, and LayoutD
    // again fills the LDS layout position. With TBlockX = 128 and TBlockY = 64, the descriptor
    // holds blocksX = 1, blocksY = 1, tBlockX = 128, tBlockY = 64.
    ZEL_GEMM_STUB_BODY(
        (gemm_PGR0_LB0_MP0_SB_NC<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT, LayoutA, LayoutB,
                                 LayoutC, LayoutD, TBlockX, TBlockY, WaveSize, ArchId>),
        zel_device::kGemmSingleBlockName,
        (zel_device::kGemmDescriptor<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT, LayoutA,
                                     LayoutB, LayoutC, LayoutD, LayoutD, 1, 1, TBlockX, TBlockY,
                                     WaveSize, ArchId, zel_device::GemmVariant::SingleBlock>));
}

#undef ZEL_GEMM_STUB_BODY
#undef ZEL_GEMM_ARGUMENTS

namespace {
// This unit's device code object.
const zel_glue::CodeObject sZelGemmCodeObject;
}  // namespace
