// The vendor BLAS reference product and the fatal check of its statuses.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <vantor/vantor.h>

#include "program_exit.hpp"

// A failing BLAS call ends the program. Written on one line, as the checks
// of zel_check.hpp, so that every compiler reports the same line.
#define CHECK_VANTOR_ERROR(expression)                                             \
    do {                                                                           \
        const vantor_status vantorCheckStatus = (expression);                      \
        if (vantorCheckStatus != vantor_status_success) {                          \
            std::fprintf(stderr, "Vantor error: '%s'(%d) at %s:%d\n",              \
                         vantor_status_to_string(vantorCheckStatus),               \
                         static_cast<int>(vantorCheckStatus), __FILE__, __LINE__); \
            ::velmosa::exitAfterFatalError();                                      \
        }                                                                          \
    } while (false)

namespace velmosa {

// One mixed-precision gemm call, with the arguments passed on unchanged.
inline vantor_status dispatch_Vantor(vantor_handle handle, vantor_operation transA,
                                     vantor_operation transB, vantor_int m, vantor_int n,
                                     vantor_int k, const void* alpha, const void* a,
                                     vantor_datatype a_type, vantor_int lda, const void* b,
                                     vantor_datatype b_type, vantor_int ldb, const void* beta,
                                     const void* c, vantor_datatype c_type, vantor_int ldc, void* d,
                                     vantor_datatype d_type, vantor_int ldd,
                                     vantor_datatype compute_type, vantor_gemm_algo algo,
                                     int32_t solution_index, uint32_t flags) {
    // The status goes back unexamined, so a caller that wants a failure to end the program wraps
    // the call in CHECK_VANTOR_ERROR. The matrices and both scalars are untyped pointers: the
    // compiler cannot tell whether a_type really describes a, and a mismatch would go unnoticed
    // here. Neighbouring parameters often share a type, as m, n and k do, so swapping two of them
    // still compiles; keep the order the same in the signature and in this call. Input c is const
    // and the output goes through d, each with its own type and leading dimension.
    return vantor_gemm_ex(handle, transA, transB, m, n, k, alpha, a, a_type, lda, b, b_type, ldb,
                          beta, c, c_type, ldc, d, d_type, ldd, compute_type, algo, solution_index,
                          flags);
}

}  // namespace velmosa
