// End-to-end GEMM cases: 32- and 64-bit floating inputs, and 8-bit integers.
#include "gemm_end_to_end.hpp"

namespace {

using gemm_end_to_end::checkType;

TEST(GemmEndToEnd, WideFloatAndIntegerInputs) {
    checkType<float, float, 16>("f32");
    checkType<velmosa_xfloat32, float, 16>("xf32");
    checkType<double, double, 16>("f64");
    checkType<signed char, int, 16>("i8");
}

}  // namespace
