#include "tiles.hpp"

#include <algorithm>
#include <cmath>
#include <thread>

#include <zel/emulation.h>

namespace host_gemm::detail {

namespace {

// Multiply-adds a tile holds at least (about 0.1 ms of one core), so that
// waking a worker and packing the operands stay small beside the product.
constexpr double kMinTileWork = double(1 << 22);
// Tiles per core at most: enough to even out the cores, few enough that
// each tile's operand panels stay large.
constexpr uint64_t kTilesPerCore = 3;
// Tile extents are multiples of this (the BLAS kernels' register blocks).
constexpr uint64_t kStep = 16;

uint64_t roundUp(uint64_t value, uint64_t step) { return (value + step - 1) / step * step; }

}  // namespace

void forEachTile(uint64_t m, uint64_t n, uint64_t k, const std::function<void(const Tile&)>& body) {
    if (m == 0 || n == 0) return;
    const double work = double(m) * double(n) * double(std::max<uint64_t>(k, 1));
    const uint64_t cores = std::max(1u, std::thread::hardware_concurrency());
    const uint64_t wanted =
        std::min<uint64_t>(cores * kTilesPerCore, uint64_t(std::max(1.0, work / kMinTileWork)));
    if (wanted <= 1) {
        body(Tile{0, m, 0, n});
        return;
    }
    // A grid of near-square tiles: rowTiles / colTiles close to m / n.
    uint64_t rowTiles = uint64_t(std::llround(std::sqrt(double(wanted) * double(m) / double(n))));
    rowTiles = std::clamp<uint64_t>(rowTiles, 1, std::max<uint64_t>(1, m / kStep));
    uint64_t colTiles = std::clamp<uint64_t>((wanted + rowTiles - 1) / rowTiles, 1,
                                             std::max<uint64_t>(1, n / kStep));
    const uint64_t tileRows = std::min(m, roundUp((m + rowTiles - 1) / rowTiles, kStep));
    const uint64_t tileCols = std::min(n, roundUp((n + colTiles - 1) / colTiles, kStep));
    rowTiles = (m + tileRows - 1) / tileRows;
    colTiles = (n + tileCols - 1) / tileCols;
    zel_emulation::parallelFor(rowTiles * colTiles, [&](uint64_t first, uint64_t last) {
        for (uint64_t t = first; t < last; ++t) {
            const uint64_t row0 = (t / colTiles) * tileRows, col0 = (t % colTiles) * tileCols;
            body(Tile{row0, std::min(tileRows, m - row0), col0, std::min(tileCols, n - col0)});
        }
    });
}

}  // namespace host_gemm::detail
