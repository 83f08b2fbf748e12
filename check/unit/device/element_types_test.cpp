// Conversions of the runtime's element types to and from float.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include <zel/zel_types.h>

namespace {

// Stores the code straight into the value's __x member, so no conversion runs and the float cast
// under test sees exactly these bits.
template <typename T>
T fromBits(uint8_t bits) {
    T value;
    value.__x = bits;
    return value;
}

// Runs the converting constructor and reads the raw code back. Together with fromBits it splits a
// round trip into its two halves, so a test can tell a decoding error from an encoding one.
template <typename T>
uint8_t bitsOf(float f) {
    return T(f).__x;
}

// What each 8-bit format holds.
template <typename T>
struct Fp8Traits;
template <>
struct Fp8Traits<__zel_fp8_e4m3> {
    static constexpr bool kFnuz = false;
    static constexpr int kNaNCodes = 2;       // 0x7F, 0xFF
    static constexpr bool kInfinity = false;
    static constexpr uint8_t kOverflow = 0x7F;  // NaN
};
// The codes 0x7C and 0xFC hold the two infinities, which leaves three NaN codes for each sign.
template <>
struct Fp8Traits<__zel_fp8_e5m2> {
    static constexpr bool kFnuz = false;
    static constexpr int kNaNCodes = 6;  // 0x7D-0x7F, 0xFD-0xFF
    static constexpr bool kInfinity = true;
    static constexpr uint8_t kOverflow = 0x7C;  // +infinity
};
// The code that would be negative zero, 0x80, is the single NaN here. That leaves one zero, and an
// overflow of either sign has just this one code to go to.
template <>
struct Fp8Traits<__zel_fp8_e4m3_fnuz> {
    static constexpr bool kFnuz = true;
    static constexpr int kNaNCodes = 1;
    static constexpr bool kInfinity = false;
    static constexpr uint8_t kOverflow = 0x80;
};
template <>
struct Fp8Traits<__zel_fp8_e5m2_fnuz> {
    static constexpr bool kFnuz = true;
    static constexpr int kNaNCodes = 1;
    static constexpr bool kInfinity = false;
    static constexpr uint8_t kOverflow = 0x80;
};

template <typename T>
class Fp8 : public ::testing::Test {};
using Fp8Types =
    ::testing::Types<__zel_fp8_e4m3, __zel_fp8_e5m2, __zel_fp8_e4m3_fnuz, __zel_fp8_e5m2_fnuz>;
TYPED_TEST_SUITE(Fp8, Fp8Types);

TYPED_TEST(Fp8, EveryCodeSurvivesDecodeAndEncode) {
    using Traits = Fp8Traits<TypeParam>;
    int nanCodes = 0;
    int infinities = 0;
    int zeros = 0;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int code = 0; code < 256; ++code) {
        const float value = float(fromBits<TypeParam>(uint8_t(code)));
        const uint8_t back = bitsOf<TypeParam>(value);
        if (std::isnan(value)) {
            ++nanCodes;
            // A NaN only has to come back as some NaN. Its exact code is not compared, since a
            // float NaN need not carry the 8-bit payload through the conversion.
            EXPECT_TRUE(std::isnan(float(fromBits<TypeParam>(back)))) << "code " << code;
            continue;
        }
        infinities += std::isinf(value);
        // The comparison also holds for -0.0f, so formats with a signed zero count both 0x00 and
        // 0x80 here.
        zeros += value == 0.0f;
        // Comparing codes rather than floats tells the two zeros apart, which == on the values
        // would not.
        EXPECT_EQ(back, code) << "value " << value;
    }
    EXPECT_EQ(nanCodes, Traits::kNaNCodes);
    EXPECT_EQ(infinities, Traits::kInfinity ? 2 : 0);
    EXPECT_EQ(zeros, Traits::kFnuz ? 1 : 2);
    // The count above only shows that there is a single NaN code; this pins it to 0x80.
    if (Traits::kFnuz) {
        EXPECT_TRUE(std::isnan(float(fromBits<TypeParam>(0x80))));
    }
}

// A magnitude of 1e-30 is far below half the smallest subnormal of these formats, so it rounds to
// zero. In the fnuz formats the sign must then be dropped as well: zero with the sign bit set is
// 0x80, and a tiny negative number would turn into NaN.
TYPED_TEST(Fp8, NegativeZeroAndTinyNegativesKeepTheirSignOnlyWithoutFnuz) {
    const uint8_t negativeZero = Fp8Traits<TypeParam>::kFnuz ? 0x00 : 0x80;
    EXPECT_EQ(bitsOf<TypeParam>(-0.0f), negativeZero);
    EXPECT_EQ(bitsOf<TypeParam>(-1e-30f), negativeZero);
    EXPECT_EQ(bitsOf<TypeParam>(1e-30f), 0x00);
}

