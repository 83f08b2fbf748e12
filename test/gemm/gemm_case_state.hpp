// The per-case state of a GEMM kernel object that does not depend on its
// template arguments: the case, its leading dimensions, the run protocol,
// the flags and the measured figures. The kernel base derives from it, so
// the work on it (gemm_case_state, gemm_geometry, gemm_timing,
// gemm_reference, gemm_report) is compiled once for all configurations and
// takes the state itself.
#pragma once

#include <cstdint>

#include <velmosa/velmosa.hpp>

namespace velmosa {

struct ProblemParams;

// The initialisers are the constructed values, which the kernel base's
// reset() restores. The kernel base inherits the state protected, so the
// fields are protected members of every kernel class.
struct GemmCaseState {
    uint32_t mTBlockX = 0;
    uint32_t mTBlockY = 0;
    uint32_t mM = 0;
    uint32_t mN = 0;
    uint32_t mK = 0;
    uint32_t mLda = 0;
    uint32_t mLdb = 0;
    uint32_t mLdc = 0;
    uint32_t mLdd = 0;
    uint32_t mColdRuns = 1;
    uint32_t mHotRuns = 5;
    bool mRunFlag = true;
    bool mValidationResult = false;
    double mMaxRelativeError = 0.0;
    float64_t mElapsedTimeMs = 0.0;
    float64_t mTotalGFlops = 0.0;
    float64_t mMeasuredTFlopsPerSec = 0.0;
    int32_t mEfficiency = -1;
    float64_t mRefMeasuredTFlopsPerSec = 0.0;
    int32_t mRefEfficiency = -1;
};

namespace detail {

// Stores the case: the run flag set and the validation cleared, the thread
// block and sizes with their low 32 bits, and the leading dimensions of the
// layouts (row-major: the column count, column-major: the row count).
void storeGemmCase(GemmCaseState& state, const ProblemParams& problem, bool rowMajorA,
                   bool rowMajorB, bool rowMajorC, bool rowMajorD);

}  // namespace detail
}  // namespace velmosa
