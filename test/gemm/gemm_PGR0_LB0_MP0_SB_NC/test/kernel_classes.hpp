// The kernel classes of the catalogue, spelled out for explicit
// instantiation. Each benchmark unit compiles the classes of its suite with
// their generator functions; the emulation units, whose lists repeat those
// classes, only declare them. So each class, its dispatch tables and its
// device-kernel instances are compiled once per program.
#pragma once

#include <tuple>

#include <velmosa/velmosa.hpp>
#include <zel/zel_types.h>

#include "gemm/gemm_element_types.hpp"
#include "gemm/gemm_PGR0_LB0_MP0_SB_NC/detail/kernel_generator_impl.hpp"
#include "gemm/gemm_PGR0_LB0_MP0_SB_NC/detail/kernel_impl.hpp"
#include "gemm/gemm_PGR0_LB0_MP0_SB_NC/test/kernel_lists.hpp"

// X(BlockM, BlockN, BlockK, InputT, OutputT, ComputeT, LayoutA, LayoutB)
#define VELMOSA_SB_BLOCKS_16X16(X, TI, TO, TC, LA, LB) \
    X(16, 16, 16, TI, TO, TC, LA, LB)                  \
    X(16, 16, 32, TI, TO, TC, LA, LB)                  \
    X(16, 16, 64, TI, TO, TC, LA, LB)

#define VELMOSA_SB_BLOCKS_32X32(X, TI, TO, TC, LA, LB) \
    X(32, 32, 16, TI, TO, TC, LA, LB)                  \
    X(32, 32, 32, TI, TO, TC, LA, LB)

// The type triples, in catalogue order, each with the blocks of BLOCKS:
// every triple but double, and all of them.
#define VELMOSA_SB_UNPAREN(...) __VA_ARGS__
#define VELMOSA_SB_CALL(M, ...) M(__VA_ARGS__)
#define VELMOSA_SB_BLOCKS_OF(X, BLOCKS, LA, LB, TI, TO, TC) BLOCKS(X, TI, TO, TC, LA, LB)
#define VELMOSA_SB_TRIPLE_BLOCKS(CONTEXT, NAME, TI, TO, TC) \
    VELMOSA_SB_CALL(VELMOSA_SB_BLOCKS_OF, VELMOSA_SB_UNPAREN CONTEXT, TI, TO, TC)

#define VELMOSA_SB_FIRST_TEN_TYPES(X, BLOCKS, LA, LB) \
    VELMOSA_GEMM_FIRST_TEN_TRIPLES_WITH(VELMOSA_SB_TRIPLE_BLOCKS, (X, BLOCKS, LA, LB))
#define VELMOSA_SB_ALL_TYPES(X, BLOCKS, LA, LB) \
    VELMOSA_GEMM_TYPE_TRIPLES_WITH(VELMOSA_SB_TRIPLE_BLOCKS, (X, BLOCKS, LA, LB))

// The classes of one benchmark suite, and of one A/B pair of a regression
// suite: 33 with 16x16 tiles, 20 with 32x32 tiles.
#define VELMOSA_SB_SUITE_16X16(X, LA, LB) VELMOSA_SB_ALL_TYPES(X, VELMOSA_SB_BLOCKS_16X16, LA, LB)
#define VELMOSA_SB_SUITE_32X32(X, LA, LB) \
    VELMOSA_SB_FIRST_TEN_TYPES(X, VELMOSA_SB_BLOCKS_32X32, LA, LB)

#define VELMOSA_SB_ALL_LAYOUTS(SUITE, X) \
    SUITE(X, col_major, col_major)       \
    SUITE(X, col_major, row_major)       \
    SUITE(X, row_major, col_major)       \
    SUITE(X, row_major, row_major)

// One class in the four A/B layouts, as the emulation lists give them.
#define VELMOSA_SB_IN_ALL_LAYOUTS(X, BM, BN, BK, TI, TO, TC) \
    X(BM, BN, BK, TI, TO, TC, col_major, col_major)          \
    X(BM, BN, BK, TI, TO, TC, col_major, row_major)          \
    X(BM, BN, BK, TI, TO, TC, row_major, col_major)          \
    X(BM, BN, BK, TI, TO, TC, row_major, row_major)

// A class (C and D column-major, as throughout the catalogue) and the
// generator function that creates its objects.
#define VELMOSA_SB_CLASS(BM, BN, BK, TI, TO, TC, LA, LB) \
    Kernel_PGR0_LB0_MP0_SB_NC<BM, BN, BK, TI, TO, TC, LA, LB, col_major, col_major>
#define VELMOSA_SB_GENERATE(BM, BN, BK, TI, TO, TC, LA, LB)                                      \
    KernelGenerator_PGR0_LB0_MP0_SB_NC::ResultT KernelGenerator_PGR0_LB0_MP0_SB_NC::generate(    \
        std::tuple<TI, TO, TC, catalogue::Value<BM>, catalogue::Value<BN>, catalogue::Value<BK>, \
                   LA, LB, col_major>)

#define VELMOSA_SB_DEFINE_CLASS(BM, BN, BK, TI, TO, TC, LA, LB)       \
    template struct VELMOSA_SB_CLASS(BM, BN, BK, TI, TO, TC, LA, LB); \
    template VELMOSA_SB_GENERATE(BM, BN, BK, TI, TO, TC, LA, LB);

#define VELMOSA_SB_DECLARE_CLASS(BM, BN, BK, TI, TO, TC, LA, LB)             \
    extern template struct VELMOSA_SB_CLASS(BM, BN, BK, TI, TO, TC, LA, LB); \
    extern template VELMOSA_SB_GENERATE(BM, BN, BK, TI, TO, TC, LA, LB);
