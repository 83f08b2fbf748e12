// What the cooperative kernel classes may run, as the instance tables state
// it: the targets that hold instances per input type and block, and the
// catalogue thread blocks (w, 4), (2w, 2), (4w, 1) left per configuration
// level, block, blocks per wave and input size. Independent of the
// kernel-class code; shared by the dispatch unit tests and the brantel
// program tests.
#pragma once

#include <cstdint>
#include <string>

namespace coop_expect {

// The supported targets, in table order; the first four are wave 64.
inline constexpr const char* kTargets[] = {"tarna", "tarnb", "tarnc", "tarnd", "lumea", "lumeb",
                                           "lumec", "lumed", "lumee", "lumef", "lumeg", "lumeh",
                                           "lumei", "lumej", "pyraa", "pyrab", "pyrac"};
inline constexpr int kTargetCount = 17;

inline bool isWave32(int target) { return target >= 4; }
inline uint32_t waveSizeOf(int target) { return isWave32(target) ? 32u : 64u; }

enum class Input { F8, F8fnuz, BF8, BF8fnuz, I8, BF16, F16, H16, F32, XF32, F64 };

struct InputInfo {
    Input input;
    const char* rowTypes;  // Ti_To_Tc column of the result rows
    uint32_t bytes;
};

// In catalogue order.
inline constexpr InputInfo kInputs[] = {
    {Input::F8, "f8_f32_f32", 1},         {Input::F8fnuz, "f8(fnuz)_f32_f32", 1},
    {Input::BF8, "bf8_f32_f32", 1},       {Input::BF8fnuz, "bf8(fnuz)_f32_f32", 1},
    {Input::I8, "i8_i32_i32", 1},         {Input::BF16, "bf16_f32_f32", 2},
    {Input::F16, "f16_f32_f32", 2},       {Input::H16, "h16_f32_f32", 2},
    {Input::F32, "f32_f32_f32", 4},       {Input::XF32, "xf32_f32_f32", 4},
    {Input::F64, "f64_f64_f64", 8},
};

inline const InputInfo& infoOf(Input input) { return kInputs[static_cast<int>(input)]; }

inline bool isOcpFloat8(Input input) { return input == Input::F8 || input == Input::BF8; }
inline bool isFnuzFloat8(Input input) { return input == Input::F8fnuz || input == Input::BF8fnuz; }

// Targets whose kernel lists keep an input type at all.
inline bool listedOn(Input input, int target) {
    if (isOcpFloat8(input)) return target == 3 || target >= 12;  // tarnd, lumei, lumej, pyra*
    if (isFnuzFloat8(input)) return target == 2;                 // tarnc
    return true;
}

// The targets holding instances of an input type with a square block
// (blockMN x blockMN x blockK).
inline bool targetHasInstances(Input input, uint32_t blockMN, uint32_t blockK, int target) {
    const bool tarn = !isWave32(target);
    const bool b16 = blockMN == 16, b32 = blockMN == 32;
    const bool k16 = blockK == 16, k32or64 = blockK == 32 || blockK == 64;
    const bool k16or32 = blockK == 16 || blockK == 32;
    const bool ocpWave32 = target >= 12;  // lumei, lumej, pyraa..pyrac
    switch (input) {
        case Input::F8:
        case Input::BF8:
            if (b16 && k16) return ocpWave32;
            if (b16 && k32or64) return ocpWave32 || target == 3;
            if (b32 && k16or32) return target == 3;
            return false;
        case Input::F8fnuz:
        case Input::BF8fnuz:
            return ((b16 && k32or64) || (b32 && k16or32)) && target == 2;
        case Input::I8:
            if (b16 && k16) return target == 0 || target == 1 || isWave32(target);
            if (b16 && k32or64) return true;
            if (b32 && k16or32) return tarn;
            return false;
        case Input::BF16:
        case Input::F16:
        case Input::H16:
            if (b16 && (k16 || k32or64)) return true;
            if (b32 && k16or32) return tarn;
            return false;
        case Input::F32:
            return ((b16 && (blockK == 4 || k16 || k32or64)) || (b32 && k16or32)) && tarn;
        case Input::XF32:
            return ((b16 && (k16 || k32or64)) || (b32 && k16or32)) && target == 2;
        case Input::F64:
            return b16 && (blockK == 4 || k16 || k32or64) && (target >= 1 && target <= 3);
    }
    return false;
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
