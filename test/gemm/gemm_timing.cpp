/*
 * Launches one GEMM kernel and turns its event timings into throughput figures. runKernelPhase
 * drives a case: it hands the launch callable to timeRuns, which calls it cold and then hot, and
 * derives work and rates from the summed time. The results go into the GemmCaseState, from which
 * launchGemmKernel reads the sizes and leading dimensions.
 */
#include "gemm/gemm_timing.hpp"

#include "performance.hpp"
#include "zel_check.hpp"

namespace velmosa {
namespace detail {

void launchGemmKernel(const void* function, dim3 grid, dim3 block, uint32_t ldsBytes,
                      const GemmCaseState& state, const GemmScalars& scalars,
                      const GemmBuffers& buffers) {
    // The launch copies its arguments; these are the values it reads.
    uint32_t m = state.mM, n = state.mN, k = state.mK;
    uint32_t lda = state.mLda, ldb = state.mLdb, ldc = state.mLdc, ldd = state.mLdd;
    // Buffer pointers of every element type share one representation.
    const void* a = buffers.a;
    const void* b = buffers.b;
    const void* c = buffers.c;
    void* d = buffers.d;
    // The kernel receives its arguments in this order. alpha and beta go in without an address-of
    // because they already point at their values, whose type is not known here.
    void* args[] = {&m,   &n,   &k,   &a,   &b,   &c,           &d,
                    &lda, &ldb, &ldc, &ldd, scalars.alpha, scalars.beta};
    zelExtLaunchKernel(function, grid, block, args, ldsBytes, nullptr, nullptr, nullptr, 0);
    CHECK_ZEL_ERROR(zelGetLastError());
}

double timeRuns(RunRef run, uint32_t coldRuns, uint32_t hotRuns) {
    zelEvent_t startEvent = nullptr;
    zelEvent_t stopEvent = nullptr;
    CHECK_ZEL_ERROR(zelEventCreate(&startEvent));
    CHECK_ZEL_ERROR(zelEventCreate(&stopEvent));

    for (uint32_t i = 0; i < coldRuns; ++i) {
        run();
    }
    CHECK_ZEL_ERROR(zelEventRecord(stopEvent, nullptr));
    CHECK_ZEL_ERROR(zelEventSynchronize(stopEvent));

    double elapsedTimeMs = 0.0;
    for (uint32_t i = 0; i < hotRuns; ++i) {
        CHECK_ZEL_ERROR(zelEventRecord(startEvent, nullptr));
        run();
        CHECK_ZEL_ERROR(zelEventRecord(stopEvent, nullptr));
        // The wait lets both events complete before their distance is read, and keeps hot runs
        // from overlapping.
        CHECK_ZEL_ERROR(zelEventSynchronize(stopEvent));
        float timeMs = 0.0f;
        CHECK_ZEL_ERROR(zelEventElapsedTime(&timeMs, startEvent, stopEvent));
        elapsedTimeMs += static_cast<double>(timeMs);
    }

    CHECK_ZEL_ERROR(zelEventDestroy(startEvent));
    CHECK_ZEL_ERROR(zelEventDestroy(stopEvent));
    return elapsedTimeMs;
}

void runKernelPhase(RunRef launch, GemmCaseState& state, PeakFunc peak) {
    const uint32_t m = state.mM, n = state.mN, k = state.mK;
    state.mElapsedTimeMs = timeRuns(launch, state.mColdRuns, state.mHotRuns);
    const double devicePeakGFlopsPerSec = peak();
    state.mTotalGFlops = gemmGFlops(m, n, k);
    // GFlop per millisecond is TFlop per second: the mean of one hot run.
    state.mMeasuredTFlopsPerSec =
        calculateTFlopsPerSec(m, n, k, state.mElapsedTimeMs) * state.mHotRuns;
    state.mEfficiency = efficiencyPercent(state.mMeasuredTFlopsPerSec, devicePeakGFlopsPerSec);
}

// Each factor is widened before multiplying: 4096 cubed is 2^36, which would wrap in uint32_t.
double gemmGFlops(uint32_t m, uint32_t n, uint32_t k) {
    return 2.0 * static_cast<double>(m) * static_cast<double>(n) * static_cast<double>(k) * 1.0e-9;
}

}  // namespace detail
}  // namespace velmosa
