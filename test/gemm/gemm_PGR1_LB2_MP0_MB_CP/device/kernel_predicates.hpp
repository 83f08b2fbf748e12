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

// The cooperative rules as plain functions of a class's facts and a key;
// the guard below and the kernel class's dispatch tables both use them.
struct CooperativeClassFacts {
    CommonClassFacts common;
    uint32_t stagedA;
    uint32_t stagedB;
    uint32_t accumulators;
    bool wideTail;
    bool doubleOutput;
    bool registerFile;
    bool registerFileFits;
};

template <typename Costs>
constexpr CooperativeClassFacts cooperativeFactsOf(const CommonClassFacts& common) {
    return {common,         Costs::kStagedA,     Costs::kStagedB,       Costs::kAccumulators,
            Costs::kWideTail, Costs::kDoubleOutput, Costs::kRegisterFile, Costs::kRegisterFileFits};
}

template <uint32_t BlockM, uint32_t BlockN, uint32_t BlockK, typename InputT, typename OutputT,
          typename ComputeT, typename LayoutA, typename LayoutB, typename GemmConfig,
          uint32_t BlocksX, uint32_t BlocksY>
inline constexpr CooperativeClassFacts kCooperativeClassFacts =
    cooperativeFactsOf<CooperativeCosts<BlockM, BlockN, BlockK, sizeof(InputT), sizeof(ComputeT),
                                        std::is_same_v<OutputT, double>, GemmConfig,
                                        std::is_same_v<LayoutA, LayoutB>, BlocksX, BlocksY>>(
        kCommonClassFacts<BlockM, BlockN, BlockK, InputT>);

// Each thread stages at least 4 bytes of the A and of the B tile.
constexpr bool cooperativeStagingFits(const CooperativeClassFacts& facts, uint32_t tBlockX,
                                      uint32_t tBlockY, uint32_t waveSize) {
    return facts.stagedA >= 4 * tBlockY * waveSize && facts.stagedB >= 4 * tBlockX;
}

constexpr bool cooperativeTailFits(const CooperativeClassFacts& facts, uint32_t familyWave) {
    return !facts.wideTail || (familyWave == 64u && !facts.doubleOutput);
}

// The accumulators of a lane stay within 128 four-byte registers.
constexpr bool cooperativeAccumulatorsFit(const CooperativeClassFacts& facts, uint32_t waveSize) {
    return waveSize != 0 && facts.accumulators <= 512 * waveSize;
}

// Whether an instance exists at a key; `target` is the key's target row,
// kNoTarget for an unknown id.
constexpr bool cooperativeRulesBuild(const CooperativeClassFacts& facts, uint32_t tBlockX,
                                     uint32_t tBlockY, uint32_t waveSize, DeviceTarget target) {
    const uint32_t familyWave = target.waveSize;
    const bool wave32 = familyWave == 32u;
    const bool staging = cooperativeStagingFits(facts, tBlockX, tBlockY, waveSize);
    const bool tail = cooperativeTailFits(facts, familyWave);
    const bool wave32Enable =
        wave32 && staging && cooperativeAccumulatorsFit(facts, waveSize) && tail;
    return commonRulesBuild(facts.common, tBlockX, tBlockY, waveSize, target) && staging && tail &&
           (!facts.registerFile || (wave32 && facts.registerFileFits)) && (!wave32 || wave32Enable);
}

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
    static constexpr const detail::CooperativeClassFacts& kFacts =
        detail::kCooperativeClassFacts<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT, LayoutA,
                                       LayoutB, GemmConfig, BlocksX, BlocksY>;

    static constexpr bool stagingFits() {
        return detail::cooperativeStagingFits(kFacts, TBlockX, TBlockY, WaveSize);
    }

    static constexpr bool tailFits() {
        return detail::cooperativeTailFits(kFacts, detail::kFamilyWaveSize<ArchId>);
    }

    // The terms that decide the wave-32 targets.
    enum struct LumePredicates : bool {
        ArchTest = detail::kFamilyWaveSize<ArchId> == 32u,
        CostABTest = stagingFits(),
        CostAccTest = detail::cooperativeAccumulatorsFit(kFacts, WaveSize),
        CostTailTest = tailFits(),
        Enable = ArchTest && CostABTest && CostAccTest && CostTailTest,
    };

    static constexpr bool enableBuild() {
        return detail::cooperativeRulesBuild(kFacts, TBlockX, TBlockY, WaveSize, kTargetRow<ArchId>);
    }

    static constexpr bool enableRun() { return enableBuild(); }
};

}  // namespace velmosa
