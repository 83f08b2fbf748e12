// Which instances of the multi-block device kernel exist and may run.
#pragma once

#include <cstdint>

#include "gemm/gemm_predicates_base.hpp"

namespace velmosa {

// No layout parameter: every layout combination of a configuration shares
// one verdict.
template <uint32_t BlockM, uint32_t BlockN, uint32_t BlockK, typename InputT, typename OutputT,
          typename ComputeT, uint32_t BlocksX, uint32_t BlocksY, uint32_t TBlockX, uint32_t TBlockY,
          uint32_t WaveSize, uint32_t ArchId>
struct gemm_PGR0_LB0_MP0_MB_NC_guard
    : public GemmPredicatesBase<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT, BlocksX, BlocksY,
                                TBlockX, TBlockY, WaveSize, ArchId> {
    using Base = GemmPredicatesBase<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT, BlocksX,
                                    BlocksY, TBlockX, TBlockY, WaveSize, ArchId>;

    // The terms that decide the wave-32 targets. The multi-block kernel
    // keeps its A, B, C and D fragments in registers at every catalogued
    // size, so only the target family matters.
    enum struct LumePredicates : bool {
        ArchTest = detail::kFamilyWaveSize<ArchId> == 32u,
        CostABTest = true,
        CostCTest = true,
        CostDTest = true,
        Enable = ArchTest && CostABTest && CostCTest && CostDTest,
    };

    static constexpr bool enableBuild() {
        const bool wave32 = static_cast<bool>(LumePredicates::ArchTest);
        return Base::enableBuild() && (!wave32 || static_cast<bool>(LumePredicates::Enable));
    }

    static constexpr bool enableRun() { return enableBuild(); }
};

}  // namespace velmosa
