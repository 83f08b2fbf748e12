// vantor_gemm_ex argument checks, handle life cycle and status names.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <vantor/emulation.h>
#include <vantor/vantor.h>

#include "c_calls.h"
#include "host_matrix.hpp"

namespace {

using gemm_test::DeviceCopy;

// A valid f32 call (A 4 x 3, B 3 x 5, both untransposed) that each case
// spoils in one way. Made from C, so that an enumeration argument can be
// any value of its integer type.
struct Call {
    // The handle and the pointers have no defaults: SetUp fills them in, and a Call made without
    // it is not ready to run.
    vantor_handle handle;
    unsigned opA = vantor_operation_none, opB = vantor_operation_none;
    // The matrices are column-major, so these sizes take 4 * 3 = 12 elements of A, 3 * 5 = 15 of B
    // and 4 * 5 = 20 of C and D. The fixture's B, C and D hold exactly that many, and A has 8 to
    // spare.
    vantor_int m = 4, n = 5, k = 3;
    const void* alpha;
    const void* a;
    unsigned aType = vantor_datatype_f32_r;
    // Each leading dimension is the smallest valid one: m for A, C and D, k for B. One less is
    // already an error case below.
    vantor_int lda = 4;
    const void* b;
    unsigned bType = vantor_datatype_f32_r;
    vantor_int ldb = 3;
    const void* beta;
    const void* c;
    unsigned cType = vantor_datatype_f32_r;
    vantor_int ldc = 4;
    void* d;
    unsigned dType = vantor_datatype_f32_r;
    vantor_int ldd = 4;
    unsigned computeType = vantor_datatype_f32_r;
    unsigned algo = vantor_gemm_algo_standard;

    vantor_status run() const {
        return cVantorGemmEx(handle, opA, opB, m, n, k, alpha, a, aType, lda, b, bType, ldb, beta,
                             c, cType, ldc, d, dType, ldd, computeType, algo);
    }
};

struct ErrorCase {
    const char* name;
    std::function<void(Call&)> spoil;
    vantor_status expected;
};

// Gives each test a new handle, new device buffers and a valid call that ties them together.
// googletest builds a fresh fixture per test, so what one test writes to D does not reach another.
// Tests copy mCall before changing it; the copies point at the same scalars and buffers, which
// live as long as the fixture.
class VantorArguments : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(vantor_emulation::setFaults(""));
        // A failed assertion here skips the test body but not TearDown, which then passes a null
        // handle; CreateAndDestroy checks that this only yields an error status.
        ASSERT_EQ(vantor_create_handle(&mHandle), vantor_status_success);
        mCall.handle = mHandle;
        mCall.alpha = &mAlpha;
        mCall.beta = &mBeta;
        mCall.a = mA.get();
        mCall.b = mB.get();
        mCall.c = mC.get();
        mCall.d = mD.get();
    }
    void TearDown() override { vantor_destroy_handle(mHandle); }

    vantor_handle mHandle = nullptr;
    // With A, B and C all ones and k = 3, a valid call makes each element of D 1 * 3 + 1 * 1 = 4.
    float mAlpha = 1, mBeta = 1;
    // Large enough for every shape below; the host array stays to compare against.
    DeviceCopy<float> mA{std::vector<float>(20, 1.0f)}, mB{std::vector<float>(15, 1.0f)};
    // D starts at 9, not the 4 of a valid call, so a stray write shows up.
    DeviceCopy<float> mC{std::vector<float>(20, 1.0f)}, mD{std::vector<float>(20, 9.0f)};
    std::vector<float> mHost{std::vector<float>(64, 0.0f)};
    Call mCall;
};

TEST_F(VantorArguments, ValidCallSucceeds) { EXPECT_EQ(mCall.run(), vantor_status_success); }

// A leading dimension spans nothing when its matrix has one column: the
// largest the type holds is then valid too.
TEST_F(VantorArguments, TheLargestLeadingDimensionOfOneColumnIsValid) {
    Call call = mCall;
    // A still has k = 3 columns and keeps lda = 4. With one column the others end at (1 - 1) * ld
    // + rows, which is 3 elements for B and 4 for C and D whatever ld is.
    call.n = 1;
    call.ldb = call.ldc = call.ldd = INT32_MAX;
    EXPECT_EQ(call.run(), vantor_status_success);
}

