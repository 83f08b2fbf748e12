// The GEMM kernels' products for the 32-bit float inputs, in a unit apart
// from the 16-bit ones so that neither dominates the build.
#include "gemm_kernel_product.hpp"

namespace {

using FloatTriples =
    ::testing::Types<Triple<float, float, float>, Triple<velmosa_xfloat32, float, float>>;
INSTANTIATE_TYPED_TEST_SUITE_P(Float32Bit, GemmKernelProduct, FloatTriples);

}  // namespace
