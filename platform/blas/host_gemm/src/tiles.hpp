// Spreading one product over the worker pool in tiles of its result.
#pragma once

#include <cstdint>
#include <functional>

namespace host_gemm::detail {

// Rows [row0, row0 + rows) and columns [col0, col0 + cols) of the result.
struct Tile {
    uint64_t row0, rows, col0, cols;
};

// Splits an m x n result of inner size k into tiles and runs body(tile) for
// each, spread over the worker pool. A product too small to gain from more
// cores is one tile run by the caller.
void forEachTile(uint64_t m, uint64_t n, uint64_t k, const std::function<void(const Tile&)>& body);

// Index of element (row, col) of a strided matrix.
inline uint64_t offsetOf(bool rowMajor, uint64_t ld, uint64_t row, uint64_t col) {
    return rowMajor ? row * ld + col : col * ld + row;
}

}  // namespace host_gemm::detail
