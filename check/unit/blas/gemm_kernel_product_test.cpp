// The GEMM kernels' products for the 16- and 32-bit float inputs.
#include "gemm_kernel_product.hpp"

namespace {

using FloatTriples =
    ::testing::Types<Triple<zel_bfloat16, float, float>, Triple<_Float16, float, float>,
                     Triple<__half, float, float>, Triple<float, float, float>,
                     Triple<velmosa_xfloat32, float, float>>;
INSTANTIATE_TYPED_TEST_SUITE_P(Float, GemmKernelProduct, FloatTriples);

}  // namespace
