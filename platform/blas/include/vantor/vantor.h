// Vendor BLAS library (vantor): mixed-precision GEMM on device memory.
// Usable from C and C++.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Handle values come from a counter that starts at 1 and are cast to this pointer type, so a
// handle points at no object and must not be dereferenced.
typedef struct _vantor_handle* vantor_handle;
// Signed, so sizes and leading dimensions can arrive negative; checkGemm rejects those before it
// widens them to uint64_t.
typedef int32_t vantor_int;

// A status added here also needs a case in vantor_status_to_string, or it prints as undefined.
typedef enum vantor_status_ {
    vantor_status_success = 0,
    vantor_status_invalid_handle = 1,
    vantor_status_not_implemented = 2,
    vantor_status_invalid_pointer = 3,
    vantor_status_invalid_size = 4,
    vantor_status_memory_error = 5,
    vantor_status_internal_error = 6,
    vantor_status_invalid_value = 11,
} vantor_status;

typedef enum vantor_operation_ {
    vantor_operation_none = 111,
    vantor_operation_transpose = 112,
    vantor_operation_conjugate_transpose = 113,
} vantor_operation;

// Only the triples listed in kCombinations work together; a datatype outside them gives
// vantor_status_not_implemented.
typedef enum vantor_datatype_ {
    vantor_datatype_f16_r = 150,
    vantor_datatype_f32_r = 151,
    vantor_datatype_f64_r = 152,
    vantor_datatype_i8_r = 160,
    vantor_datatype_i32_r = 162,
    vantor_datatype_bf16_r = 168,
} vantor_datatype;

typedef enum vantor_gemm_algo_ {
    vantor_gemm_algo_standard = 0,
} vantor_gemm_algo;

vantor_status vantor_create_handle(vantor_handle* handle);
// Destroying a handle twice returns vantor_status_invalid_handle the second time, because handle
// values are never reused.
vantor_status vantor_destroy_handle(vantor_handle handle);

// D = alpha * op(A) * op(B) + beta * C, column-major C and D.
vantor_status vantor_gemm_ex(vantor_handle handle, vantor_operation transA, vantor_operation transB,
                             vantor_int m, vantor_int n, vantor_int k, const void* alpha,
                             const void* a, vantor_datatype a_type, vantor_int lda, const void* b,
                             vantor_datatype b_type, vantor_int ldb, const void* beta,
                             const void* c, vantor_datatype c_type, vantor_int ldc, void* d,
                             vantor_datatype d_type, vantor_int ldd, vantor_datatype compute_type,
                             vantor_gemm_algo algo, int32_t solution_index, uint32_t flags);

// Returns a string literal, which the caller must not free.
const char* vantor_status_to_string(vantor_status status);

#ifdef __cplusplus
}  // extern "C"
#endif
