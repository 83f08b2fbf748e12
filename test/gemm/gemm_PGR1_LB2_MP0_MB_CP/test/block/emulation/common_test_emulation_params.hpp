// Parameter lists of the block-level emulation suites: one thread block and
// one small size, so each kernel makes exactly one test.
#pragma once

#include <vector>

#include "gemm/gemm_common_test_params.hpp"
#include "singleton.hpp"
#include "zel_device.hpp"

namespace velmosa {

struct EmulationCommonTestParams : public GemmCommonTestParams {
    // (2 ws, 2) for the device's wave size ws.
    static std::vector<ThreadBlockT> threadBlocks() {
        const int ws = LazySingleton<ZelDevice>::instance()->warpSize();
        return {{2 * ws, 2}};
    }

    static std::vector<ProblemSizeT> problemSizes() { return {{256, 256, 256}}; }
};

}  // namespace velmosa
