// The GEMM kernels' products for double, 8-bit integer and half-output inputs.
#include "gemm_kernel_product.hpp"

namespace {

using WideTriples = ::testing::Types<Triple<double, double, double>, Triple<signed char, int, int>,
                                     Triple<_Float16, _Float16, float>>;
INSTANTIATE_TYPED_TEST_SUITE_P(Wide, GemmKernelProduct, WideTriples);

}  // namespace
