// End-to-end GEMM cases: 16-bit floating inputs.
#include "gemm_end_to_end.hpp"

namespace {

using gemm_end_to_end::checkType;

TEST(GemmEndToEnd, SixteenBitInputs) {
    checkType<zel_bfloat16, float, 16>("bf16");
    checkType<_Float16, float, 16>("f16");
    checkType<__half, float, 16>("h16");
}

}  // namespace
