// The GemmKernelBase instances the programs use: for each element-type
// triple, twelve block tiles times eight layout combinations (A and B each
// row- or column-major, C and D sharing one layout). Each triple is
// instantiated by one unit in this directory; everything else only
// declares them.
#pragma once

#include "gemm/gemm_element_types.hpp"

// X(BlockM, BlockN, BlockK, InputT, OutputT, ComputeT, LayoutA, LayoutB, LayoutCD)
#define VELMOSA_GEMM_LAYOUT_INSTANCES(X, BM, BN, BK, TI, TO, TC) \
    X(BM, BN, BK, TI, TO, TC, row_major, row_major, row_major)   \
    X(BM, BN, BK, TI, TO, TC, row_major, col_major, row_major)   \
    X(BM, BN, BK, TI, TO, TC, col_major, row_major, row_major)   \
    X(BM, BN, BK, TI, TO, TC, col_major, col_major, row_major)   \
    X(BM, BN, BK, TI, TO, TC, row_major, row_major, col_major)   \
    X(BM, BN, BK, TI, TO, TC, row_major, col_major, col_major)   \
    X(BM, BN, BK, TI, TO, TC, col_major, row_major, col_major)   \
    X(BM, BN, BK, TI, TO, TC, col_major, col_major, col_major)

#define VELMOSA_GEMM_TILE_INSTANCES(X, TI, TO, TC)            \
    VELMOSA_GEMM_LAYOUT_INSTANCES(X, 16, 16, 4, TI, TO, TC)   \
    VELMOSA_GEMM_LAYOUT_INSTANCES(X, 16, 16, 16, TI, TO, TC)  \
    VELMOSA_GEMM_LAYOUT_INSTANCES(X, 16, 16, 32, TI, TO, TC)  \
    VELMOSA_GEMM_LAYOUT_INSTANCES(X, 16, 16, 64, TI, TO, TC)  \
    VELMOSA_GEMM_LAYOUT_INSTANCES(X, 16, 16, 128, TI, TO, TC) \
    VELMOSA_GEMM_LAYOUT_INSTANCES(X, 16, 16, 256, TI, TO, TC) \
    VELMOSA_GEMM_LAYOUT_INSTANCES(X, 32, 32, 2, TI, TO, TC)   \
    VELMOSA_GEMM_LAYOUT_INSTANCES(X, 32, 32, 8, TI, TO, TC)   \
    VELMOSA_GEMM_LAYOUT_INSTANCES(X, 32, 32, 16, TI, TO, TC)  \
    VELMOSA_GEMM_LAYOUT_INSTANCES(X, 32, 32, 32, TI, TO, TC)  \
    VELMOSA_GEMM_LAYOUT_INSTANCES(X, 32, 32, 64, TI, TO, TC)  \
    VELMOSA_GEMM_LAYOUT_INSTANCES(X, 32, 32, 128, TI, TO, TC)

#define VELMOSA_GEMM_DECLARE_INSTANCE(BM, BN, BK, TI, TO, TC, LA, LB, LCD) \
    extern template struct GemmKernelBase<BM, BN, BK, TI, TO, TC, LA, LB, LCD, LCD>;

#define VELMOSA_GEMM_DEFINE_INSTANCE(BM, BN, BK, TI, TO, TC, LA, LB, LCD) \
    template struct GemmKernelBase<BM, BN, BK, TI, TO, TC, LA, LB, LCD, LCD>;

#define VELMOSA_GEMM_DECLARE_TRIPLE(NAME, TI, TO, TC) \
    VELMOSA_GEMM_TILE_INSTANCES(VELMOSA_GEMM_DECLARE_INSTANCE, TI, TO, TC)

namespace velmosa {
VELMOSA_GEMM_TYPE_TRIPLES(VELMOSA_GEMM_DECLARE_TRIPLE)
}  // namespace velmosa

#undef VELMOSA_GEMM_DECLARE_TRIPLE
