/* The BLAS library called from C. */
#include "c_calls.h"

vantor_status cVantorGemmEx(vantor_handle handle, unsigned transA, unsigned transB, vantor_int m,
                            vantor_int n, vantor_int k, const void* alpha, const void* a,
                            unsigned aType, vantor_int lda, const void* b, unsigned bType,
                            vantor_int ldb, const void* beta, const void* c, unsigned cType,
                            vantor_int ldc, void* d, unsigned dType, vantor_int ldd,
                            unsigned computeType, unsigned algo) {
    return vantor_gemm_ex(handle, (vantor_operation)transA, (vantor_operation)transB, m, n, k,
                          alpha, a, (vantor_datatype)aType, lda, b, (vantor_datatype)bType, ldb,
                          beta, c, (vantor_datatype)cType, ldc, d, (vantor_datatype)dType, ldd,
                          (vantor_datatype)computeType, (vantor_gemm_algo)algo, 0, 0);
}

const char* cVantorStatusToString(unsigned status) {
    return vantor_status_to_string((vantor_status)status);
}
