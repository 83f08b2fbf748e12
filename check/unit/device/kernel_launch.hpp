// GEMM kernel instances for the tests, and one launch of them through the
// extended launch call, as the benchmark harness makes it.
#pragma once

#include <cstdint>

#include <velmosa/velmosa.hpp>
#include <zel/zel_runtime.h>
#include <zel_device/gemm_kernels.h>

#include "device_targets.hpp"

namespace gemm_test {

enum class Variant { Cooperative, MultiBlock, SingleBlock };

inline const char* variantName(Variant v) {
    switch (v) {
        case Variant::Cooperative: return "cooperative";
        case Variant::MultiBlock: return "multi-block";
        case Variant::SingleBlock: return "single-block";
    }
    return "?";
}

struct TestGemmConfig {};

// Tile sizes of every test instance: small, so odd sizes span several blocks.
inline constexpr uint32_t kBlockM = 4, kBlockN = 4, kBlockK = 4;
// Blocks per thread block of the multi-block kernels; different, so a
// swapped use shows.
inline constexpr uint32_t kBlocksX = 2, kBlocksY = 3;

inline constexpr uint32_t kTarna = velmosa::target_id::TARNA, kTarnb = velmosa::target_id::TARNB,
                          kTarnc = velmosa::target_id::TARNC, kLumea = velmosa::target_id::LUMEA;

// The handle of an instance.
template <Variant V, typename In, typename Out, typename Comp, typename LA, typename LB,
          typename LC, typename LD, uint32_t TBlockX, uint32_t TBlockY, uint32_t WaveSize,
          uint32_t ArchId>
const void* kernelHandle() {
    if constexpr (V == Variant::Cooperative) {
        return reinterpret_cast<const void*>(
            &gemm_PGR1_LB2_MP0_MB_CP<kBlockM, kBlockN, kBlockK, In, Out, Comp, LA, LB, LC, LD,
                                     velmosa::row_major, TestGemmConfig, kBlocksX, kBlocksY,
                                     TBlockX, TBlockY, WaveSize, ArchId>);
    } else if constexpr (V == Variant::MultiBlock) {
        return reinterpret_cast<const void*>(
            &gemm_PGR0_LB0_MP0_MB_NC<kBlockM, kBlockN, kBlockK, In, Out, Comp, LA, LB, LC, LD,
                                     kBlocksX, kBlocksY, TBlockX, TBlockY, WaveSize, ArchId>);
    } else {
        return reinterpret_cast<const void*>(
            &gemm_PGR0_LB0_MP0_SB_NC<kBlockM, kBlockN, kBlockK, In, Out, Comp, LA, LB, LC, LD,
                                     TBlockX, TBlockY, WaveSize, ArchId>);
    }
}

// Rows and columns of D one thread block covers.
inline uint32_t tileRows(Variant v, uint32_t tBlockX, uint32_t waveSize) {
    return tBlockX * kBlockM * (v == Variant::SingleBlock ? 1 : kBlocksX) / waveSize;
}
inline uint32_t tileCols(Variant v, uint32_t tBlockY) {
    return tBlockY * kBlockN * (v == Variant::SingleBlock ? 1 : kBlocksY);
}

template <typename In, typename Out, typename Comp>
struct GemmArgs {
    uint32_t m, n, k;
    const In* a;
    const In* b;
    const Out* c;
    Out* d;
    uint32_t lda, ldb, ldc, ldd;
    Comp alpha, beta;

    zelError_t launch(const void* handle, dim3 grid, dim3 block, size_t sharedBytes) {
        void* args[] = {&m, &n, &k, &a, &b, &c, &d, &lda, &ldb, &ldc, &ldd, &alpha, &beta};
        return zelExtLaunchKernel(handle, grid, block, args, sharedBytes, nullptr, nullptr,
                                  nullptr, 0);
    }
};

}  // namespace gemm_test
