/*
 * Overwrites a kernel's flags, thread block, sizes and leading dimensions with those of a new
 * case; run counts and measured figures stay as they were.
 */
#include "gemm/gemm_case_state.hpp"

#include "gemm/gemm_kernel_base.hpp"

namespace velmosa {
namespace detail {

void storeGemmCase(GemmCaseState& state, const ProblemParams& problem, bool rowMajorA,
                   bool rowMajorB, bool rowMajorC, bool rowMajorD) {
    state.mRunFlag = true;
    state.mValidationResult = false;
    state.mTBlockX = static_cast<uint32_t>(problem.threadBlockSize.first);
    state.mTBlockY = static_cast<uint32_t>(problem.threadBlockSize.second);
    const uint32_t m = static_cast<uint32_t>(std::get<0>(problem.problemSize));
    const uint32_t n = static_cast<uint32_t>(std::get<1>(problem.problemSize));
    const uint32_t k = static_cast<uint32_t>(std::get<2>(problem.problemSize));
    state.mM = m;
    state.mN = n;
    state.mK = k;
    // A is m x k, B k x n, C and D m x n, without padding: m=64, k=32 gives lda 32 row-major, 64
    // column-major.
    state.mLda = rowMajorA ? k : m;
    state.mLdb = rowMajorB ? n : k;
    state.mLdc = rowMajorC ? n : m;
    state.mLdd = rowMajorD ? n : m;
}

}  // namespace detail
}  // namespace velmosa