// The range checks count each operand in its own element size: a 2 x 2 A
// and a 2 x 3 D that fill their allocations exactly pass, and one byte less
// of either is refused, for each size of input and output element.
TEST_F(VantorArguments, EachElementSizeDecidesTheRangeChecks) {
    struct TypeCase {
        const char* name;
        unsigned in, out, compute;
        size_t inSize, outSize;
    };
    // Input and output sizes differ in three of the four rows, which exposes a mixed-up size. For
    // i8, A counted in 4-byte elements would need 16 bytes and refuse its exact 4, and D counted
    // in 1-byte elements would accept 23 bytes where it needs 24.
    const TypeCase cases[] = {
        {"f64", vantor_datatype_f64_r, vantor_datatype_f64_r, vantor_datatype_f64_r, 8, 8},
        {"bf16", vantor_datatype_bf16_r, vantor_datatype_f32_r, vantor_datatype_f32_r, 2, 4},
        {"f16", vantor_datatype_f16_r, vantor_datatype_f32_r, vantor_datatype_f32_r, 2, 4},
        {"i8", vantor_datatype_i8_r, vantor_datatype_i32_r, vantor_datatype_i32_r, 1, 4},
    };
    const double scalar64[2] = {1, 0};
    for (const TypeCase& t : cases) {
        for (size_t shortA = 0; shortA < 2; ++shortA) {
            for (size_t shortD = 0; shortD < 2; ++shortD) {
                SCOPED_TRACE(::testing::Message() << t.name << " A short " << shortA << " D short " << shortD);
                using Bytes = std::vector<unsigned char>;
                // For f64, A is 4 * 8 = 32 bytes or 31, and D 6 * 8 = 48 or 47. B and C always fit
                // exactly, so a refusal comes from A or D.
                DeviceCopy<unsigned char> a(Bytes(4 * t.inSize - shortA)), b(Bytes(6 * t.inSize));
                DeviceCopy<unsigned char> c(Bytes(6 * t.outSize)), d(Bytes(6 * t.outSize - shortD));
                Call call = mCall;
                call.m = 2, call.n = 3, call.k = 2;
                call.lda = call.ldb = call.ldc = call.ldd = 2;
                call.aType = call.bType = t.in;
                call.cType = call.dType = t.out;
                call.computeType = t.compute;
                // Scalars of any compute type read as 1 and 0 from these bytes' start.
                const int32_t scalar32[2] = {1, 0};
                const float scalarF[2] = {1, 0};
                // The scalar pointers are untyped and read in the compute type, so they have to
                // point at an array of that type.
                call.alpha = t.compute == vantor_datatype_f64_r   ? static_cast<const void*>(&scalar64[0])
                             : t.compute == vantor_datatype_i32_r ? static_cast<const void*>(&scalar32[0])
                                                                  : static_cast<const void*>(&scalarF[0]);
                call.beta = t.compute == vantor_datatype_f64_r   ? static_cast<const void*>(&scalar64[1])
                            : t.compute == vantor_datatype_i32_r ? static_cast<const void*>(&scalar32[1])
                                                                 : static_cast<const void*>(&scalarF[1]);
                call.a = a.get(), call.b = b.get(), call.c = c.get(), call.d = d.get();
                EXPECT_EQ(call.run(), shortA + shortD == 0 ? vantor_status_success
                                                           : vantor_status_invalid_pointer);
            }
        }
    }
}

