// Which instances of the cooperative device kernel exist and may run: the
// common rules of every GEMM variant plus the cooperative ones (tile
// staging, tail, register-file staging).
#pragma once

#include <cstdint>
#include <type_traits>

#include "gemm/gemm_config.hpp"
#include "gemm/gemm_predicates_base.hpp"

namespace velmosa {
namespace detail {

template <typename GemmConfig>
inline constexpr bool kIsWorkgroupLevel =
    std::is_same_v<GemmConfig, CooperativeGemm::WorkgroupLevel::LdsNT> ||
    std::is_same_v<GemmConfig, CooperativeGemm::WorkgroupLevel::LdsTN>;

template <typename GemmConfig>
inline constexpr bool kIsWaveLevel =
    std::is_same_v<GemmConfig, CooperativeGemm::WaveLevel::LdsNT> ||
    std::is_same_v<GemmConfig, CooperativeGemm::WaveLevel::LdsTN>;

template <typename GemmConfig>
inline constexpr bool kIsBlockLevel =
    std::is_same_v<GemmConfig, CooperativeGemm::BlockLevel::LdsNT> ||
    std::is_same_v<GemmConfig, CooperativeGemm::BlockLevel::LdsTN> ||
    std::is_same_v<GemmConfig, CooperativeGemm::BlockLevel::LdsRF>;

// What the cooperative rules need of a configuration, apart from the
// thread block and the target. Computed once per configuration, so that
// the guard of each of a class's dispatch keys only compares numbers.
template <uint32_t BlockM, uint32_t BlockN, uint32_t BlockK, uint32_t InputBytes,
          uint32_t ComputeBytes, bool DoubleOutput, typename GemmConfig, bool SameLayoutsAB,
          uint32_t BlocksX, uint32_t BlocksY>
struct CooperativeCosts {
    // Bytes of the A and of the B tile one wave stages: all of its blocks
    // at the workgroup and wave levels, one block at the block level.
    static constexpr uint32_t kStagedA =
        BlockM * (kIsBlockLevel<GemmConfig> ? 1u : BlocksX) * BlockK * InputBytes;
    static constexpr uint32_t kStagedB =
        BlockN * (kIsBlockLevel<GemmConfig> ? 1u : BlocksY) * BlockK * InputBytes;
    // Accumulator bytes of one wave.
    static constexpr uint32_t kAccumulators = BlockM * BlockN * BlocksX * BlocksY * ComputeBytes;
    // 16x16 blocks four by four per wave leave no room for the tail on
    // wave-32 targets, nor with double output on wave-64 targets.
    static constexpr bool kWideTail = BlockM == 16 && BlockN == 16 && BlocksX == 4 && BlocksY == 4;
    static constexpr bool kDoubleOutput = DoubleOutput;
    // Register-file staging: only for tiles at least 32 deep with A and B
    // in the same layout, and only on wave-32 targets (checked per key).
    static constexpr bool kRegisterFile =
        std::is_same_v<GemmConfig, CooperativeGemm::BlockLevel::LdsRF>;
    static constexpr bool kRegisterFileFits = BlockK >= 32 && SameLayoutsAB;
};

}  // namespace detail

template <uint32_t BlockM, uint32_t BlockN, uint32_t BlockK, typename InputT, typename OutputT,
          typename ComputeT, typename LayoutA, typename LayoutB, typename LayoutC, typename LayoutD,
          typename LayoutLds, typename GemmConfig, uint32_t BlocksX, uint32_t BlocksY,
          uint32_t TBlockX, uint32_t TBlockY, uint32_t WaveSize, uint32_t ArchId>
struct gemm_PGR1_LB2_MP0_MB_CP_guard
    : public GemmPredicatesBase<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT, BlocksX, BlocksY,
                                TBlockX, TBlockY, WaveSize, ArchId> {
    using Base = GemmPredicatesBase<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT, BlocksX,
                                    BlocksY, TBlockX, TBlockY, WaveSize, ArchId>;
    using Costs = detail::CooperativeCosts<BlockM, BlockN, BlockK, sizeof(InputT), sizeof(ComputeT),
                                           std::is_same_v<OutputT, double>, GemmConfig,
                                           std::is_same_v<LayoutA, LayoutB>, BlocksX, BlocksY>;

    // Each thread stages at least 4 bytes of the A and of the B tile.
    static constexpr bool stagingFits() {
        return Costs::kStagedA >= 4 * TBlockY * WaveSize && Costs::kStagedB >= 4 * TBlockX;
    }

    static constexpr bool tailFits() {
        return !Costs::kWideTail || ((detail::kFamilyWaveSize<ArchId> == 64u) && !Costs::kDoubleOutput);
    }

    // The terms that decide the wave-32 targets; the accumulators of a
    // lane stay within 128 four-byte registers.
    enum struct LumePredicates : bool {
        ArchTest = detail::kFamilyWaveSize<ArchId> == 32u,
        CostABTest = stagingFits(),
        CostAccTest = WaveSize != 0 && Costs::kAccumulators <= 512 * WaveSize,
        CostTailTest = tailFits(),
        Enable = ArchTest && CostABTest && CostAccTest && CostTailTest,
    };

    static constexpr bool enableBuild() {
        constexpr bool lume = static_cast<bool>(LumePredicates::ArchTest);
        return Base::enableBuild() && stagingFits() && tailFits() &&
               (!Costs::kRegisterFile || (lume && Costs::kRegisterFileFits)) &&
               (!lume || static_cast<bool>(LumePredicates::Enable));
    }

    static constexpr bool enableRun() { return enableBuild(); }
};

}  // namespace velmosa
