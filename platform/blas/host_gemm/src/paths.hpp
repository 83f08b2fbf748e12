// The engine's two computations: through a float or double BLAS product,
// and exact 8-bit integer products.
#pragma once

#include "host_gemm/host_gemm.hpp"

namespace host_gemm::detail {

template <typename T>  // float or double
void floatGemm(uint64_t m, uint64_t n, uint64_t k, T alpha, const Matrix& a, const Matrix& b,
               T beta, const Matrix& c, const OutMatrix& d);

void integerGemm(uint64_t m, uint64_t n, uint64_t k, int32_t alpha, const Matrix& a,
                 const Matrix& b, int32_t beta, const Matrix& c, const OutMatrix& d);

}  // namespace host_gemm::detail
