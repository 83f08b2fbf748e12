// End-to-end GEMM cases: 32-bit floating inputs.
#include "gemm_end_to_end.hpp"

namespace {

using gemm_end_to_end::checkType;

TEST(GemmEndToEnd, Float32Inputs) {
    checkType<float, float, 16>("f32");
    checkType<velmosa_xfloat32, float, 16>("xf32");
}

}  // namespace
