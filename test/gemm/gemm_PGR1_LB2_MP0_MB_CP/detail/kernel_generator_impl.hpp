// Turns a cooperative catalogue entry into a kernel object.
#pragma once

#include <memory>
#include <tuple>

#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/detail/kernel_impl.hpp"

namespace velmosa {

struct KernelGenerator_PGR1_LB2_MP0_MB_CP {
    using ResultT = std::shared_ptr<KernelI>;

    // Entry: input, output and compute type, BlockM, BlockN, BlockK (as
    // integral constants), layout of A, of B, of C and D, of the staged
    // tiles, the cooperation configuration, BlocksX and BlocksY (integral
    // constants).
    template <typename InputT, typename OutputT, typename ComputeT, typename BlockM,
              typename BlockN, typename BlockK, typename LayoutA, typename LayoutB,
              typename LayoutCD, typename LayoutLds, typename GemmConfig, typename BlocksX,
              typename BlocksY>
    static ResultT generate(
        std::tuple<InputT, OutputT, ComputeT, BlockM, BlockN, BlockK, LayoutA, LayoutB, LayoutCD,
                   LayoutLds, GemmConfig, BlocksX, BlocksY>) {
        return adoptKernel(new Kernel_PGR1_LB2_MP0_MB_CP<
            BlockM::value, BlockN::value, BlockK::value, InputT, OutputT, ComputeT, LayoutA,
            LayoutB, LayoutCD, LayoutCD, LayoutLds, GemmConfig, BlocksX::value, BlocksY::value>());
    }
};

}  // namespace velmosa
