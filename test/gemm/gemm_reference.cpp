#include "gemm/gemm_reference.hpp"

#include <functional>

#include "performance.hpp"
#include "vantor_reference.hpp"

namespace velmosa {
namespace detail {

void runReferenceGemm(const ReferenceTypes& types, const GemmCaseState& state,
                      const GemmScalars& scalars, const GemmBuffers& buffers) {
    const vantor_int m = static_cast<vantor_int>(state.mM);
    const vantor_int n = static_cast<vantor_int>(state.mN);
    const vantor_int k = static_cast<vantor_int>(state.mK);
    vantor_handle handle = nullptr;
    CHECK_VANTOR_ERROR(vantor_create_handle(&handle));
    const vantor_status gemmStatus = dispatch_Vantor(
        handle, types.opA, types.opB, m, n, k, scalars.alpha, buffers.a, types.a,
        static_cast<vantor_int>(state.mLda), buffers.b, types.b,
        static_cast<vantor_int>(state.mLdb), scalars.beta, buffers.c, types.c, m, buffers.d,
        types.d, m, types.compute, vantor_gemm_algo_standard, 0, 0);
    CHECK_VANTOR_ERROR(gemmStatus);
    vantor_destroy_handle(handle);
}

void runReferencePhase(const ReferenceTypes& types, GemmCaseState& state,
                       const GemmScalars& scalars, const GemmBuffers& buffers, PeakFunc peak) {
    std::function<void()> refKernel = [&]() { runReferenceGemm(types, state, scalars, buffers); };
    const double elapsedTimeMs = timeRuns(RunRef(refKernel), state.mColdRuns, state.mHotRuns);
    const double devicePeakGFlopsPerSec = peak();
    const double measuredTFlopsPerSec =
        calculateTFlopsPerSec(state.mM, state.mN, state.mK, elapsedTimeMs) * state.mHotRuns;
    state.mRefMeasuredTFlopsPerSec = measuredTFlopsPerSec;
    state.mRefEfficiency =
        efficiencyPercent(state.mRefMeasuredTFlopsPerSec, devicePeakGFlopsPerSec);
}

}  // namespace detail
}  // namespace velmosa
