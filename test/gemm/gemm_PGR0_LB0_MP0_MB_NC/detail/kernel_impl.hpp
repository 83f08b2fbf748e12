// The non-cooperative multi-block GEMM kernel class: each wave computes
// BlocksX x BlocksY block tiles of D on its own.
#pragma once

#include <cstdint>
#include <ostream>

#include <zel_device/gemm_kernels.h>

#include "gemm/gemm_PGR0_LB0_MP0_MB_NC/detail/kernel_geometry.hpp"
#include "gemm/gemm_PGR0_LB0_MP0_MB_NC/device/kernel_predicates.hpp"
#include "gemm/gemm_kernel_base.hpp"
#include "gemm/gemm_kernel_base_dispatch_impl.hpp"
#include "singleton.hpp"
#include "zel_device.hpp"

namespace velmosa {

template <uint32_t BlockM, uint32_t BlockN, uint32_t BlockK, typename InputT, typename OutputT,
          typename ComputeT, typename LayoutA, typename LayoutB, typename LayoutC, typename LayoutD,
          uint32_t BlocksX, uint32_t BlocksY>
struct Kernel_PGR0_LB0_MP0_MB_NC
    : public GemmKernelBase<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT, LayoutA, LayoutB,
                            LayoutC, LayoutD> {
    using Base = GemmKernelBase<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT, LayoutA, LayoutB,
                                LayoutC, LayoutD>;
    using typename Base::KernelFunc;

    Kernel_PGR0_LB0_MP0_MB_NC() = default;
    ~Kernel_PGR0_LB0_MP0_MB_NC() override {}

    template <uint32_t TBlockX, uint32_t TBlockY, uint32_t WaveSize, uint32_t ArchId>
    using TestGuard = gemm_PGR0_LB0_MP0_MB_NC_guard<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT,
                                                    BlocksX, BlocksY, TBlockX, TBlockY, WaveSize,
                                                    ArchId>;

    // The guard's rules as a function of the key, for the dispatch tables:
    // this variant has only the rules common to every GEMM kernel.
    struct DispatchRules {
        static constexpr bool builds(const detail::DispatchKey& key) {
            return detail::commonRulesBuild(detail::kCommonClassFacts<BlockM, BlockN, BlockK, InputT>,
                                            key.tBlockX, key.tBlockY, key.waveSize,
                                            kTargets.row(key.archId));
        }
    };

    // The device-kernel instance of a key; the dispatch names it only for
    // the keys its rules build.
    template <uint32_t TBlockX, uint32_t TBlockY, uint32_t WaveSize, uint32_t ArchId>
    struct TestKernelFunc {
        static constexpr KernelFunc value() {
            return &gemm_PGR0_LB0_MP0_MB_NC<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT,
                                            LayoutA, LayoutB, LayoutC, LayoutD, BlocksX, BlocksY,
                                            TBlockX, TBlockY, WaveSize, ArchId>;
        }
    };

    // The block counts lead the base's columns, in skipped rows too.
    std::ostream& printHeader(std::ostream& stream) const override {
        detail::writeMultiBlockHeader(stream);
        return Base::printHeader(stream);
    }

    std::ostream& printKernel(std::ostream& stream) const override {
        detail::writeMultiBlockColumns(stream, BlocksX, BlocksY);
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

    dim3 gridDim() const override {
        return detail::multiBlockGrid(tileX(), tileY(), this->mM, this->mN);
    }

    // One whole tile and one block depth suffice: partial tiles at the edges
    // are computed by the extra blocks of the grid.
    bool checkSizes() const override {
        return detail::multiBlockSizesFit(tileX(), tileY(), BlockK, this->mM, this->mN, this->mK);
    }

    // Wherever the guard admits a key, the dispatch has an instance for it,
    // so no separate test of the handle is needed.
    bool checkQuirks() const override {
        return Base::checkQuirks() && this->template dispatchRule<DispatchRules>();
    }
};

}  // namespace velmosa
