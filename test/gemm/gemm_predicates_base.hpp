// Which device-kernel instances exist: the compile-time predicates common to
// every GEMM kernel variant (element type, block, target, wave size and
// thread-block shape).
#pragma once

#include <cstdint>
#include <type_traits>

#include <velmosa/velmosa.hpp>

#include "element_kinds.hpp"
#include "zel_device.hpp"

namespace velmosa {
namespace detail {

using Arch = ZelDevice::zelQorArch_t;

// The target table's wave-size test, under the name the guard tests use.
using velmosa::isWave32Target;

// The wave size of a target's family (0 for an unknown id), from the row
// looked up once per id.
template <uint32_t ArchId>
inline constexpr uint32_t kFamilyWaveSize = kTargetRow<ArchId>.waveSize;

// TBlockX in {32, 64, 128, 256}, TBlockY in {1, 2, 4}, at least one wave
// wide and at most 256 threads.
constexpr bool isAdmissibleShape(uint32_t tBlockX, uint32_t tBlockY, uint32_t waveSize) {
    const bool width = tBlockX == 32 || tBlockX == 64 || tBlockX == 128 || tBlockX == 256;
    const bool height = tBlockY == 1 || tBlockY == 2 || tBlockY == 4;
    return width && height && tBlockX >= waveSize && tBlockX * tBlockY <= 256;
}

enum class InputFamily { Fp8, Fp8Fnuz, Int8, Half16, Float32, XFloat32, Float64, Other };

template <typename InputT>
constexpr InputFamily inputFamily() {
    if constexpr (kFp8KindOf<InputT> == Fp8Kind::Ocp) {
        return InputFamily::Fp8;
    } else if constexpr (kFp8KindOf<InputT> == Fp8Kind::Fnuz) {
        return InputFamily::Fp8Fnuz;
    } else if constexpr (std::is_same_v<InputT, signed char>) {
        return InputFamily::Int8;
    } else if constexpr (std::is_same_v<InputT, zel_bfloat16> || std::is_same_v<InputT, _Float16> ||
                         std::is_same_v<InputT, __half>) {
        return InputFamily::Half16;
    } else if constexpr (std::is_same_v<InputT, float>) {
        return InputFamily::Float32;
    } else if constexpr (std::is_same_v<InputT, velmosa_xfloat32>) {
        return InputFamily::XFloat32;
    } else if constexpr (std::is_same_v<InputT, double>) {
        return InputFamily::Float64;
    } else {
        return InputFamily::Other;
    }
}

// The targets that hold instances for an input family and square block:
// the wave-size and 8-bit float columns of the target's row, and its
// columns of the instance sets not every target of a wave size has.
// `target` is the target's row, kNoTarget (id 0) for an unknown id.
constexpr bool hasInstances(InputFamily family, uint32_t block, uint32_t blockK, DeviceTarget target) {
    if (target.id == 0u) return false;
    const bool wave64 = target.waveSize == 64u;
    const bool wave32 = target.waveSize == 32u;
    const bool k16to64 = blockK == 16 || blockK == 32 || blockK == 64;
    const bool k32or64 = blockK == 32 || blockK == 64;
    const bool k16or32 = blockK == 16 || blockK == 32;
    switch (family) {
        case InputFamily::Fp8: {
            // The targets that take the standard 8-bit floats.
            const bool fp8 = target.fp8 == Fp8Kind::Ocp;
            if (block == 16 && blockK == 16) return fp8 && wave32;
            if (block == 16 && k32or64) return fp8;
            if (block == 32 && k16or32) return fp8 && wave64;
            return false;
        }
        case InputFamily::Fp8Fnuz:
            if ((block == 16 && k32or64) || (block == 32 && k16or32)) {
                return target.fp8 == Fp8Kind::Fnuz;
            }
            return false;
        case InputFamily::Int8:
            if (block == 16 && blockK == 16) return target.int8K16;
            if (block == 16 && k32or64) return true;
            if (block == 32 && k16or32) return wave64;
            return false;
        case InputFamily::Half16:
            if (block == 16 && k16to64) return true;
            if (block == 32 && k16or32) return wave64;
            return false;
        case InputFamily::Float32:
            if (block == 16 && (blockK == 4 || k16to64)) return wave64;
            if (block == 32 && k16or32) return wave64;
            return false;
        case InputFamily::XFloat32:
            if ((block == 16 && k16to64) || (block == 32 && k16or32)) return target.xf32;
            return false;
        case InputFamily::Float64:
            if (block == 16 && (blockK == 4 || k16to64)) return target.f64;
            return false;
        case InputFamily::Other:
            return false;
    }
    return false;
}

// What the common rules need of a kernel class, apart from the key.
struct CommonClassFacts {
    InputFamily family;
    uint32_t blockM;
    uint32_t blockN;
    uint32_t blockK;
};

template <uint32_t BlockM, uint32_t BlockN, uint32_t BlockK, typename InputT>
inline constexpr CommonClassFacts kCommonClassFacts{inputFamily<InputT>(), BlockM, BlockN, BlockK};

// The common rules at one key; `target` is the key's target row, kNoTarget
// for an unknown id. A plain function of values, so that a class can
// evaluate it over every dispatch key without a template instance per key.
constexpr bool commonRulesBuild(const CommonClassFacts& facts, uint32_t tBlockX, uint32_t tBlockY,
                                uint32_t waveSize, DeviceTarget target) {
    return facts.blockM == facts.blockN &&
           hasInstances(facts.family, facts.blockM, facts.blockK, target) &&
           waveSize == target.waveSize && isAdmissibleShape(tBlockX, tBlockY, waveSize);
}

}  // namespace detail

// Common predicates of every GEMM kernel variant: an instance exists for a
// listed (input type, block, target), with the target's family wave size
// and an admissible thread-block shape.
template <uint32_t BlockM, uint32_t BlockN, uint32_t BlockK, typename InputT, typename OutputT,
          typename ComputeT, uint32_t BlocksX, uint32_t BlocksY, uint32_t TBlockX, uint32_t TBlockY,
          uint32_t WaveSize, uint32_t ArchId>
struct GemmPredicatesBase {
    static constexpr bool enableBuild() {
        return detail::commonRulesBuild(detail::kCommonClassFacts<BlockM, BlockN, BlockK, InputT>,
                                        TBlockX, TBlockY, WaveSize, kTargetRow<ArchId>);
    }

    static constexpr bool enableRun() { return enableBuild(); }
};

}  // namespace velmosa
