// Parameter lists of the DLRM benchmark catalogues.
#pragma once

#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include "dlrm/dlrm_kernel_base.hpp"
#include "singleton.hpp"
#include "zel_device.hpp"

namespace velmosa {

struct DlrmTestParams {
    using ThreadBlockT = std::pair<int64_t, int64_t>;
    using ProblemSizeT = std::tuple<int64_t, int64_t, int64_t>;

    // Two waves in x, read from the device when the list is built.
    static std::vector<ThreadBlockT> threadBlocks() {
        const int x = 2 * LazySingleton<ZelDevice>::instance()->warpSize();
        return {ThreadBlockT(static_cast<int64_t>(x), 1)};
    }

    // (M, K, B)
    static std::vector<ProblemSizeT> problemSizes() {
        return {ProblemSizeT(32, 32, 64), ProblemSizeT(32, 128, 64), ProblemSizeT(128, 128, 64),
                ProblemSizeT(1024, 1024, 64)};
    }

    static std::vector<DlrmDirection_t> passDirections() {
        return {DlrmDirection_t::Forward, DlrmDirection_t::Backward};
    }
};

}  // namespace velmosa
