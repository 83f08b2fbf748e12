// The bulk _Float16 conversions of the DLRM kernels round exactly as the
// element-wise conversions do, in the vector body and the tail alike.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "dlrm/half_convert.hpp"

namespace {

uint16_t bits(_Float16 value) {
    uint16_t result;
    std::memcpy(&result, &value, sizeof result);
    return result;
}

TEST(HalfConvert, FloatToHalfRoundsAsTheElementConversion) {
    // Ties between neighbouring halves, values past the largest half, tiny
    // and subnormal values, signed zeros, infinities; 37 values, so the
    // last ones take the tail.
    std::vector<float> values = {0.0f,     -0.0f,    1.0f,     -2.5f,   1.0f + 1.0f / 2048,
                                 1.0f + 3.0f / 2048,  65504.0f, 65519.0f, 65520.0f, 1e6f,
                                 -1e6f,    6e-8f,    3e-8f,    1e-5f,   -6.1e-5f,
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity()};
    for (int i = 0; values.size() < 37; ++i) values.push_back(float(i) * 0.3337f - 4.0f);
    std::vector<_Float16> converted(values.size());
    zel_device::dlrm::floatToHalf(values.data(), converted.data(), values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(bits(converted[i]), bits(_Float16(values[i]))) << "value " << values[i];
    }
    float nan = std::numeric_limits<float>::quiet_NaN();
    _Float16 half;
    zel_device::dlrm::floatToHalf(&nan, &half, 1);
    EXPECT_TRUE(std::isnan(float(half)));
}

TEST(HalfConvert, HalfToFloatIsExactForEveryHalf) {
    std::vector<_Float16> halves(1u << 16);
    for (uint32_t b = 0; b < halves.size(); ++b) {
        const uint16_t raw = uint16_t(b);
        std::memcpy(&halves[b], &raw, sizeof raw);
    }
    std::vector<float> converted(halves.size() - 3);  // a tail of 5
    zel_device::dlrm::halfToFloat(halves.data(), converted.data(), converted.size());
    size_t bad = 0;
    for (size_t b = 0; b < converted.size(); ++b) {
        const float expected = float(halves[b]);
        const bool same = std::isnan(expected) ? std::isnan(converted[b])
                                               : std::memcmp(&expected, &converted[b], 4) == 0;
        if (!same && ++bad <= 3) ADD_FAILURE() << "half bits " << b;
    }
    EXPECT_EQ(bad, 0u);
}

}  // namespace
