// The vendor BLAS reference of a GEMM case, compiled once for all kernel
// configurations.
#pragma once

#include <cstdint>

#include <vantor/vantor.h>

#include "gemm/gemm_case_state.hpp"
#include "gemm/gemm_timing.hpp"

namespace velmosa {
namespace detail {

// How one kernel configuration's buffers go to the library.
struct ReferenceTypes {
    vantor_operation opA;
    vantor_operation opB;
    vantor_datatype a;
    vantor_datatype b;
    vantor_datatype c;
    vantor_datatype d;
    vantor_datatype compute;
};

// One complete library call: a new handle, the gemm of the case with C read
// and D written column-major with leading dimension M, the handle
// destroyed.
void runReferenceGemm(const ReferenceTypes& types, const GemmCaseState& state,
                      const GemmScalars& scalars, const GemmBuffers& buffers);

// Times the library call under the kernel's cold/hot protocol and stores
// the reference throughput and efficiency against the peak.
void runReferencePhase(const ReferenceTypes& types, GemmCaseState& state,
                       const GemmScalars& scalars, const GemmBuffers& buffers, PeakFunc peak);

}  // namespace detail
}  // namespace velmosa
