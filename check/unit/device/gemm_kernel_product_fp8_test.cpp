// The GEMM kernels' products for the four 8-bit float inputs.
#include "gemm_kernel_product.hpp"

namespace {

using Fp8Triples = ::testing::Types<
    Triple<__zel_fp8_e4m3, float, float>, Triple<__zel_fp8_e4m3_fnuz, float, float>,
    Triple<__zel_fp8_e5m2, float, float>, Triple<__zel_fp8_e5m2_fnuz, float, float>>;
INSTANTIATE_TYPED_TEST_SUITE_P(Fp8, GemmKernelProduct, Fp8Triples);

}  // namespace
