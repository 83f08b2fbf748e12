// Kernels that the benchmark and the emulation suites of the block-level
// catalogue share. The benchmark units compile them; the emulation units
// only declare them, so each class, its dispatch tables and its
// device-kernel instances are compiled once per program.
#pragma once

#include <memory>
#include <tuple>
#include <vector>

#include <velmosa/velmosa.hpp>
#include <zel/zel_types.h>

#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/detail/kernel_generator_impl.hpp"
#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/detail/kernel_impl.hpp"
#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/test/block/kernel_lists.hpp"
#include "gemm/gemm_kernel_base.hpp"

namespace velmosa {
namespace block_level {

// The kernels of Kernels16x16<LayoutsAB, 2>, in its order: defined by the
// unit of the benchmark suite BLK_16x16_<LayoutsAB>_2x2 and run again by
// its regression suite.
template <typename LayoutsAB>
std::vector<std::shared_ptr<KernelI>> kernels16x16Of2x2();

}  // namespace block_level
}  // namespace velmosa

// The classes with 2 x 2 blocks per wave (C and D column-major, as
// throughout the catalogue) that the smoke suites take from the benchmark
// units, spelled out for explicit instantiation:
// X(BlockM, BlockN, BlockK, InputT, OutputT, ComputeT, LayoutA, LayoutB, LayoutLds, Config).
#define VELMOSA_BLK_NT_TN_CONFIGS(X, BM, BN, BK, TI, TO, TC, LA, LB, LLDS) \
    X(BM, BN, BK, TI, TO, TC, LA, LB, LLDS, CooperativeGemm::BlockLevel::LdsNT) \
    X(BM, BN, BK, TI, TO, TC, LA, LB, LLDS, CooperativeGemm::BlockLevel::LdsTN)
#define VELMOSA_BLK_ALL_CONFIGS(X, BM, BN, BK, TI, TO, TC, LA, LB, LLDS)  \
    VELMOSA_BLK_NT_TN_CONFIGS(X, BM, BN, BK, TI, TO, TC, LA, LB, LLDS) \
    X(BM, BN, BK, TI, TO, TC, LA, LB, LLDS, CooperativeGemm::BlockLevel::LdsRF)
#define VELMOSA_BLK_BOTH_LDS(CONFIGS, X, BM, BN, BK, TI, TO, TC, LA, LB) \
    CONFIGS(X, BM, BN, BK, TI, TO, TC, LA, LB, row_major)                \
    CONFIGS(X, BM, BN, BK, TI, TO, TC, LA, LB, col_major)

// One type's shared classes in one A/B layout: 16x16x16 under the three
// configurations (from BLK_16x16_*_2x2), 32x32x16 under the two LDS ones
// (from BLK_32x32_*_2x2).
#define VELMOSA_BLK_SHARED_16X16(X, TI, TO, TC, LA, LB) \
    VELMOSA_BLK_BOTH_LDS(VELMOSA_BLK_ALL_CONFIGS, X, 16, 16, 16, TI, TO, TC, LA, LB)
#define VELMOSA_BLK_SHARED_32X32(X, TI, TO, TC, LA, LB) \
    VELMOSA_BLK_BOTH_LDS(VELMOSA_BLK_NT_TN_CONFIGS, X, 32, 32, 16, TI, TO, TC, LA, LB)

// The shared classes of the benchmark units of one A/B layout: the smoke
// suites' types.
#define VELMOSA_BLK_SHARED_16X16_SUITE(X, LA, LB)                  \
    VELMOSA_BLK_SHARED_16X16(X, _Float16, float, float, LA, LB)     \
    VELMOSA_BLK_SHARED_16X16(X, zel_bfloat16, float, float, LA, LB) \
    VELMOSA_BLK_SHARED_16X16(X, float, float, float, LA, LB)        \
    VELMOSA_BLK_SHARED_16X16(X, double, double, double, LA, LB)
#define VELMOSA_BLK_SHARED_32X32_SUITE(X, LA, LB)                  \
    VELMOSA_BLK_SHARED_32X32(X, signed char, int, int, LA, LB)      \
    VELMOSA_BLK_SHARED_32X32(X, _Float16, float, float, LA, LB)     \
    VELMOSA_BLK_SHARED_32X32(X, zel_bfloat16, float, float, LA, LB) \
    VELMOSA_BLK_SHARED_32X32(X, float, float, float, LA, LB)

// A shared class of one type in the four A/B layouts, as the smoke lists give them.
#define VELMOSA_BLK_IN_ALL_LAYOUTS(SHARED, X, TI, TO, TC) \
    SHARED(X, TI, TO, TC, col_major, col_major)           \
    SHARED(X, TI, TO, TC, col_major, row_major)           \
    SHARED(X, TI, TO, TC, row_major, col_major)           \
    SHARED(X, TI, TO, TC, row_major, row_major)

#define VELMOSA_BLK_CLASS(BM, BN, BK, TI, TO, TC, LA, LB, LLDS, CFG) \
    Kernel_PGR1_LB2_MP0_MB_CP<BM, BN, BK, TI, TO, TC, LA, LB, col_major, col_major, LLDS, CFG, 2, 2>
#define VELMOSA_BLK_GENERATE(BM, BN, BK, TI, TO, TC, LA, LB, LLDS, CFG)                        \
    KernelGenerator_PGR1_LB2_MP0_MB_CP::ResultT KernelGenerator_PGR1_LB2_MP0_MB_CP::generate(  \
        std::tuple<TI, TO, TC, catalogue::Value<BM>, catalogue::Value<BN>, catalogue::Value<BK>, \
                   LA, LB, col_major, LLDS, CFG, catalogue::Value<2>, catalogue::Value<2>>)

#define VELMOSA_BLK_DEFINE_CLASS(BM, BN, BK, TI, TO, TC, LA, LB, LLDS, CFG)       \
    template struct VELMOSA_BLK_CLASS(BM, BN, BK, TI, TO, TC, LA, LB, LLDS, CFG); \
    template VELMOSA_BLK_GENERATE(BM, BN, BK, TI, TO, TC, LA, LB, LLDS, CFG);

#define VELMOSA_BLK_DECLARE_CLASS(BM, BN, BK, TI, TO, TC, LA, LB, LLDS, CFG)             \
    extern template struct VELMOSA_BLK_CLASS(BM, BN, BK, TI, TO, TC, LA, LB, LLDS, CFG); \
    extern template VELMOSA_BLK_GENERATE(BM, BN, BK, TI, TO, TC, LA, LB, LLDS, CFG);
