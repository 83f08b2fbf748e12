/*
 * Launches a GEMM kernel, times repeated runs with device events and turns the time into
 * throughput and efficiency. runKernelPhase ties the steps together: timeRuns yields a summed
 * time, and the figures derived from it are stored through the pointers in GemmCaseFields.
 */
#include "gemm/gemm_timing.hpp"

#include "performance.hpp"
#include "zel_check.hpp"

namespace velmosa {
namespace detail {

void launchGemmKernel(const void* function, dim3 grid, dim3 block, uint32_t ldsBytes,
                      const GemmCaseFields& fields, const GemmBuffers& buffers) {
    // Buffer pointers of every element type share one representation.
    const void* a = buffers.a;
    const void* b = buffers.b;
    const void* c = buffers.c;
    void* d = buffers.d;
    // Each entry is the address of an argument, hence the local copies of the buffer pointers. The
    // order must match the kernel's parameter list.
    void* args[] = {fields.m,   fields.n,   fields.k,   &a,         &b,           &c,         &d,
                    fields.lda, fields.ldb, fields.ldc, fields.ldd, fields.alpha, fields.beta};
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
    // Drains the cold runs so that their work does not spill into the first hot measurement;
    // stopEvent is recorded again for each hot run.
    CHECK_ZEL_ERROR(zelEventRecord(stopEvent, nullptr));
    CHECK_ZEL_ERROR(zelEventSynchronize(stopEvent));

    double elapsedTimeMs = 0.0;
    for (uint32_t i = 0; i < hotRuns; ++i) {
        CHECK_ZEL_ERROR(zelEventRecord(startEvent, nullptr));
        run();
        CHECK_ZEL_ERROR(zelEventRecord(stopEvent, nullptr));
        CHECK_ZEL_ERROR(zelEventSynchronize(stopEvent));
        float timeMs = 0.0f;
        CHECK_ZEL_ERROR(zelEventElapsedTime(&timeMs, startEvent, stopEvent));
        elapsedTimeMs += static_cast<double>(timeMs);
    }

    CHECK_ZEL_ERROR(zelEventDestroy(startEvent));
    CHECK_ZEL_ERROR(zelEventDestroy(stopEvent));
    return elapsedTimeMs;
}

// For m = n = k = 1000 and 10 hot runs totalling 20 ms, one run is 2 GFlop, the throughput 2 / 20
// * 10 = 1 TFlop/s, and the efficiency 25 percent of a 4000 GFlop/s peak. With no hot runs the
// throughput is NaN and the efficiency 0.
void runKernelPhase(RunRef launch, const GemmCaseFields& fields, PeakFunc peak) {
    const uint32_t m = *fields.m, n = *fields.n, k = *fields.k;
    *fields.elapsedTimeMs = timeRuns(launch, *fields.coldRuns, *fields.hotRuns);
    const double devicePeakGFlopsPerSec = peak();
    *fields.totalGFlops = gemmGFlops(m, n, k);
    // GFlop per millisecond is TFlop per second: the mean of one hot run.
    *fields.measuredTFlopsPerSec =
        calculateTFlopsPerSec(m, n, k, *fields.elapsedTimeMs) * *fields.hotRuns;
    *fields.efficiency = efficiencyPercent(*fields.measuredTFlopsPerSec, devicePeakGFlopsPerSec);
}

// The factor 2 counts one multiply and one add. Widening before multiplying keeps large dimensions
// from wrapping in 32 bits.
double gemmGFlops(uint32_t m, uint32_t n, uint32_t k) {
    return 2.0 * static_cast<double>(m) * static_cast<double>(n) * static_cast<double>(k) * 1.0e-9;
}

}  // namespace detail
}  // namespace velmosa