TEST_F(VantorArguments, EachBadArgumentHasItsStatusAndLeavesDUntouched) {
    // The value stays non-null after the destroy, which sets this case apart from the null handle.
    // The test creates no later handle, so the value cannot become live again.
    vantor_handle destroyed = nullptr;
    ASSERT_EQ(vantor_create_handle(&destroyed), vantor_status_success);
    ASSERT_EQ(vantor_destroy_handle(destroyed), vantor_status_success);
    float* host = mHost.data();
    // Cases that need more than one change keep the rest valid, so that the named rule is what
    // refuses the call. With op(B) transposed, B is stored 5 x 3, so ldb = 5 is valid and 4 is
    // not. The case of C and D in one buffer uses n = 4 because D with ldd = 5 then ends at 3 * 5
    // + 4 = 19 of 20 elements, while the last case keeps n = 5 and ends at 4 * 5 + 4 = 24.
    const std::vector<ErrorCase> cases = {
        {"null handle", [](Call& c) { c.handle = nullptr; }, vantor_status_invalid_handle},
        {"destroyed handle", [&](Call& c) { c.handle = destroyed; }, vantor_status_invalid_handle},
        {"unknown operation", [](Call& c) { c.opA = 7; }, vantor_status_invalid_value},
        {"operation outside the enumeration's range", [](Call& c) { c.opB = 1000; },
         vantor_status_invalid_value},
        {"negative m", [](Call& c) { c.m = -1; }, vantor_status_invalid_size},
        {"negative n", [](Call& c) { c.n = -2; }, vantor_status_invalid_size},
        {"negative k", [](Call& c) { c.k = -3; }, vantor_status_invalid_size},
        // Here no leading dimension depends on k.
        {"negative k with op(B) transposed",
         [](Call& c) { c.opB = vantor_operation_transpose; c.ldb = 5; c.k = -1; },
         vantor_status_invalid_size},
        {"lda below m", [](Call& c) { c.lda = 3; }, vantor_status_invalid_size},
        {"lda below k for op(A) transposed",
         [](Call& c) { c.opA = vantor_operation_transpose; c.lda = 2; },
         vantor_status_invalid_size},
        {"ldb below k", [](Call& c) { c.ldb = 2; }, vantor_status_invalid_size},
        {"ldb below n for op(B) transposed",
         [](Call& c) { c.opB = vantor_operation_transpose; c.ldb = 4; },
         vantor_status_invalid_size},
        {"ldc below m", [](Call& c) { c.ldc = 3; }, vantor_status_invalid_size},
        {"ldd below m", [](Call& c) { c.ldd = 3; }, vantor_status_invalid_size},
        {"negative lda", [](Call& c) { c.lda = -1; }, vantor_status_invalid_size},
        {"negative ldb", [](Call& c) { c.ldb = -1; }, vantor_status_invalid_size},
        {"negative ldc", [](Call& c) { c.ldc = -1; }, vantor_status_invalid_size},
        {"negative ldd", [](Call& c) { c.ldd = -1; }, vantor_status_invalid_size},
        // In place, D's layout would overwrite C values not yet read.
        {"C and D one buffer with ldc != ldd",
         [](Call& c) { c.n = 4; c.c = c.d; c.ldd = 5; }, vantor_status_invalid_size},
        {"algorithm outside the enumeration's range", [](Call& c) { c.algo = 5; },
         vantor_status_invalid_value},
        {"f16 output", [](Call& c) { c.cType = c.dType = vantor_datatype_f16_r; },
         vantor_status_not_implemented},
        {"A and B types differ", [](Call& c) { c.bType = vantor_datatype_f16_r; },
         vantor_status_not_implemented},
        {"C and D types differ", [](Call& c) { c.dType = vantor_datatype_f16_r; },
         vantor_status_not_implemented},
        {"f64 compute for f32 data", [](Call& c) { c.computeType = vantor_datatype_f64_r; },
         vantor_status_not_implemented},
        {"i8 input with f32 output", [](Call& c) { c.aType = c.bType = vantor_datatype_i8_r; },
         vantor_status_not_implemented},
        {"datatype outside the enumeration's range",
         [](Call& c) { c.cType = c.dType = c.computeType = 4096; }, vantor_status_not_implemented},
        {"null alpha", [](Call& c) { c.alpha = nullptr; }, vantor_status_invalid_pointer},
        {"null beta", [](Call& c) { c.beta = nullptr; }, vantor_status_invalid_pointer},
        {"null A", [](Call& c) { c.a = nullptr; }, vantor_status_invalid_pointer},
        {"null B", [](Call& c) { c.b = nullptr; }, vantor_status_invalid_pointer},
        {"null C", [](Call& c) { c.c = nullptr; }, vantor_status_invalid_pointer},
        {"null D", [](Call& c) { c.d = nullptr; }, vantor_status_invalid_pointer},
        {"host pointer for A", [=](Call& c) { c.a = host; }, vantor_status_invalid_pointer},
        {"host pointer for B", [=](Call& c) { c.b = host; }, vantor_status_invalid_pointer},
        {"host pointer for C", [=](Call& c) { c.c = host; }, vantor_status_invalid_pointer},
        {"host pointer for D", [=](Call& c) { c.d = host; }, vantor_status_invalid_pointer},
        {"D past its allocation", [](Call& c) { c.ldd = 5; }, vantor_status_invalid_pointer},
    };
    for (const ErrorCase& errorCase : cases) {
        SCOPED_TRACE(errorCase.name);
        Call call = mCall;
        errorCase.spoil(call);
        EXPECT_EQ(call.run(), errorCase.expected);
        // D's buffer is shared by all cases, so once a case writes to it the later ones fail here
        // too; the first failure is the one to look at.
        EXPECT_EQ(mD.read(), std::vector<float>(20, 9.0f));
        EXPECT_EQ(mHost, std::vector<float>(64, 0.0f));
    }
}

