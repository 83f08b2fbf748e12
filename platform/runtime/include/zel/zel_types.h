// Element types of the GPU runtime: 16-bit brain float, 16-bit half and the
// four 8-bit float formats. Each is a distinct trivially copyable type of
// its storage size; conversions from float round to nearest even.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace zel_detail {

inline uint32_t floatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

inline float bitsFloat(uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// An 8-bit float format. The OCP formats (fnuz = false) have a negative
// zero; e4m3 has no infinity and one NaN per sign (all ones), e5m2 has
// IEEE infinities and NaNs. The fnuz formats have no infinity, no negative
// zero and one NaN encoding, 0x80.
template <int ExpBits, int ManBits, int Bias, bool Fnuz>
struct Fp8Format {
    static constexpr int kExpMax = (1 << ExpBits) - 1;
    static constexpr bool kHasInf = !Fnuz && ExpBits == 5;

    static float decode(uint8_t bits) {
        if (Fnuz && bits == 0x80) return std::nanf("");
        const bool negative = (bits & 0x80) != 0;
        const int expField = (bits >> ManBits) & kExpMax;
        const int man = bits & ((1 << ManBits) - 1);
        float magnitude;
        if (!Fnuz && expField == kExpMax) {
            if (ExpBits == 5) {
                magnitude = man == 0 ? INFINITY : std::nanf("");
            } else if (man == (1 << ManBits) - 1) {
                magnitude = std::nanf("");
            } else {
                magnitude = std::ldexp(1.0f + float(man) / float(1 << ManBits), expField - Bias);
            }
        } else if (expField == 0) {
            magnitude = std::ldexp(float(man), 1 - Bias - ManBits);
        } else {
            magnitude = std::ldexp(1.0f + float(man) / float(1 << ManBits), expField - Bias);
        }
        return negative ? -magnitude : magnitude;
    }

    static uint8_t nanBits() { return Fnuz ? 0x80 : (ExpBits == 5 ? 0x7F : 0x7F); }

    static double maxFinite() {
        const int topExp = Fnuz ? kExpMax : (ExpBits == 5 ? kExpMax - 1 : kExpMax);
        const int topMan = (!Fnuz && ExpBits == 4) ? (1 << ManBits) - 2 : (1 << ManBits) - 1;
        return std::ldexp(1.0 + double(topMan) / double(1 << ManBits), topExp - Bias);
    }

    static uint8_t encode(float value) {
        if (std::isnan(value)) return nanBits();
        const uint8_t sign = std::signbit(value) ? 0x80 : 0x00;
        double a = std::fabs(double(value));
        const int minNormalExp = 1 - Bias;
        if (!std::isinf(value) && a != 0.0) {
            int e = std::ilogb(a);
            if (e < minNormalExp) e = minNormalExp;
            const double quantum = std::ldexp(1.0, e - ManBits);
            a = std::nearbyint(a / quantum) * quantum;  // default mode: ties to even
        }
        if (a > maxFinite()) {
            if (kHasInf) return uint8_t(sign | (kExpMax << ManBits));
            return nanBits();
        }
        if (a == 0.0) return Fnuz ? 0x00 : sign;
        int e = std::ilogb(a);
        uint8_t out;
        if (e < minNormalExp) {
            out = uint8_t(a / std::ldexp(1.0, minNormalExp - ManBits));
        } else {
            const int man = int(a / std::ldexp(1.0, e - ManBits)) - (1 << ManBits);
            out = uint8_t(((e + Bias) << ManBits) | man);
        }
        return uint8_t(sign | out);
    }
};

using FormatE4M3 = Fp8Format<4, 3, 7, false>;
using FormatE5M2 = Fp8Format<5, 2, 15, false>;
using FormatE4M3Fnuz = Fp8Format<4, 3, 8, true>;
using FormatE5M2Fnuz = Fp8Format<5, 2, 16, true>;

template <typename Format>
struct Fp8Storage {
    uint8_t __x;
    Fp8Storage() = default;
    explicit Fp8Storage(float f) : __x(Format::encode(f)) {}
    operator float() const { return Format::decode(__x); }
};

}  // namespace zel_detail

// 16-bit brain float: the upper half of an IEEE single.
struct zel_bfloat16 {
    uint16_t data;
    zel_bfloat16() = default;
    explicit zel_bfloat16(float f) : data(fromFloat(f)) {}
    operator float() const { return zel_detail::bitsFloat(uint32_t(data) << 16); }

    static uint16_t fromFloat(float f) {
        const uint32_t u = zel_detail::floatBits(f);
        if (std::isnan(f)) return uint16_t((u >> 16) | 0x0040);
        return uint16_t((u + 0x7FFFu + ((u >> 16) & 1u)) >> 16);
    }
};

// IEEE binary16, a type distinct from the compiler's _Float16.
struct __half {
    uint16_t __x;
    __half() = default;
    explicit __half(float f) {
        const _Float16 h = static_cast<_Float16>(f);
        std::memcpy(&__x, &h, sizeof __x);
    }
    operator float() const {
        _Float16 h;
        std::memcpy(&h, &__x, sizeof h);
        return static_cast<float>(h);
    }
};

struct __zel_fp8_e4m3 : zel_detail::Fp8Storage<zel_detail::FormatE4M3> {
    using Fp8Storage::Fp8Storage;
};
struct __zel_fp8_e5m2 : zel_detail::Fp8Storage<zel_detail::FormatE5M2> {
    using Fp8Storage::Fp8Storage;
};
struct __zel_fp8_e4m3_fnuz : zel_detail::Fp8Storage<zel_detail::FormatE4M3Fnuz> {
    using Fp8Storage::Fp8Storage;
};
struct __zel_fp8_e5m2_fnuz : zel_detail::Fp8Storage<zel_detail::FormatE5M2Fnuz> {
    using Fp8Storage::Fp8Storage;
};

static_assert(sizeof(zel_bfloat16) == 2 && sizeof(__half) == 2, "16-bit element types");
static_assert(sizeof(__zel_fp8_e4m3) == 1 && sizeof(__zel_fp8_e5m2) == 1 &&
                  sizeof(__zel_fp8_e4m3_fnuz) == 1 && sizeof(__zel_fp8_e5m2_fnuz) == 1,
              "8-bit element types");
