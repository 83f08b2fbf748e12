// Data layout and launch geometry shared by the DLRM dot-interaction kernels.
//
// One sample z of the batch (grid layer z, z < b) holds m feature vectors of
// k elements each. All element counts, never bytes:
//   input          input + z * inputBatchOffset, m x k row-major: vector i is
//                  row i; row 0 is the bottom-MLP output (the "bottom"
//                  features), rows 1..m-1 the embeddings.
//   forward acc    acc + z * accBatchOffset, m x m row-major float:
//                  acc[i][j] = dot(row i, row j).
//   output         output + z * outputBatchOffset, trilSize = m(m-1)/2 + k:
//                  the strictly lower triangle row by row, element (i, j),
//                  i > j, at i(i-1)/2 + j; then the k bottom features
//                  (input row 0) at m(m-1)/2 + c.
//   upstreamGrad   upstreamGrad + z * upstreamBatchOffset, packed as output.
//   backward acc   acc + z * accBatchOffset, m x m row-major DataT: the
//                  symmetric gradient S of the dot products, S[i][j] =
//                  S[j][i] = upstream(i, j) for i > j, S[i][i] = 0.
//   grad           grad + z * inputBatchOffset, m x k row-major: S * input,
//                  the gradient of every vector through the interaction.
//   bottomMlpGrad  bottomMlpGrad + z * k, k elements: the trailing k of the
//                  upstream gradient, the bottom features' pass-through part.
//
// Geometry (what a launch covers): a block of blockDim.x threads holds
// blockDim.x / waveSize waves of tileSize rows, so it covers
// rowsPerBlock = blockDim.x * tileSize / waveSize rows of the result and
// tileSize columns. Block (x, y) of the forward kernel covers acc rows
// [x * rowsPerBlock, +rowsPerBlock) and columns [y * tileSize, +tileSize);
// block (0, 0) also copies the bottom features. The backward kernel's block
// (x, y) covers grad rows likewise and columns [y * tileSize, +tileSize) of
// k; blocks with x = 0 also write those columns of bottomMlpGrad. The
// reconstruction runs one thread per acc element, t = blockIdx.x *
// blockDim.x + threadIdx.x in row-major order. Only covered elements are
// written.
#pragma once

#include <algorithm>
#include <cstdint>

#include <zel/zel_runtime.h>

namespace zel_device::dlrm {

// Elements of the strictly lower triangle of an m x m matrix.
constexpr uint64_t triangleSize(uint64_t m) { return m * (m - (m > 0 ? 1 : 0)) / 2; }

// Position of (i, j), i > j, in the packed triangle.
constexpr uint64_t trilIndex(uint64_t i, uint64_t j) { return i * (i - 1) / 2 + j; }

// The part of a result a launch reaches: rows x cols of each of `samples`.
struct Coverage {
    uint64_t rows = 0;
    uint64_t cols = 0;
    uint64_t samples = 0;
    bool empty() const { return rows == 0 || cols == 0 || samples == 0; }
};

// Rows one block covers; 0 when the block holds less than one wave's worth.
inline uint64_t rowsPerBlock(const dim3& block, uint32_t tileSize, uint32_t waveSize) {
    return waveSize == 0 ? 0 : uint64_t(block.x) * tileSize / waveSize;
}

// Coverage of a tiled launch over a rows x cols result per sample.
inline Coverage tiledCoverage(const dim3& grid, uint64_t blockRows, uint32_t tileSize,
                              uint64_t rows, uint64_t cols, uint64_t samples) {
    return {std::min<uint64_t>(rows, uint64_t(grid.x) * blockRows),
            std::min<uint64_t>(cols, uint64_t(grid.y) * tileSize),
            std::min<uint64_t>(samples, grid.z)};
}

}  // namespace zel_device::dlrm
