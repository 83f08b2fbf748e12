// vantor_gemm_ex products against a plain host product, for every supported
// datatype combination and both operations on each operand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <vantor/vantor.h>
#include <zel/zel_types.h>

#include "host_matrix.hpp"

namespace {

using gemm_test::DeviceCopy;
using gemm_test::HostMatrix;

// Compares products computed by vantor_gemm_ex in device memory with values worked out on the
// host. A Combination ties the host element types to the datatype codes of the call, and the typed
// suite runs the same checks for each one. Its check method fills host matrices, computes the
// expected D, copies the matrices to the device, makes the call and compares the buffers with
// their padding. The separate tests below cover a zero beta, an update in place and integer
// arithmetic that wraps.
template <typename In, typename Out, vantor_datatype AB, vantor_datatype CD>
struct Combination {
    using InputT = In;
    using OutputT = Out;
    // alpha and beta: float for every float output, else the output type.
    using ComputeT = Out;
    // A and B share this code, while C, D and the compute type share kCD.
    static constexpr vantor_datatype kAB = AB;
    static constexpr vantor_datatype kCD = CD;
};

using Combinations = ::testing::Types<
    Combination<_Float16, float, vantor_datatype_f16_r, vantor_datatype_f32_r>,
    Combination<zel_bfloat16, float, vantor_datatype_bf16_r, vantor_datatype_f32_r>,
    Combination<float, float, vantor_datatype_f32_r, vantor_datatype_f32_r>,
    Combination<double, double, vantor_datatype_f64_r, vantor_datatype_f64_r>,
    Combination<signed char, int32_t, vantor_datatype_i8_r, vantor_datatype_i32_r>>;

// Ties a library handle to a scope, so it is released even when an ASSERT leaves the test early.
// The constructor uses EXPECT because ASSERT returns from its function and cannot be used in a
// constructor; after a failed create the handle stays null.
class Handle {
public:
    Handle() { EXPECT_EQ(vantor_create_handle(&mHandle), vantor_status_success); }
    ~Handle() { vantor_destroy_handle(mHandle); }
    vantor_handle get() const { return mHandle; }

private:
    vantor_handle mHandle = nullptr;
};

template <typename C>
class VantorProduct : public ::testing::Test {
protected:
    using In = typename C::InputT;
    using Out = typename C::OutputT;
    using Compute = typename C::ComputeT;

