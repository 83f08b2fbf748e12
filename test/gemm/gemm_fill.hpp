// The device fills of the GEMM matrices, one instance per element type and
// layout, compiled once in gemm_fill.cpp for every kernel configuration.
#pragma once

#include <cstdint>

namespace velmosa {
namespace detail {

// The fill pattern over an m x n matrix in `Layout`.
template <typename DataT, typename Layout>
void gemmFill(DataT* mat, uint32_t m, uint32_t n);

// `value` in every element of an m x n matrix in `Layout`.
template <typename DataT, typename Layout>
void gemmFillValue(DataT* mat, uint32_t m, uint32_t n, DataT value);

}  // namespace detail
}  // namespace velmosa
