// vantor_gemm_ex: D = alpha * op(A) * op(B) + beta * C on device memory,
// computed on the host, synchronously.
#include <new>

#include <c_interface/enum_argument.hpp>

#include "gemm_arguments.hpp"
#include "library_state.hpp"
#include "vantor/vantor.h"
#include "zel/emulation.h"

// Runs in three stages: count the call, let checkGemm validate and translate the arguments, then
// hand the problem to the engine.
extern "C" vantor_status vantor_gemm_ex(
    vantor_handle handle, vantor_operation transA, vantor_operation transB, vantor_int m,
    vantor_int n, vantor_int k, const void* alpha, const void* a, vantor_datatype a_type,
    vantor_int lda, const void* b, vantor_datatype b_type, vantor_int ldb, const void* beta,
    const void* c, vantor_datatype c_type, vantor_int ldc, void* d, vantor_datatype d_type,
    vantor_int ldd, vantor_datatype compute_type, vantor_gemm_algo algo,
    int32_t /*solution_index*/, uint32_t /*flags*/) {
    using namespace vantor_impl;
    using c_interface::enumValue;
    // Counted before any argument is checked, so rejected calls count too and an injected fault
    // wins over an invalid argument.
    if (countCall(Operation::GemmEx)) return vantor_status_internal_error;
    // Positional initialisation: the order must match the fields of GemmArguments, and swapping
    // two of the same type, such as lda and ldb, would still compile.
    const GemmArguments args{handle, enumValue(transA), enumValue(transB), m, n, k, alpha,
                             a, enumValue(a_type), lda, b, enumValue(b_type), ldb, beta,
                             c, enumValue(c_type), ldc, d, enumValue(d_type), ldd,
                             enumValue(compute_type), enumValue(algo)};
    GemmProblem problem;
    const vantor_status status = checkGemm(args, &problem);
    // An empty problem returns success here, without running the engine or moving the event clock.
    if (status != vantor_status_success || problem.m == 0 || problem.n == 0) return status;
    // No exception may cross the C interface, so each one becomes a status.
    try {
        host_gemm::gemm(problem.m, problem.n, problem.k, problem.compute, problem.alpha, problem.a,
                        problem.b, problem.beta, problem.c, problem.d);
    } catch (const std::bad_alloc&) {
        return vantor_status_memory_error;
    } catch (...) {
        return vantor_status_internal_error;
    }
    // The work is done on the device's timeline: the fixed event clock moves on.
    zel_emulation::libraryCallRan();
    return vantor_status_success;
}
