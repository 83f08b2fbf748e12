/*
 * Writes the part of a kernel object's state that has no template-dependent type, through the
 * caller's pointers, so changes land directly in that object. A reset zeroes the sizes and a store
 * fills them in. Neither touches alpha or beta, which are untyped pointers here.
 */
#include "gemm/gemm_case_fields.hpp"

namespace velmosa {
namespace detail {

void resetGemmCase(const GemmCaseFields& fields) {
    *fields.tBlockX = 0;
    *fields.tBlockY = 0;
    *fields.m = 0;
    *fields.n = 0;
    *fields.k = 0;
    *fields.lda = 0;
    *fields.ldb = 0;
    *fields.ldc = 0;
    *fields.ldd = 0;
    *fields.coldRuns = 1;
    *fields.hotRuns = 5;
    *fields.runFlag = true;
    *fields.validationResult = false;
    *fields.maxRelativeError = 0.0;
    *fields.elapsedTimeMs = 0.0;
    *fields.totalGFlops = 0.0;
    *fields.measuredTFlopsPerSec = 0.0;
    *fields.efficiency = -1;
    *fields.refMeasuredTFlopsPerSec = 0.0;
    *fields.refEfficiency = -1;
}

// Run counts, timings and efficiencies keep their earlier values; only a reset restores them.
void storeGemmCase(const GemmCaseFields& fields, const ProblemParams& problem, bool rowMajorA,
                   bool rowMajorB, bool rowMajorC, bool rowMajorD) {
    *fields.runFlag = true;
    *fields.validationResult = false;
    *fields.tBlockX = static_cast<uint32_t>(problem.threadBlockSize.first);
    *fields.tBlockY = static_cast<uint32_t>(problem.threadBlockSize.second);
    // The leading dimensions come from these narrowed values: for 64 x 32 x 1024, lda is 1024
    // row-major or 64 column-major.
    const uint32_t m = static_cast<uint32_t>(std::get<0>(problem.problemSize));
    const uint32_t n = static_cast<uint32_t>(std::get<1>(problem.problemSize));
    const uint32_t k = static_cast<uint32_t>(std::get<2>(problem.problemSize));
    *fields.m = m;
    *fields.n = n;
    *fields.k = k;
    *fields.lda = rowMajorA ? k : m;
    *fields.ldb = rowMajorB ? n : k;
    *fields.ldc = rowMajorC ? n : m;
    *fields.ldd = rowMajorD ? n : m;
}

}  // namespace detail
}  // namespace velmosa
