// End-to-end GEMM cases: 64-bit floating inputs and 8-bit integers, in a
// unit apart from the 32-bit ones so that neither dominates the build.
#include "gemm_end_to_end.hpp"

namespace {

using gemm_end_to_end::checkType;

TEST(GemmEndToEnd, Float64AndInteger8Inputs) {
    checkType<double, double, 16>("f64");
    checkType<signed char, int, 16>("i8");
}

}  // namespace