TYPED_TEST(Fp8, OverflowAndSpecialInputs) {
    using Traits = Fp8Traits<TypeParam>;
    const float inf = std::numeric_limits<float>::infinity();
    // The largest finite value among the four formats is 57344, so 1e6 overflows in each of them.
    EXPECT_EQ(bitsOf<TypeParam>(1e6f), Traits::kOverflow);
    EXPECT_EQ(bitsOf<TypeParam>(inf), Traits::kOverflow);
    const float negative = float(fromBits<TypeParam>(bitsOf<TypeParam>(-1e6f)));
    if (Traits::kInfinity) {
        EXPECT_EQ(bitsOf<TypeParam>(-1e6f), 0xFC);
        EXPECT_EQ(bitsOf<TypeParam>(-inf), 0xFC);
    } else {
        EXPECT_TRUE(std::isnan(negative));
        EXPECT_TRUE(std::isnan(float(fromBits<TypeParam>(bitsOf<TypeParam>(-inf)))));
    }
    EXPECT_TRUE(std::isnan(float(TypeParam(std::nanf("")))));
    EXPECT_TRUE(std::isnan(float(TypeParam(-std::nanf("")))));
}

struct Known {
    float value;
    uint8_t code;
};

// The two function pointers hide the element type, so formats of four different types fit in one
// array and run through one loop.
struct FormatCase {
    const char* name;
    uint8_t (*encode)(float);
    float (*decode)(uint8_t);
    Known known[8];
};

template <typename T>
uint8_t encodeAs(float f) {
    return bitsOf<T>(f);
}
template <typename T>
float decodeAs(uint8_t bits) {
    return float(fromBits<T>(bits));
}

// max finite, min subnormal, 1, -2, then rounding cases: ties to even
// around 1, a tie below the smallest subnormal, and the tie above the
// largest finite value (which rounds down to it).
const FormatCase kFormats[] = {
    {"e4m3", encodeAs<__zel_fp8_e4m3>, decodeAs<__zel_fp8_e4m3>,
     {{448.0f, 0x7E}, {0x1p-9f, 0x01}, {1.0f, 0x38}, {-2.0f, 0xC0},
      {1.0625f, 0x38}, {1.1875f, 0x3A}, {0x1p-10f, 0x00}, {464.0f, 0x7E}}},
    {"e5m2", encodeAs<__zel_fp8_e5m2>, decodeAs<__zel_fp8_e5m2>,
     {{57344.0f, 0x7B}, {0x1p-16f, 0x01}, {1.0f, 0x3C}, {-2.0f, 0xC0},
      {1.125f, 0x3C}, {1.375f, 0x3E}, {0x1p-17f, 0x00}, {61439.0f, 0x7B}}},
    {"e4m3 fnuz", encodeAs<__zel_fp8_e4m3_fnuz>, decodeAs<__zel_fp8_e4m3_fnuz>,
     {{240.0f, 0x7F}, {0x1p-10f, 0x01}, {1.0f, 0x40}, {-2.0f, 0xC8},
      {1.0625f, 0x40}, {1.1875f, 0x42}, {0x1p-11f, 0x00}, {247.0f, 0x7F}}},
    {"e5m2 fnuz", encodeAs<__zel_fp8_e5m2_fnuz>, decodeAs<__zel_fp8_e5m2_fnuz>,
     {{57344.0f, 0x7F}, {0x1p-17f, 0x01}, {1.0f, 0x40}, {-2.0f, 0xC4},
      {1.125f, 0x40}, {1.375f, 0x42}, {0x1p-18f, 0x00}, {61439.0f, 0x7F}}},
};

// In e4m3 the step above 1 is 0.125. So 1.0625 is midway between 0x38 and 0x39 and goes to the
// even 0x38, while 1.1875 is midway between 0x39 and 0x3A and goes up to 0x3A.
TEST(Fp8Values, KnownValuesAndRounding) {
    for (const FormatCase& format : kFormats) {
        for (int i = 0; i < 8; ++i) {
            const Known& known = format.known[i];
            EXPECT_EQ(format.encode(known.value), known.code) << format.name << " " << known.value;
            // The first four entries are exactly representable and must decode to the same value.
            // The last four are inexact, so only their encoding can be checked.
            if (i < 4) {
                EXPECT_EQ(format.decode(known.code), known.value) << format.name;
            }
        }
    }
    // Ties to even at a subnormal: 1.5 and 2.5 times the smallest step.
    EXPECT_EQ(encodeAs<__zel_fp8_e4m3>(1.5f * 0x1p-9f), 0x02);
    EXPECT_EQ(encodeAs<__zel_fp8_e4m3>(2.5f * 0x1p-9f), 0x02);
    // Rounding up across a binade and into the smallest normal.
    EXPECT_EQ(encodeAs<__zel_fp8_e4m3>(1.97f), 0x40);
    // The value is nearer to 8 steps than to 7, and 8 * 2^-9 is 2^-6, the smallest normal. The
    // carry out of the mantissa has to land in the exponent field, which gives 0x08.
    EXPECT_EQ(encodeAs<__zel_fp8_e4m3>(7.9f * 0x1p-9f), 0x08);
    // Just past the tie above the largest finite value.
    EXPECT_EQ(encodeAs<__zel_fp8_e4m3>(465.0f), 0x7F);
    // e4m3 has no infinity: past its largest finite value comes its one NaN
    // code, for a negative value and for one that rounds to a power of two.
    EXPECT_EQ(encodeAs<__zel_fp8_e4m3>(-465.0f), 0x7F);
    // Steps are 32 apart here, so 500 is past the midpoint 496 and rounds to 512, whose mantissa
    // bits are all zero. Overflow has to be recognised after that carry too.
    EXPECT_EQ(encodeAs<__zel_fp8_e4m3>(500.0f), 0x7F);
    // This is the exact tie between 57344 and 65536. The code 0x7B is odd, so the tie goes up and
    // overflows, unlike 464 in e4m3, where 0x7E is even and the tie stays finite.
    EXPECT_EQ(encodeAs<__zel_fp8_e5m2>(61440.0f), 0x7C);
    EXPECT_EQ(encodeAs<__zel_fp8_e4m3_fnuz>(248.0f), 0x80);
    EXPECT_EQ(encodeAs<__zel_fp8_e5m2_fnuz>(61440.0f), 0x80);
}

