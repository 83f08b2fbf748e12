// Storage types of the engine's element types, and conversions between
// them: narrow floats widen through a lookup table of every bit pattern.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include <zel/zel_types.h>

#include "host_gemm/host_gemm.hpp"

namespace host_gemm::detail {

template <typename T>
struct Tag {
    using type = T;
};

// Calls visitor(Tag<S>{}) with the storage type S of `type`.
template <typename Visitor>
void visitType(Type type, Visitor&& visitor) {
    switch (type) {
        case Type::F32: visitor(Tag<float>{}); return;
        case Type::F64: visitor(Tag<double>{}); return;
        case Type::F16: visitor(Tag<_Float16>{}); return;
        case Type::BF16: visitor(Tag<zel_bfloat16>{}); return;
        case Type::I8: visitor(Tag<signed char>{}); return;
        case Type::I32: visitor(Tag<int32_t>{}); return;
        case Type::Fp8E4M3: visitor(Tag<__zel_fp8_e4m3>{}); return;
        case Type::Fp8E4M3Fnuz: visitor(Tag<__zel_fp8_e4m3_fnuz>{}); return;
        case Type::Fp8E5M2: visitor(Tag<__zel_fp8_e5m2>{}); return;
        case Type::Fp8E5M2Fnuz: visitor(Tag<__zel_fp8_e5m2_fnuz>{}); return;
    }
}

template <typename T>
inline constexpr bool kPlainNumber = std::is_arithmetic_v<T> || std::is_same_v<T, _Float16>;

// Floating storage of one or two bytes: widened through a table.
template <typename T>
inline constexpr bool kTabled = !std::is_integral_v<T> && sizeof(T) <= 2;

// An unsigned integer of the size of S.
template <typename S>
using Bits = std::conditional_t<sizeof(S) == 1, uint8_t, uint16_t>;

// float value of every bit pattern of S.
template <typename S>
const float* widenTable() {
    static const std::vector<float> table = [] {
        std::vector<float> values(size_t(1) << (8 * sizeof(S)));
        for (size_t bits = 0; bits < values.size(); ++bits) {
            S element;
            const auto pattern = static_cast<Bits<S>>(bits);
            std::memcpy(&element, &pattern, sizeof element);
            values[bits] = static_cast<float>(element);
        }
        return values;
    }();
    return table.data();
}

// The engine type whose storage is S.
template <typename S>
Type typeOf() {
    Type result = Type::F32;
    for (const Type type : {Type::F32, Type::F64, Type::F16, Type::BF16, Type::I8, Type::I32,
                            Type::Fp8E4M3, Type::Fp8E4M3Fnuz, Type::Fp8E5M2, Type::Fp8E5M2Fnuz}) {
        visitType(type, [&](auto tag) {
            if constexpr (std::is_same_v<typename decltype(tag)::type, S>) result = type;
        });
    }
    return result;
}

// Converts elements of S to T; narrowing to a narrow float rounds to nearest even.
template <typename T, typename S>
class Convert {
public:
    Convert() {
        if constexpr (kTabled<S>) mTable = widenTable<S>();
    }

    // to[i] = (*this)(from[i]) for `count` elements, through the bulk
    // conversions where one side is float.
    void line(const S* from, T* to, uint64_t count) const {
        if constexpr (std::is_same_v<T, S>) {
            std::memcpy(to, from, count * sizeof(T));
        } else if constexpr (std::is_same_v<T, float> && sizeof(S) <= 2) {
            widen(typeOf<S>(), from, to, count);
        } else if constexpr (std::is_same_v<S, float> && sizeof(T) <= 2 && !std::is_integral_v<T>) {
            narrow(from, typeOf<T>(), to, count);
        } else {
            for (uint64_t i = 0; i < count; ++i) to[i] = (*this)(from[i]);
        }
    }

    T operator()(const S& source) const {
        if constexpr (std::is_same_v<T, S>) {
            return source;
        } else if constexpr (kTabled<S>) {
            Bits<S> bits;
            std::memcpy(&bits, &source, sizeof bits);
            return static_cast<T>(mTable[bits]);
        } else if constexpr (kPlainNumber<T>) {
            return static_cast<T>(source);
        } else {
            return T(static_cast<float>(source));
        }
    }

private:
    const float* mTable = nullptr;
};

// The engine type of the BLAS element types float and double.
template <typename T>
inline constexpr Type kBlasType = std::is_same_v<T, float> ? Type::F32 : Type::F64;

}  // namespace host_gemm::detail
