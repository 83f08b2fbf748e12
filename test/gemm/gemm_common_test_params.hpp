// The parameter lists every GEMM catalogue combines with its kernel list.
// A catalogue's own parameters derive from this and may hide any list.
#pragma once

#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include <velmosa/velmosa.hpp>

namespace velmosa {

struct GemmCommonTestParams {
    using AlphaT = float64_t;
    using BetaT = float64_t;
    using ThreadBlockT = std::pair<int64_t, int64_t>;
    using ProblemSizeT = std::tuple<int64_t, int64_t, int64_t>;

    // (ws, 4), (2 ws, 2), (4 ws, 1) for the device's wave size ws.
    static std::vector<ThreadBlockT> threadBlocks();
    // (M, N, K), small and skinny shapes first, then squares up to 5120.
    static std::vector<ProblemSizeT> problemSizes();
    static std::vector<AlphaT> alphas();
    static std::vector<BetaT> betas();
};

}  // namespace velmosa