uint32_t floatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

float bitsFloat(uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// A bfloat16 is the upper half of a float: 1.0f is 0x3F800000 and its code is 0x3F80. Decoding is
// therefore compared bit for bit, NaNs included.
TEST(BFloat16, EveryCodeSurvivesDecodeAndEncode) {
    for (uint32_t code = 0; code < 0x10000; ++code) {
        zel_bfloat16 b;
        b.data = uint16_t(code);
        const float value = float(b);
        EXPECT_EQ(floatBits(value), code << 16);
        const zel_bfloat16 back(value);
        if (std::isnan(value)) {
            EXPECT_TRUE(std::isnan(float(back))) << code;
        } else {
            EXPECT_EQ(back.data, code);
        }
    }
}

// The step above 1 is 2^-7, so adding 2^-8 lands midway between 0x3F80 and 0x3F81. The largest
// float, 0x7F7FFFFF, has a low half above the midpoint, and rounding 0x7F7F up carries into
// 0x7F80.
TEST(BFloat16, RoundsToNearestEvenAndKeepsNaN) {
    struct Case {
        float value;
        uint16_t bits;
    } cases[] = {
        {1.0f + 0x1p-8f, 0x3F80},          // tie, even below
        {1.0f + 3 * 0x1p-8f, 0x3F82},      // tie, even above
        {1.0f + 0x1p-8f + 0x1p-20f, 0x3F81},  // just past the tie
        {-(1.0f + 3 * 0x1p-8f), 0xBF82},
        {std::numeric_limits<float>::max(), 0x7F80},  // rounds to infinity
        {std::numeric_limits<float>::infinity(), 0x7F80},
        {-0.0f, 0x8000},
    };
    for (const Case& c : cases) EXPECT_EQ(zel_bfloat16(c.value).data, c.bits) << c.value;
    // NaNs whose payload sits only in the low half must not become infinity.
    for (uint32_t nan : {0x7F800001u, 0xFF800001u, 0x7FC00000u, 0x7FFFFFFFu}) {
        // Cutting 0x7F800001 to its upper half would leave 0x7F80, infinity. Rounding 0x7FFFFFFF
        // like a number would carry 0x7FFF to 0x8000, negative zero. NaNs therefore need a path of
        // their own.
        EXPECT_TRUE(std::isnan(float(zel_bfloat16(bitsFloat(nan))))) << std::hex << nan;
    }
}

TEST(Half, EveryCodeSurvivesDecodeAndEncodeAndRoundsToEven) {
    for (uint32_t code = 0; code < 0x10000; ++code) {
        __half h;
        h.__x = uint16_t(code);
        const float value = float(h);
        const __half back(value);
        if (std::isnan(value)) {
            EXPECT_TRUE(std::isnan(float(back))) << code;
        } else {
            EXPECT_EQ(back.__x, code);
        }
    }
    // The step above 1 is 2^-10, so these two inputs are ties: the first goes down to the even
    // 0x3C00, the second up to the even 0x3C02.
    EXPECT_EQ(__half(1.0f + 0x1p-11f).__x, 0x3C00);
    EXPECT_EQ(__half(1.0f + 3 * 0x1p-11f).__x, 0x3C02);
    EXPECT_EQ(__half(65504.0f).__x, 0x7BFF);
    // The next value after 65504 would be 65536, with the midpoint at 65520. Just below it the
    // result stays finite; at the tie itself 0x7BFF is odd, so the next check expects infinity.
    EXPECT_EQ(__half(65519.0f).__x, 0x7BFF);
    EXPECT_EQ(__half(65520.0f).__x, 0x7C00);
    EXPECT_EQ(__half(0x1p-24f).__x, 0x0001);
}

}  // namespace
