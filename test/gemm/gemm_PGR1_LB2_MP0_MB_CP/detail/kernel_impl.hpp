// The cooperative multi-block GEMM kernel class: the threads of a group
// (workgroup, wave or block, per GemmConfig) stage the A and B tiles in
// shared memory together, and each wave computes BlocksX x BlocksY block
// tiles.
#pragma once

#include <cstdint>
#include <ostream>

#include <zel_device/gemm_kernels.h>

#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/detail/kernel_geometry.hpp"
#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/device/kernel_predicates.hpp"
#include "gemm/gemm_config.hpp"
#include "gemm/gemm_kernel_base.hpp"
#include "gemm/gemm_kernel_base_dispatch_impl.hpp"
#include "gemm/gemm_type_names.hpp"
#include "singleton.hpp"
#include "zel_device.hpp"

namespace velmosa {

template <uint32_t BlockM, uint32_t BlockN, uint32_t BlockK, typename InputT, typename OutputT,
          typename ComputeT, typename LayoutA, typename LayoutB, typename LayoutC, typename LayoutD,
          typename LayoutLds, typename GemmConfig, uint32_t BlocksX, uint32_t BlocksY>
struct Kernel_PGR1_LB2_MP0_MB_CP
    : public GemmKernelBase<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT, LayoutA, LayoutB,
                            LayoutC, LayoutD> {
    using Base = GemmKernelBase<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT, LayoutA, LayoutB,
                                LayoutC, LayoutD>;
    using typename Base::KernelFunc;

    Kernel_PGR1_LB2_MP0_MB_CP() = default;
    ~Kernel_PGR1_LB2_MP0_MB_CP() override {}

    template <uint32_t TBlockX, uint32_t TBlockY, uint32_t WaveSize, uint32_t ArchId>
    using TestGuard =
        gemm_PGR1_LB2_MP0_MB_CP_guard<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT, LayoutA,
                                      LayoutB, LayoutC, LayoutD, LayoutLds, GemmConfig, BlocksX,
                                      BlocksY, TBlockX, TBlockY, WaveSize, ArchId>;

    // The guard's rules as a function of the key, for the dispatch tables.
    struct DispatchRules {
        static constexpr bool builds(const detail::DispatchKey& key) {
            return detail::cooperativeRulesBuild(
                detail::kCooperativeClassFacts<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT,
                                               LayoutA, LayoutB, GemmConfig, BlocksX, BlocksY>,
                key.tBlockX, key.tBlockY, key.waveSize, kTargets.row(key.archId));
        }
    };

    // The device-kernel instance of a key; the dispatch names it only for
    // the keys its rules build.
    template <uint32_t TBlockX, uint32_t TBlockY, uint32_t WaveSize, uint32_t ArchId>
    struct TestKernelFunc {
        static constexpr KernelFunc value() {
            return &gemm_PGR1_LB2_MP0_MB_CP<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT,
                                            LayoutA, LayoutB, LayoutC, LayoutD, LayoutLds,
                                            GemmConfig, BlocksX, BlocksY, TBlockX, TBlockY,
                                            WaveSize, ArchId>;
        }
    };

    std::ostream& printHeader(std::ostream& stream) const override {
        detail::writeCooperativeHeader(stream);
        return Base::printHeader(stream);
    }

    std::ostream& printKernel(std::ostream& stream) const override {
        detail::writeCooperativeColumns(stream, detail::kGemmConfigName<GemmConfig>,
                                        detail::kLayoutLetter<LayoutLds>, BlocksX, BlocksY);
        return Base::printKernel(stream);
    }

protected:
    static uint32_t waveSize() {
        return static_cast<uint32_t>(LazySingleton<ZelDevice>::instance()->warpSize());
    }

    uint32_t tileX() const {
        return detail::multiBlockTileX(this->mTBlockX, BlockM, BlocksX, waveSize());
    }

    uint32_t tileY() const { return detail::multiBlockTileY(this->mTBlockY, BlockN, BlocksY); }

    KernelFunc kernelImpl() const override {
        return this->template dispatchRuleKernelFunc<TestKernelFunc, DispatchRules>();
    }

    uint32_t ldsUsage() const override {
        return detail::cooperativeLdsBytes(this->mTBlockX, this->mTBlockY, waveSize(), BlockM,
                                           BlocksX, BlockK, sizeof(InputT));
    }

    dim3 gridDim() const override {
        return detail::multiBlockGrid(tileX(), tileY(), this->mM, this->mN);
    }

    bool checkSizes() const override {
        return detail::multiBlockSizesFit(tileX(), tileY(), BlockK, this->mM, this->mN, this->mK);
    }

    bool checkQuirks() const override {
        const uint32_t ws = waveSize();
        // The instance lookup runs first, on every call.
        const bool kernelImplCheck =
            this->template dispatchRuleKernelFunc<TestKernelFunc, DispatchRules>() != nullptr;
        // Workgroup-level staging spreads the tiles over whole waves.
        const bool wgQuirksCheck = !detail::kIsWorkgroupLevel<GemmConfig> ||
                                   (ws != 0 && this->mTBlockX % ws == 0);
        // Wave-level staging needs every wave to own at least one block.
        const bool waveQuirksCheck =
            !detail::kIsWaveLevel<GemmConfig> || (BlocksX > 0 && BlocksY > 0);
        if (!Base::checkQuirks()) return false;
        return kernelImplCheck && wgQuirksCheck && waveQuirksCheck &&
               this->template dispatchRule<DispatchRules>();
    }
};

}  // namespace velmosa
