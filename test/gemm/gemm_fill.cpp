#include "gemm/gemm_fill.hpp"

#include <zel/zel_types.h>
#include <velmosa/velmosa.hpp>

#include "common.hpp"

namespace velmosa {
namespace detail {

template <typename DataT, typename Layout>
void gemmFill(DataT* mat, uint32_t m, uint32_t n) {
    MatrixUtil<Layout>::template fillLaunchKernel<DataT>(mat, m, n);
}

template <typename DataT, typename Layout>
void gemmFillValue(DataT* mat, uint32_t m, uint32_t n, DataT value) {
    MatrixUtil<Layout>::template fillValLaunchKernel<DataT>(mat, m, n, value);
}

#define VELMOSA_GEMM_FILL(TYPE)                                         \
    template void gemmFill<TYPE, row_major>(TYPE*, uint32_t, uint32_t); \
    template void gemmFill<TYPE, col_major>(TYPE*, uint32_t, uint32_t);
#define VELMOSA_GEMM_FILL_VALUE(TYPE)                                              \
    template void gemmFillValue<TYPE, row_major>(TYPE*, uint32_t, uint32_t, TYPE); \
    template void gemmFillValue<TYPE, col_major>(TYPE*, uint32_t, uint32_t, TYPE);

// Inputs A and B.
VELMOSA_GEMM_FILL(zel_bfloat16)
VELMOSA_GEMM_FILL(_Float16)
VELMOSA_GEMM_FILL(__half)
VELMOSA_GEMM_FILL(velmosa_xfloat32)
VELMOSA_GEMM_FILL(__zel_fp8_e4m3)
VELMOSA_GEMM_FILL(__zel_fp8_e5m2)
VELMOSA_GEMM_FILL(__zel_fp8_e4m3_fnuz)
VELMOSA_GEMM_FILL(__zel_fp8_e5m2_fnuz)
VELMOSA_GEMM_FILL(signed char)
// Inputs and outputs C and D.
VELMOSA_GEMM_FILL(float)
VELMOSA_GEMM_FILL(double)
VELMOSA_GEMM_FILL(int)
VELMOSA_GEMM_FILL_VALUE(float)
VELMOSA_GEMM_FILL_VALUE(double)
VELMOSA_GEMM_FILL_VALUE(int)

#undef VELMOSA_GEMM_FILL
#undef VELMOSA_GEMM_FILL_VALUE

}  // namespace detail
}  // namespace velmosa
