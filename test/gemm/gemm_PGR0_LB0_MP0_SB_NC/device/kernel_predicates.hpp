// Which instances of the single-block device kernel exist and may run.
#pragma once

#include <cstdint>

#include "gemm/gemm_predicates_base.hpp"

namespace velmosa {

// Gives the build and run verdict for one instance, passing 1 x 1 blocks per wave to the base
// rules. The kernel class dispatches through its own DispatchRules, so a rule changed here must be
// changed there too.
template <uint32_t BlockM, uint32_t BlockN, uint32_t BlockK, typename InputT, typename OutputT,
          typename ComputeT, uint32_t TBlockX, uint32_t TBlockY, uint32_t WaveSize, uint32_t ArchId>
struct gemm_PGR0_LB0_MP0_SB_NC_guard
    : public GemmPredicatesBase<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT, 1, 1, TBlockX,
                                TBlockY, WaveSize, ArchId> {
    using Base = GemmPredicatesBase<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT, 1, 1,
                                    TBlockX, TBlockY, WaveSize, ArchId>;

    // The terms that decide the wave-32 targets.
    enum struct LumePredicates : bool {
        ArchTest = detail::kFamilyWaveSize<ArchId> == 32u,
        // With the three cost terms constant, Enable equals ArchTest.
        CostABTest = true,
        CostCTest = true,
        CostDTest = true,
        Enable = ArchTest && CostABTest && CostCTest && CostDTest,
    };

    static constexpr bool enableBuild() {
        const bool wave32 = static_cast<bool>(LumePredicates::ArchTest);
        // On a wave-32 target Enable is true, and on others !wave32 is, so Base::enableBuild()
        // decides both cases.
        return Base::enableBuild() && (!wave32 || static_cast<bool>(LumePredicates::Enable));
    }

    // Running adds no condition beyond building.
    static constexpr bool enableRun() { return enableBuild(); }
};

}  // namespace velmosa
