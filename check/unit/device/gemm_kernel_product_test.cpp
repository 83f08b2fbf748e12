// The GEMM kernels' products for the 16-bit float inputs.
#include "gemm_kernel_product.hpp"

namespace {

using HalfTriples = ::testing::Types<Triple<zel_bfloat16, float, float>, Triple<_Float16, float, float>,
                                     Triple<__half, float, float>>;
INSTANTIATE_TYPED_TEST_SUITE_P(Float16Bit, GemmKernelProduct, HalfTriples);

}  // namespace
