// In-process access to a multi-block kernel class: its protected geometry,
// admission checks and case fields, and a case set up on it.
#pragma once

#include <cstdint>
#include <velmosa/velmosa.hpp>

#include "gemm/gemm_PGR0_LB0_MP0_MB_NC/detail/kernel_impl.hpp"

namespace elkvar_check {

using velmosa::col_major;
using velmosa::row_major;

template <uint32_t BlockM, uint32_t BlockN, uint32_t BlockK, typename InputT, typename OutputT,
          typename ComputeT, typename LayoutA, typename LayoutB, typename LayoutCD,
          uint32_t BlocksX, uint32_t BlocksY>
using MultiBlock =
    velmosa::Kernel_PGR0_LB0_MP0_MB_NC<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT, LayoutA,
                                       LayoutB, LayoutCD, LayoutCD, BlocksX, BlocksY>;

template <typename Kernel>
struct Open : Kernel {
    using Kernel::blockDim;
    using Kernel::checkQuirks;
    using Kernel::checkSizes;
    using Kernel::gridDim;
    using Kernel::kernelImpl;
    using Kernel::mAlpha;
    using Kernel::mBeta;
    using Kernel::mK;
    using Kernel::mLda;
    using Kernel::mLdb;
    using Kernel::mLdc;
    using Kernel::mLdd;
    using Kernel::mM;
    using Kernel::mN;
    using Kernel::mRunFlag;
    using typename Kernel::Base;

    // The kernel base's own grid and size rule, the latter with this
    // class's grid.
    dim3 baseGridDim() const { return Base::gridDim(); }
    bool baseCheckSizes() const { return Base::checkSizes(); }

    void setupCase(uint32_t tBlockX, uint32_t tBlockY, uint32_t m, uint32_t n, uint32_t k) {
        this->setup(velmosa::ProblemParams{{tBlockX, tBlockY}, {m, n, k}, 2.0, 2.0});
    }
};

}  // namespace elkvar_check
