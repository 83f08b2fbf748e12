// Argument checks of vantor_gemm_ex, and its translation into one product
// of the host GEMM engine.
#pragma once

#include <host_gemm/host_gemm.hpp>

#include "vantor/vantor.h"

namespace vantor_impl {

struct GemmArguments {
    vantor_handle handle;
    vantor_operation transA, transB;
    vantor_int m, n, k;
    const void* alpha;
    const void* a;
    vantor_datatype aType;
    vantor_int lda;
    const void* b;
    vantor_datatype bType;
    vantor_int ldb;
    const void* beta;
    const void* c;
    vantor_datatype cType;
    vantor_int ldc;
    void* d;
    vantor_datatype dType;
    vantor_int ldd;
    vantor_datatype computeType;
    vantor_gemm_algo algo;
};

// The engine's view of a checked call.
struct GemmProblem {
    uint64_t m, n, k;
    host_gemm::Compute compute;
    host_gemm::Scalar alpha, beta;
    host_gemm::Matrix a, b, c;
    host_gemm::OutMatrix d;
};

// Checks the arguments in the order handle, operations, sizes, leading
// dimensions, algorithm, datatypes, pointers (scalars, then matrices, each
// lying in device memory). On success fills `problem` (m or n zero: an
// empty problem that needs no work).
vantor_status checkGemm(const GemmArguments& args, GemmProblem* problem);

}  // namespace vantor_impl
