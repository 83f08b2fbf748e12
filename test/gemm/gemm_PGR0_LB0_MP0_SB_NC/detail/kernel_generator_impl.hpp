// Turns a single-block catalogue entry into a kernel object.
#pragma once

#include <memory>
#include <tuple>

#include "gemm/gemm_PGR0_LB0_MP0_SB_NC/detail/kernel_impl.hpp"

namespace velmosa {

struct KernelGenerator_PGR0_LB0_MP0_SB_NC {
    using ResultT = std::shared_ptr<KernelI>;

    // Entry: input, output and compute type, BlockM, BlockN, BlockK (as
    // integral constants), layout of A, of B, and of C and D.
    template <typename InputT, typename OutputT, typename ComputeT, typename BlockM, typename BlockN,
              typename BlockK, typename LayoutA, typename LayoutB, typename LayoutCD>
    static ResultT generate(
        std::tuple<InputT, OutputT, ComputeT, BlockM, BlockN, BlockK, LayoutA, LayoutB, LayoutCD>) {
        return adoptKernel(new Kernel_PGR0_LB0_MP0_SB_NC<BlockM::value, BlockN::value, BlockK::value,
                                                          InputT, OutputT, ComputeT, LayoutA, LayoutB,
                                                          LayoutCD, LayoutCD>());
    }
};

}  // namespace velmosa
