// The host GEMM engine's bulk conversions give exactly the bits of the
// element types' own conversions, for every element type, in the vector
// body and the tail alike.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include <zel/zel_types.h>
#include <host_gemm/host_gemm.hpp>

namespace {

using host_gemm::Type;

template <typename T>
uint32_t bitsOf(const T& value) {
    uint32_t result = 0;
    std::memcpy(&result, &value, sizeof value);
    return result;
}

// Every bit pattern of S, widened in bulk, against float(element); then
// awkward floats narrowed in bulk against S(float).
template <typename S>
void expectConversionsMatchTheElementType(Type type) {
    const size_t patterns = size_t(1) << (8 * sizeof(S));
    std::vector<S> elements(patterns);
    for (size_t b = 0; b < patterns; ++b) std::memcpy(&elements[b], &b, sizeof(S));
    std::vector<float> widened(patterns - 3);  // leaves a tail after the vector body
    host_gemm::widen(type, elements.data(), widened.data(), widened.size());
    size_t bad = 0;
    for (size_t b = 0; b < widened.size(); ++b) {
        const float expected = static_cast<float>(elements[b]);
        const bool same =
            std::isnan(expected) ? std::isnan(widened[b]) : bitsOf(expected) == bitsOf(widened[b]);
        if (!same && ++bad <= 3) ADD_FAILURE() << "widening bits " << b;
    }
    EXPECT_EQ(bad, 0u);

    if constexpr (!std::is_integral_v<S>) {
        // Ties between neighbours, values past the largest finite one, tiny
        // and subnormal values, signed zeros, infinities, NaN; 37 values.
        std::vector<float> values = {0.0f,
                                     -0.0f,
                                     1.0f,
                                     -2.5f,
                                     1.0f + 1.0f / 2048,
                                     1.0f + 3.0f / 2048,
                                     1.0f + 1.0f / 256,
                                     1.0f + 3.0f / 256,
                                     1.0f + 1.0f / 16,
                                     65504.0f,
                                     65519.0f,
                                     65520.0f,
                                     1e6f,
                                     -1e6f,
                                     6e-8f,
                                     3e-8f,
                                     1e-5f,
                                     -6.1e-5f,
                                     1e-40f,
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(),
                                     std::numeric_limits<float>::quiet_NaN()};
        for (int i = 0; values.size() < 37; ++i) values.push_back(float(i) * 0.3337f - 4.0f);
        // One element more than asked for, which must stay as it was.
        std::vector<S> narrowed(values.size() + 1, S(7.0f));
        host_gemm::narrow(values.data(), type, narrowed.data(), values.size());
        EXPECT_EQ(bitsOf(narrowed.back()), bitsOf(S(7.0f))) << "written past the end";
        for (size_t i = 0; i < values.size(); ++i) {
            const S expected(values[i]);
            if (std::isnan(values[i])) {
                EXPECT_TRUE(std::isnan(static_cast<float>(narrowed[i])));
            } else {
                EXPECT_EQ(bitsOf(narrowed[i]), bitsOf(expected)) << "value " << values[i];
            }
        }
    }
}

TEST(ElementConvert, EveryTypeMatchesItsElementConversions) {
    expectConversionsMatchTheElementType<_Float16>(Type::F16);
    expectConversionsMatchTheElementType<zel_bfloat16>(Type::BF16);
    expectConversionsMatchTheElementType<signed char>(Type::I8);
    expectConversionsMatchTheElementType<__zel_fp8_e4m3>(Type::Fp8E4M3);
    expectConversionsMatchTheElementType<__zel_fp8_e4m3_fnuz>(Type::Fp8E4M3Fnuz);
    expectConversionsMatchTheElementType<__zel_fp8_e5m2>(Type::Fp8E5M2);
    expectConversionsMatchTheElementType<__zel_fp8_e5m2_fnuz>(Type::Fp8E5M2Fnuz);
}

}  // namespace