    // D = alpha * op(A) * op(B) + beta * C with every leading dimension
    // `pad` above its minimum; D's padding must stay as it was.
    void check(vantor_operation opA, vantor_operation opB, int m, int n, int k, double alpha,
               double beta, int pad) {
        SCOPED_TRACE(::testing::Message() << "opA " << opA << " opB " << opB << " m " << m
                                          << " n " << n << " k " << k);
        // A transposed operand is stored row by row, which is the same memory as its transpose
        // stored column by column. So a and b can be read by the indices of op(A) and op(B) in
        // both cases. With m = 7, k = 9 and pad = 3, A has a leading dimension of 10 untransposed
        // and 12 transposed.
        const bool rowA = opA == vantor_operation_transpose;
        const bool rowB = opB == vantor_operation_transpose;
        HostMatrix<In> a(m, k, rowA, (rowA ? k : m) + pad, 0);
        HostMatrix<In> b(k, n, rowB, (rowB ? n : k) + pad, 0);
        HostMatrix<Out> c(m, n, false, m + pad, 0);
        // D gets a leading dimension one larger than C's, so a mix-up of ldc and ldd puts values
        // in the wrong place. The 77 marks cells that have not been written.
        HostMatrix<Out> d(m, n, false, m + pad + 1, 77);
        a.fillPattern(1, 2);
        b.fillPattern(2, 2);
        c.fillPattern(3, 3);

        // Starting from a copy of d keeps 77 in the padding, and the loops replace just the m x n
        // elements. Comparing whole buffers then catches writes into the padding too.
        HostMatrix<Out> expected = d;
        for (int r = 0; r < m; ++r) {
            for (int col = 0; col < n; ++col) {
                expected.set(r, col, gemm_test::referenceElement(a, b, c, alpha, beta, r, col));
            }
        }

        DeviceCopy<In> devA(a.data), devB(b.data);
        DeviceCopy<Out> devC(c.data), devD(d.data);
        // The library receives these by pointer, so they must have the type that the compute type
        // names: -3.0 turns into the integer -3 for the i32 combination.
        const Compute alphaValue = Compute(alpha), betaValue = Compute(beta);
        Handle handle;
        // A failed ASSERT leaves check but not its caller, so the remaining operation pairs still
        // run.
        ASSERT_EQ(vantor_gemm_ex(handle.get(), opA, opB, m, n, k, &alphaValue, devA.get(), C::kAB,
                                 int(a.ld), devB.get(), C::kAB, int(b.ld), &betaValue, devC.get(),
                                 C::kCD, int(c.ld), devD.get(), C::kCD, int(d.ld), C::kCD,
                                 vantor_gemm_algo_standard, 0, 0),
                  vantor_status_success);
        const std::vector<Out> result = devD.read();
        EXPECT_EQ(gemm_test::differences(result, expected.data), "");
        EXPECT_EQ(gemm_test::differences(devC.read(), c.data), "") << "C is read-only";
    }
};

TYPED_TEST_SUITE(VantorProduct, Combinations);

TYPED_TEST(VantorProduct, MatchesHostProductForEveryOperationPair) {
    for (const auto opA : {vantor_operation_none, vantor_operation_transpose}) {
        for (const auto opB : {vantor_operation_none, vantor_operation_transpose}) {
            // The sizes 7, 5 and 9 all differ, so a swapped dimension cannot go unnoticed. The
            // call needs this-> because the base class depends on the template parameter.
            this->check(opA, opB, 7, 5, 9, 2.0, -3.0, 3);
        }
    }
}

TYPED_TEST(VantorProduct, HandlesDegenerateInnerSizeAndScalars) {
    this->check(vantor_operation_none, vantor_operation_none, 4, 3, 0, 2.0, 3.0, 1);  // D = beta C
    // With alpha 0 and beta 1, D must equal C whatever the product is.
    this->check(vantor_operation_transpose, vantor_operation_none, 3, 4, 5, 0.0, 1.0, 1);
    // The smallest product, with A, B and C at their minimum leading dimension; D still has one
    // cell of padding, as its leading dimension is 2.
    this->check(vantor_operation_none, vantor_operation_transpose, 1, 1, 1, -1.0, 0.0, 0);
}

// With beta 0 the library does not read C: not-a-number in C does not reach D.
TEST(VantorGemm, ZeroBetaIgnoresC) {
    const int m = 3, n = 2, k = 2;
    HostMatrix<float> a(m, k, false, m, 1), b(k, n, false, k, 1);
    HostMatrix<float> c(m, n, false, m, std::numeric_limits<float>::quiet_NaN());
    // D starts as not-a-number as well, so an element that the call skipped fails the comparison
    // below.
    HostMatrix<float> d(m, n, false, m, std::numeric_limits<float>::signaling_NaN());
    DeviceCopy<float> devA(a.data), devB(b.data), devC(c.data), devD(d.data);
    const float alpha = 1, beta = 0;
    Handle handle;
    ASSERT_EQ(vantor_gemm_ex(handle.get(), vantor_operation_none, vantor_operation_none, m, n, k,
                             &alpha, devA.get(), vantor_datatype_f32_r, m, devB.get(),
                             vantor_datatype_f32_r, k, &beta, devC.get(), vantor_datatype_f32_r, m,
                             devD.get(), vantor_datatype_f32_r, m, vantor_datatype_f32_r,
                             vantor_gemm_algo_standard, 0, 0),
              vantor_status_success);
    // Ones times ones over k = 2 terms give 2. A not-a-number equals nothing, itself included, so
    // one that got through would fail here.
    for (float value : devD.read()) EXPECT_EQ(value, float(k));
}

// C and D may be one buffer, updated in place.
TEST(VantorGemm, UpdatesInPlaceWhenCIsD) {
    const int m = 4, n = 3, k = 2;
    // Both leading dimensions of the shared buffer are m; different ones would be refused for C
    // and D in one place.
    HostMatrix<double> a(m, k, false, m, 1), b(k, n, false, k, 2), cd(m, n, false, m, 5);
    DeviceCopy<double> devA(a.data), devB(b.data), devCD(cd.data);
    const double alpha = 1, beta = 2;
    Handle handle;
    ASSERT_EQ(vantor_gemm_ex(handle.get(), vantor_operation_none, vantor_operation_none, m, n, k,
                             &alpha, devA.get(), vantor_datatype_f64_r, m, devB.get(),
                             vantor_datatype_f64_r, k, &beta, devCD.get(), vantor_datatype_f64_r,
                             m, devCD.get(), vantor_datatype_f64_r, m, vantor_datatype_f64_r,
                             vantor_gemm_algo_standard, 0, 0),
              vantor_status_success);
    // The product gives 1 * 2 * 2 = 4 and beta * C gives 2 * 5 = 10, so each element is 14. An
    // element written before its old value was read would break this.
    for (double value : devCD.read()) EXPECT_EQ(value, 2.0 * 2 + 2 * 5);
}

// 8-bit products sum exactly where a float accumulator would round, and
// alpha and beta wrap like 32-bit integer arithmetic.
TEST(VantorGemm, IntegerProductsAreExact) {
    // Any 15 successive terms add up to 126 * -385 = -48510, and 4099 terms hold 273 such runs, or
    // -13243230 before the last four terms. Times alpha = 65537 this goes far past 32 bits, so the
    // result has to wrap.
    const int m = 3, n = 2, k = 4099;
    // A is stored by rows with leading dimension k, which matches the transposed operation in the
    // call.
    HostMatrix<signed char> a(m, k, true, k, 0), b(k, n, false, k, 0);
    HostMatrix<int32_t> c(m, n, false, m, 0), d(m, n, false, m, 0);
    for (int r = 0; r < m; ++r) {
        for (int l = 0; l < k; ++l) a.set(r, l, (l + r) % 3 == 0 ? -128 : 127);
    }
    for (int l = 0; l < k; ++l) {
        for (int col = 0; col < n; ++col) b.set(l, col, (l + col) % 5 == 0 ? 127 : -128);
    }
    c.fillPattern(4, 100);
    const int32_t alpha = 65537, beta = -7;
    std::vector<int32_t> expected(size_t(m * n));
    for (int col = 0; col < n; ++col) {
        for (int r = 0; r < m; ++r) {
            int64_t sum = 0;
            for (int l = 0; l < k; ++l) sum += int64_t(a.at(r, l)) * int64_t(b.at(l, col));
            // Unsigned arithmetic wraps modulo 2^32, while signed overflow is undefined in C++.
            // Cutting the 64-bit sum to its low 32 bits first loses nothing, since the low bits of
            // a product depend only on the low bits of its factors. The -7 becomes 4294967289,
            // which acts as -7 modulo 2^32.
            const uint32_t wrapped =
                uint32_t(alpha) * uint32_t(sum) + uint32_t(beta) * uint32_t(int32_t(c.at(r, col)));
            // Column by column with leading dimension m, the layout of D, so the two vectors
            // compare directly without padding.
            expected[size_t(col * m + r)] = int32_t(wrapped);
        }
    }
    DeviceCopy<signed char> devA(a.data), devB(b.data);
    DeviceCopy<int32_t> devC(c.data), devD(d.data);
    Handle handle;
    ASSERT_EQ(vantor_gemm_ex(handle.get(), vantor_operation_transpose, vantor_operation_none, m, n,
                             k, &alpha, devA.get(), vantor_datatype_i8_r, k, devB.get(),
                             vantor_datatype_i8_r, k, &beta, devC.get(), vantor_datatype_i32_r, m,
                             devD.get(), vantor_datatype_i32_r, m, vantor_datatype_i32_r,
                             vantor_gemm_algo_standard, 0, 0),
              vantor_status_success);
    EXPECT_EQ(devD.read(), expected);
}

}  // namespace
