// The single-block GEMM kernel class: each wave computes one block tile.
#pragma once

#include <cstdint>

#include <zel_device/gemm_kernels.h>

#include "gemm/gemm_kernel_base.hpp"
#include "gemm/gemm_kernel_base_dispatch_impl.hpp"
#include "gemm/gemm_PGR0_LB0_MP0_SB_NC/device/kernel_predicates.hpp"

namespace velmosa {

template <uint32_t BlockM, uint32_t BlockN, uint32_t BlockK, typename InputT, typename OutputT,
          typename ComputeT, typename LayoutA, typename LayoutB, typename LayoutC, typename LayoutD>
struct Kernel_PGR0_LB0_MP0_SB_NC
    : public GemmKernelBase<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT, LayoutA, LayoutB,
                            LayoutC, LayoutD> {
    using Base = GemmKernelBase<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT, LayoutA, LayoutB,
                                LayoutC, LayoutD>;
    using typename Base::KernelFunc;

    Kernel_PGR0_LB0_MP0_SB_NC() = default;
    ~Kernel_PGR0_LB0_MP0_SB_NC() override {}

    template <uint32_t TBlockX, uint32_t TBlockY, uint32_t WaveSize, uint32_t ArchId>
    using TestGuard = gemm_PGR0_LB0_MP0_SB_NC_guard<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT,
                                                    TBlockX, TBlockY, WaveSize, ArchId>;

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
            return &gemm_PGR0_LB0_MP0_SB_NC<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT,
                                            LayoutA, LayoutB, LayoutC, LayoutD, TBlockX, TBlockY,
                                            WaveSize, ArchId>;
        }
    };

protected:
    KernelFunc kernelImpl() const override {
        return this->template dispatchRuleKernelFunc<TestKernelFunc, DispatchRules>();
    }

    bool checkQuirks() const override {
        return Base::checkQuirks() && this->template dispatchRule<DispatchRules>();
    }
};

}  // namespace velmosa
