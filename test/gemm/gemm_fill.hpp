// The device fills of the GEMM matrices, compiled once in gemm_fill.cpp for
// every element-type triple's (input, output) pair and layout.
#pragma once

#include <cstdint>

namespace velmosa {
namespace detail {

// The fill pattern over an m x n input matrix (A or B) in `Layout`.
template <typename InputT, typename OutputT, typename Layout>
void gemmFillInput(InputT* mat, uint32_t m, uint32_t n);

// The fill pattern over an m x n output-typed matrix (C) in `Layout`.
template <typename InputT, typename OutputT, typename Layout>
void gemmFillOutput(OutputT* mat, uint32_t m, uint32_t n);

// `value` in every element of an m x n output-typed matrix (D) in `Layout`.
template <typename InputT, typename OutputT, typename Layout>
void gemmFillOutputValue(OutputT* mat, uint32_t m, uint32_t n, OutputT value);

}  // namespace detail
}  // namespace velmosa