// An extent whose size in bytes passes 2^64 is not in device memory, even
// where its element count fits: f64 A of 1 x (2^30 + 2) with lda 2^31 - 1.
// B, C and D are in device memory (B's 8 GiB are never touched).
TEST_F(VantorArguments, AnExtentWhoseBytesWrapIsNotInDeviceMemory) {
    // A's one row reaches (k - 1) * lda + 1 = 2^61 + 2^30 elements, which fits 64 bits. Times 8
    // that is 2^64 + 2^33 bytes, which does not.
    const vantor_int k = (1 << 30) + 2;
    void *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    ASSERT_EQ(zelMalloc(&a, sizeof(double)), zelSuccess);
    ASSERT_EQ(zelMalloc(&b, size_t(k) * sizeof(double)), zelSuccess);
    ASSERT_EQ(zelMalloc(&c, sizeof(double)), zelSuccess);
    ASSERT_EQ(zelMalloc(&d, sizeof(double)), zelSuccess);
    const double alpha = 1, beta = 0;
    Call call = mCall;
    call.m = call.n = 1;
    call.k = k;
    call.alpha = &alpha;
    call.beta = &beta;
    call.a = a;
    call.b = b;
    call.c = c;
    call.d = d;
    call.aType = call.bType = call.cType = call.dType = call.computeType = vantor_datatype_f64_r;
    call.lda = 0x7FFFFFFF;
    // B is a single column of k elements, so it fills its 8 * k bytes exactly and leaves A as the
    // operand out of range.
    call.ldb = k;
    call.ldc = call.ldd = 1;
    EXPECT_EQ(call.run(), vantor_status_invalid_pointer);
    for (void* p : {a, b, c, d}) EXPECT_EQ(zelFree(p), zelSuccess);
}

TEST_F(VantorArguments, EmptyProductsNeedNoPointers) {
    // m = 0 with n = 5, then n = 0 with m = 4: either one empties D. The scalars and leading
    // dimensions stay valid, so only the matrix pointers are put to the test.
    for (const auto& [m, n] : {std::pair{0, 5}, std::pair{4, 0}}) {
        Call call = mCall;
        call.m = m;
        call.n = n;
        call.lda = call.ldc = call.ldd = 4;
        call.a = call.b = call.c = nullptr;
        call.d = nullptr;
        EXPECT_EQ(call.run(), vantor_status_success) << m << " x " << n;
    }
    // k = 0 reads neither A nor B: D = beta * C.
    Call call = mCall;
    call.k = 0;
    call.ldb = 1;
    call.a = call.b = nullptr;
    EXPECT_EQ(call.run(), vantor_status_success);
    // 1 * 1 = 1 replaces the initial 9, which shows that D was written, not skipped as an empty
    // product is.
    EXPECT_EQ(mD.read(), std::vector<float>(20, 1.0f));
}

TEST(VantorHandles, CreateAndDestroy) {
    ASSERT_TRUE(vantor_emulation::setFaults(""));
    // Other handles may be live in the process, so the counts below are relative to this one.
    const size_t before = vantor_emulation::liveHandles();
    vantor_handle first = nullptr, second = nullptr;
    ASSERT_EQ(vantor_create_handle(&first), vantor_status_success);
    ASSERT_EQ(vantor_create_handle(&second), vantor_status_success);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(vantor_emulation::liveHandles(), before + 2);
    EXPECT_EQ(vantor_destroy_handle(first), vantor_status_success);
    // second is still live here, so the repeated destroy has to be refused by the handle itself,
    // and the final count shows that it took nothing else away.
    EXPECT_EQ(vantor_destroy_handle(first), vantor_status_invalid_handle);
    EXPECT_EQ(vantor_destroy_handle(nullptr), vantor_status_invalid_handle);
    EXPECT_EQ(vantor_destroy_handle(second), vantor_status_success);
    EXPECT_EQ(vantor_emulation::liveHandles(), before);
    EXPECT_EQ(vantor_create_handle(nullptr), vantor_status_invalid_pointer);
}

TEST(VantorStatus, Names) {
    EXPECT_STREQ(vantor_status_to_string(vantor_status_success), "vantor_status_success");
    EXPECT_STREQ(vantor_status_to_string(vantor_status_invalid_size), "vantor_status_invalid_size");
    EXPECT_STREQ(vantor_status_to_string(vantor_status_internal_error),
                 "vantor_status_internal_error");
    // The C helper takes the status as a plain integer, so a number outside the enumeration can be
    // passed.
    EXPECT_STREQ(cVantorStatusToString(12345), "<undefined vantor_status>");
}

}  // namespace
