// The fields of a GEMM kernel object that do not depend on its template
// arguments, seen through pointers, so that the work on them is compiled
// once for all kernel configurations rather than in every instance.
#pragma once

#include <cstdint>

#include "gemm/gemm_kernel_base.hpp"

namespace velmosa {
namespace detail {

struct GemmCaseFields {
    uint32_t* tBlockX;
    uint32_t* tBlockY;
    uint32_t* m;
    uint32_t* n;
    uint32_t* k;
    uint32_t* lda;
    uint32_t* ldb;
    uint32_t* ldc;
    uint32_t* ldd;
    void* alpha;  // of the kernel's compute type
    void* beta;
    uint32_t* coldRuns;
    uint32_t* hotRuns;
    bool* runFlag;
    bool* validationResult;
    double* maxRelativeError;
    double* elapsedTimeMs;
    double* totalGFlops;
    double* measuredTFlopsPerSec;
    int32_t* efficiency;
    double* refMeasuredTFlopsPerSec;
    int32_t* refEfficiency;
};

// Every field back to its constructed value: zeros, one cold and five hot
// runs, runnable, not validated, -1 for both efficiencies.
void resetGemmCase(const GemmCaseFields& fields);

// Stores the case: the run flag set and the validation cleared, the thread
// block and sizes with their low 32 bits, and the leading dimensions of the
// layouts (row-major: the column count, column-major: the row count).
void storeGemmCase(const GemmCaseFields& fields, const ProblemParams& problem, bool rowMajorA,
                   bool rowMajorB, bool rowMajorC, bool rowMajorD);

}  // namespace detail
}  // namespace velmosa
