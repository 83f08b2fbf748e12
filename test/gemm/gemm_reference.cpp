#include "gemm/gemm_reference.hpp"

#include <functional>

#include "performance.hpp"
#include "vantor_reference.hpp"

namespace velmosa {
namespace detail {

void runReferenceGemm(const ReferenceTypes& types, const GemmCaseFields& fields,
                      const GemmBuffers& buffers) {
    const vantor_int m = static_cast<vantor_int>(*fields.m);
    const vantor_int n = static_cast<vantor_int>(*fields.n);
    const vantor_int k = static_cast<vantor_int>(*fields.k);
    vantor_handle handle = nullptr;
    CHECK_VANTOR_ERROR(vantor_create_handle(&handle));
    const vantor_status gemmStatus = dispatch_Vantor(
        handle, types.opA, types.opB, m, n, k, fields.alpha, buffers.a, types.a,
        static_cast<vantor_int>(*fields.lda), buffers.b, types.b,
        static_cast<vantor_int>(*fields.ldb), fields.beta, buffers.c, types.c, m, buffers.d, types.d,
        m, types.compute, vantor_gemm_algo_standard, 0, 0);
    CHECK_VANTOR_ERROR(gemmStatus);
    vantor_destroy_handle(handle);
}

void runReferencePhase(const ReferenceTypes& types, const GemmCaseFields& fields,
                       const GemmBuffers& buffers, PeakFunc peak) {
    std::function<void()> refKernel = [&]() { runReferenceGemm(types, fields, buffers); };
    const double elapsedTimeMs = timeRuns(RunRef(refKernel), *fields.coldRuns, *fields.hotRuns);
    const double devicePeakGFlopsPerSec = peak();
    const double measuredTFlopsPerSec =
        calculateTFlopsPerSec(*fields.m, *fields.n, *fields.k, elapsedTimeMs) * *fields.hotRuns;
    *fields.refMeasuredTFlopsPerSec = measuredTFlopsPerSec;
    *fields.refEfficiency =
        efficiencyPercent(*fields.refMeasuredTFlopsPerSec, devicePeakGFlopsPerSec);
}

}  // namespace detail
}  // namespace velmosa
