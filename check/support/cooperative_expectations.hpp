// What the cooperative kernel classes may run, on top of the catalogue
// model's instance table: the catalogue thread blocks (w, 4), (2w, 2),
// (4w, 1) left per configuration level, block, blocks per wave and input
// size. Independent of the
// kernel-class code; shared by the dispatch unit tests and the brantel
// program tests.
#pragma once

#include <cstdint>
#include <string>

#include "check_model.hpp"

namespace coop_expect {

// The supported targets, by index in supported-table order.
inline const int kTargetCount = static_cast<int>(check_model::targets().size());
inline const check_model::Device& targetAt(int target) {
    return check_model::targets()[static_cast<size_t>(target)];
}
// The index of a device's target.
inline int targetOf(const check_model::Device& device) {
    for (int target = 0; target < kTargetCount; ++target) {
        if (targetAt(target).name == device.name) return target;
    }
    return -1;
}
inline const char* targetName(int target) { return targetAt(target).name.c_str(); }

inline bool isWave32(int target) { return targetAt(target).waveSize == 32; }
inline uint32_t waveSizeOf(int target) { return targetAt(target).waveSize; }

using Input = check_model::Input;
using check_model::infoOf;

inline bool isOcpFloat8(Input input) { return infoOf(input).fp8 == check_model::Fp8Kind::Ocp; }
inline bool isFnuzFloat8(Input input) { return infoOf(input).fp8 == check_model::Fp8Kind::Fnuz; }

// Targets whose kernel lists keep an input type at all.
inline bool listedOn(Input input, int target) { return check_model::keptOn(input, targetAt(target)); }

// The targets holding instances of an input type with a square block
// (blockMN x blockMN x blockK).
inline bool targetHasInstances(Input input, uint32_t blockMN, uint32_t blockK, int target) {
    return check_model::hasInstances(input, blockMN, blockK, targetAt(target));
}

enum class Level { Workgroup, Wave, Block, BlockRF };

// Bits of the catalogue thread blocks: (w, 4), (2w, 2), (4w, 1).
inline constexpr uint32_t kBlockW4 = 1u, kBlock2W2 = 2u, kBlock4W1 = 4u;
inline constexpr uint32_t kAllBlocks = 7u, kNoBlocks = 0u;

// The catalogue thread blocks with an instance on `target`, for a class
// with BlocksX = BlocksY = blocksPerWave.
inline uint32_t catalogueBlocksLeft(Input input, uint32_t blockMN, uint32_t blockK,
                                    uint32_t blocksPerWave, Level level, bool sameLayoutsAB,
                                    int target) {
    if (!targetHasInstances(input, blockMN, blockK, target)) return kNoBlocks;
    const bool w32 = isWave32(target);
    if (level == Level::BlockRF && !(w32 && blockK >= 32 && sameLayoutsAB)) return kNoBlocks;
    const uint32_t bytes = infoOf(input).bytes;
    const bool k16x16x16 = blockMN == 16 && blockK == 16;
    const bool k16x16x32 = blockMN == 16 && blockK == 32;
    const bool k32x32x16 = blockMN == 32 && blockK == 16;
    if (k16x16x16 && blocksPerWave == 4 && bytes == 8) return kNoBlocks;
    if (level == Level::Workgroup || level == Level::Wave) {
        if (k16x16x16 && blocksPerWave == 1 && bytes == 1) return w32 ? kBlock2W2 : kNoBlocks;
        if (k16x16x16 && blocksPerWave == 1 && bytes == 2) return w32 ? kAllBlocks : kBlock2W2;
        if (k16x16x16 && blocksPerWave == 2 && bytes == 1) return w32 ? kAllBlocks : kBlock2W2;
        if (k16x16x16 && blocksPerWave == 4 && bytes <= 4) return w32 ? kNoBlocks : kAllBlocks;
        if (k16x16x32 && blocksPerWave == 1 && bytes == 1) return w32 ? kAllBlocks : kBlock2W2;
        if (k32x32x16 && blocksPerWave == 1 && bytes == 1) return kBlock2W2;
    } else {
        const bool four = blocksPerWave == 4;
        if (k16x16x16 && bytes == 1) return w32 ? (four ? kNoBlocks : kBlock2W2) : kNoBlocks;
        if (k16x16x16 && bytes == 2) return w32 ? (four ? kNoBlocks : kAllBlocks) : kBlock2W2;
        if (k16x16x16 && four && bytes == 4) return w32 ? kNoBlocks : kAllBlocks;
        if (k16x16x32 && bytes == 1) return w32 ? kAllBlocks : kBlock2W2;
        if (k32x32x16 && bytes == 1) return kBlock2W2;
    }
    return kAllBlocks;
}

// Bit of a catalogue thread block (x, y) for wave size w; 0 for others.
inline uint32_t catalogueBlockBit(uint32_t x, uint32_t y, uint32_t w) {
    if (x == w && y == 4) return kBlockW4;
    if (x == 2 * w && y == 2) return kBlock2W2;
    if (x == 4 * w && y == 1) return kBlock4W1;
    return 0u;
}

}  // namespace coop_expect
