// The element-type triples (input, output, compute) of the GEMM programs, in
// catalogue order. This one list drives the catalogue type lists, the
// buffer sets of each (input, output) pair, the device fills, the peak
// figures and the explicit instantiations: a new input type is one row here
// (plus its names and BLAS type in gemm_type_names.hpp and one
// instantiation unit).
#pragma once

// X(C, Name, InputT, OutputT, ComputeT), with C passed through to every
// row: the triples that come with every block of the catalogues.
#define VELMOSA_GEMM_FIRST_TEN_TRIPLES_WITH(X, C)         \
    X(C, F8F32, __zel_fp8_e4m3, float, float)             \
    X(C, F8fnuzF32, __zel_fp8_e4m3_fnuz, float, float)    \
    X(C, BF8F32, __zel_fp8_e5m2, float, float)            \
    X(C, BF8fnuzF32, __zel_fp8_e5m2_fnuz, float, float)   \
    X(C, I8I32, signed char, int, int)                    \
    X(C, BF16F32, zel_bfloat16, float, float)             \
    X(C, F16F32, _Float16, float, float)                  \
    X(C, H16F32, __half, float, float)                    \
    X(C, F32F32, float, float, float)                     \
    X(C, XF32F32, velmosa_xfloat32, float, float)

// Every triple: double comes only with the 16x16 blocks.
#define VELMOSA_GEMM_TYPE_TRIPLES_WITH(X, C)  \
    VELMOSA_GEMM_FIRST_TEN_TRIPLES_WITH(X, C) \
    X(C, F64F64, double, double, double)

// The same lists for X(Name, InputT, OutputT, ComputeT).
#define VELMOSA_GEMM_TRIPLE_PLAIN(X, NAME, TI, TO, TC) X(NAME, TI, TO, TC)
#define VELMOSA_GEMM_FIRST_TEN_TRIPLES(X) VELMOSA_GEMM_FIRST_TEN_TRIPLES_WITH(VELMOSA_GEMM_TRIPLE_PLAIN, X)
#define VELMOSA_GEMM_TYPE_TRIPLES(X) VELMOSA_GEMM_TYPE_TRIPLES_WITH(VELMOSA_GEMM_TRIPLE_PLAIN, X)
