// Argument checks of vantor_gemm_ex, and its translation into one product
// of the host GEMM engine.
#pragma once

#include <c_interface/enum_argument.hpp>
#include <host_gemm/host_gemm.hpp>

#include "vantor/vantor.h"

namespace vantor_impl {

using OperationValueT = c_interface::EnumValueT<vantor_operation>;
using DatatypeValueT = c_interface::EnumValueT<vantor_datatype>;
using AlgoValueT = c_interface::EnumValueT<vantor_gemm_algo>;

// The enumeration arguments as the caller's integers (c_interface::enumValue),
// which the checks compare with the named values.
struct GemmArguments {
    vantor_handle handle;
    OperationValueT transA, transB;
    vantor_int m, n, k;
    const void* alpha;
    const void* a;
    DatatypeValueT aType;
    vantor_int lda;
    const void* b;
    DatatypeValueT bType;
    vantor_int ldb;
    const void* beta;
    const void* c;
    DatatypeValueT cType;
    vantor_int ldc;
    void* d;
    DatatypeValueT dType;
    vantor_int ldd;
    DatatypeValueT computeType;
    AlgoValueT algo;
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
