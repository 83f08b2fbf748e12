/*
 * Supplies the default thread blocks, sizes and scalars; only the thread blocks depend on the
 * installed device, the rest are constants.
 */
#include "gemm/gemm_common_test_params.hpp"

#include "singleton.hpp"
#include "zel_device.hpp"

namespace velmosa {

std::vector<GemmCommonTestParams::ThreadBlockT> GemmCommonTestParams::threadBlocks() {
    const int ws = LazySingleton<ZelDevice>::instance()->warpSize();
    // Each shape holds 4 * ws threads: ws = 32 gives (32, 4), (64, 2) and (128, 1).
    return {{ws, 4}, {2 * ws, 2}, {4 * ws, 1}};
}

std::vector<GemmCommonTestParams::ProblemSizeT> GemmCommonTestParams::problemSizes() {
    return {{64, 64, 1024},     {32, 64, 1024},     {64, 32, 1024},     {256, 256, 1024},
            {2048, 64, 1024},   {64, 2048, 1024},   {512, 512, 512},    {1024, 1024, 1024},
            {2048, 2048, 2048}, {2560, 2560, 2560}, {3072, 3072, 3072}, {3584, 3584, 3584},
            {4096, 4096, 4096}, {5120, 5120, 5120}};
}

std::vector<GemmCommonTestParams::AlphaT> GemmCommonTestParams::alphas() {
    return {2.0};
}

std::vector<GemmCommonTestParams::BetaT> GemmCommonTestParams::betas() {
    return {2.0};
}

}  // namespace velmosa
