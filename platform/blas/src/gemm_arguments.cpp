/*
 * Turns the raw arguments of one GEMM call into a problem the host engine can run, or into the
 * status that explains the refusal. Checks run from cheap value tests to device memory lookups,
 * and each later step relies on the earlier ones: sizes are known to be non-negative before they
 * widen, and the datatype triple is known before byte extents are computed. Transposition is not
 * carried out here; it becomes a row-major flag on the operand.
 */
#include "gemm_arguments.hpp"

#include <cstring>

#include "device_memory.hpp"
#include "handles.hpp"

namespace vantor_impl {

namespace {

using host_gemm::Compute;
using host_gemm::Type;

// One input type serves both A and B, and one output type both C and D, so mixed pairs cannot be
// expressed in the table.
struct Combination {
    vantor_datatype ab, cd, compute;
    Type input, output;
    Compute engineCompute;
};

// The supported (A and B, C and D, compute) datatype triples.
constexpr Combination kCombinations[] = {
    {vantor_datatype_f16_r, vantor_datatype_f32_r, vantor_datatype_f32_r, Type::F16, Type::F32,
     Compute::F32},
    {vantor_datatype_bf16_r, vantor_datatype_f32_r, vantor_datatype_f32_r, Type::BF16, Type::F32,
     Compute::F32},
    {vantor_datatype_f32_r, vantor_datatype_f32_r, vantor_datatype_f32_r, Type::F32, Type::F32,
     Compute::F32},
    {vantor_datatype_f64_r, vantor_datatype_f64_r, vantor_datatype_f64_r, Type::F64, Type::F64,
     Compute::F64},
    {vantor_datatype_i8_r, vantor_datatype_i32_r, vantor_datatype_i32_r, Type::I8, Type::I32,
     Compute::I32},
};

// Returns a pointer into the static table, or null when the triple is unsupported. For example, i8
// inputs with i32 output and i32 compute match the last row, while i8 inputs with f32 output match
// none.
const Combination* findCombination(const GemmArguments& args) {
    if (args.aType != args.bType || args.cType != args.dType) return nullptr;
    for (const auto& combination : kCombinations) {
        if (DatatypeValueT(combination.ab) == args.aType &&
            DatatypeValueT(combination.cd) == args.cType &&
            DatatypeValueT(combination.compute) == args.computeType) {
            return &combination;
        }
    }
    return nullptr;
}

// Real types: the conjugate transpose is the transpose.
bool transposed(OperationValueT op) { return op != OperationValueT(vantor_operation_none); }

bool validOperation(OperationValueT op) {
    return c_interface::isNamed(op, {vantor_operation_none, vantor_operation_transpose,
                                     vantor_operation_conjugate_transpose});
}

// The scalar's width follows the compute type, not the matrix type: f16 inputs still take a 4-byte
// float alpha. Copying the bytes puts no alignment demand on the caller's address.
host_gemm::Scalar readScalar(const void* address, Compute compute) {
    host_gemm::Scalar scalar{};
    switch (compute) {
        case Compute::F32: std::memcpy(&scalar.f32, address, sizeof scalar.f32); break;
        case Compute::F64: std::memcpy(&scalar.f64, address, sizeof scalar.f64); break;
        case Compute::I32: std::memcpy(&scalar.i32, address, sizeof scalar.i32); break;
    }
    return scalar;
}

// A matrix of rows x cols (as the product sees it) lies in device memory.
bool inDevice(const void* data, Type type, uint64_t rows, uint64_t cols, bool rowMajor,
              uint64_t ld) {
    const uint64_t elements = host_gemm::extent(rows, cols, rowMajor, ld);
    uint64_t bytes = 0;
    // A byte count that wraps past 64 bits could look small enough to fit an allocation, so
    // overflow counts as not in device memory.
    if (__builtin_mul_overflow(elements, host_gemm::typeSize(type), &bytes)) return false;
    // With zero elements the pointer is not looked up.
    return elements == 0 || inDeviceMemory(data, bytes);
}

}  // namespace

// Failures up to the datatype check leave `problem` untouched; a later pointer failure leaves it
// holding only the sizes. Callers may read the remaining fields only after success with m and n
// both nonzero.
vantor_status checkGemm(const GemmArguments& args, GemmProblem* problem) {
    if (args.handle == nullptr || !isLiveHandle(args.handle)) return vantor_status_invalid_handle;
    if (!validOperation(args.transA) || !validOperation(args.transB)) {
        return vantor_status_invalid_value;
    }
    // Must come before the casts below, where -1 would turn into 2^64 - 1.
    if (args.m < 0 || args.n < 0 || args.k < 0) return vantor_status_invalid_size;

    // op(A) is m x k: stored m x k column-major, or its transpose, which
    // is the row-major m x k matrix with the same leading dimension.
    const bool rowA = transposed(args.transA);
    // Same rule for op(B), which is k x n. With k = 3, n = 2 and B transposed, B is read as a
    // row-major 3 x 2 matrix, so ldb is measured against n = 2 rather than k = 3.
    const bool rowB = transposed(args.transB);
    const uint64_t m = uint64_t(args.m), n = uint64_t(args.n), k = uint64_t(args.k);
    if (args.lda < 0 || uint64_t(args.lda) < host_gemm::minLd(m, k, rowA) ||
        args.ldb < 0 || uint64_t(args.ldb) < host_gemm::minLd(k, n, rowB) ||
        args.ldc < 0 || uint64_t(args.ldc) < host_gemm::minLd(m, n, false) ||
        args.ldd < 0 || uint64_t(args.ldd) < host_gemm::minLd(m, n, false)) {
        return vantor_status_invalid_size;
    }
    // D is written in place over C only when both have the same layout.
    if (args.c == args.d && args.ldc != args.ldd) return vantor_status_invalid_size;
    if (args.algo != AlgoValueT(vantor_gemm_algo_standard)) return vantor_status_invalid_value;
    // Looked up before the empty-result return, so an unsupported triple fails even when m or n is
    // zero.
    const Combination* combination = findCombination(args);
    if (combination == nullptr) return vantor_status_not_implemented;

    *problem = GemmProblem{};
    problem->m = m;
    problem->n = n;
    problem->k = k;
    // Returns before the pointer checks, so an empty result accepts null scalars and matrices.
    if (m == 0 || n == 0) return vantor_status_success;  // nothing to compute

    // Needed even when k is zero, since both scalars are read through these pointers below.
    if (args.alpha == nullptr || args.beta == nullptr) return vantor_status_invalid_pointer;
    // A and B may be null only when k is zero; C must be given even if beta is zero.
    if ((k > 0 && (args.a == nullptr || args.b == nullptr)) || args.c == nullptr ||
        args.d == nullptr) {
        return vantor_status_invalid_pointer;
    }
    const Type in = combination->input, out = combination->output;
    if (!inDevice(args.a, in, m, k, rowA, uint64_t(args.lda)) ||
        !inDevice(args.b, in, k, n, rowB, uint64_t(args.ldb)) ||
        !inDevice(args.c, out, m, n, false, uint64_t(args.ldc)) ||
        !inDevice(args.d, out, m, n, false, uint64_t(args.ldd))) {
        return vantor_status_invalid_pointer;
    }

    problem->compute = combination->engineCompute;
    problem->alpha = readScalar(args.alpha, problem->compute);
    problem->beta = readScalar(args.beta, problem->compute);
    problem->a = {args.a, in, rowA, uint64_t(args.lda)};
    problem->b = {args.b, in, rowB, uint64_t(args.ldb)};
    problem->c = {args.c, out, false, uint64_t(args.ldc)};
    problem->d = {args.d, out, false, uint64_t(args.ldd)};
    return vantor_status_success;
}

}  // namespace vantor_impl
