// harvel's one configuration: _Float16 inputs in 16x16x16 tiles, 2 x 2
// blocks per wave, A column-major, B, C and D row-major, on a 64 x 64 x 64
// problem with thread block (2 ws, 2).
#pragma once

#include <memory>
#include <tuple>
#include <vector>

#include "kernel_generator.hpp"
#include "gemm/gemm_PGR0_LB0_MP0_MB_NC/detail/kernel_generator_impl.hpp"
#include "gemm/gemm_PGR0_LB0_MP0_MB_NC/test/common_test_params.hpp"
#include "gemm/gemm_PGR0_LB0_MP0_MB_NC/test/kernel_lists.hpp"
#include "singleton.hpp"
#include "zel_device.hpp"

namespace velmosa {

struct TestParams : public CommonTestParams {
    using Kernels =
        std::tuple<std::tuple<_Float16, float, float, multi_block::Value<16>, multi_block::Value<16>,
                              multi_block::Value<16>, col_major, row_major, row_major,
                              multi_block::Value<2>, multi_block::Value<2>>>;

    static std::vector<std::shared_ptr<KernelI>> kernels() {
        return KernelGenerator<Kernels, KernelGenerator_PGR0_LB0_MP0_MB_NC>::generate();
    }

    // (2 ws, 2) for the device's wave size ws: a 64 x 64 tile of D, so one
    // thread block covers the whole problem.
    static std::vector<ThreadBlockT> threadBlocks() {
        const int ws = LazySingleton<ZelDevice>::instance()->warpSize();
        return {{2 * ws, 2}};
    }

    static std::vector<ProblemSizeT> problemSizes() { return {{64, 64, 64}}; }
};

}  // namespace velmosa
