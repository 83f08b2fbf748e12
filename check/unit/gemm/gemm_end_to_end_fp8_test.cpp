// End-to-end GEMM cases: 8-bit floating inputs.
#include "gemm_end_to_end.hpp"

namespace {

using gemm_end_to_end::checkType;

TEST(GemmEndToEnd, EightBitFloatInputs) {
    // These inputs have no reference phase, so checkCase compares D after exec with the kernel's
    // own layout and C.
    checkType<__zel_fp8_e4m3, float, 32>("f8");
    checkType<__zel_fp8_e4m3_fnuz, float, 32>("f8(fnuz)");
    checkType<__zel_fp8_e5m2, float, 32>("bf8");
    checkType<__zel_fp8_e5m2_fnuz, float, 32>("bf8(fnuz)");
}

}  // namespace
