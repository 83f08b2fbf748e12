// Per-kind element access for the CPU implementations of the kernels: one
// run-time dispatch on the kind, then typed loops.
#pragma once

#include <cstdint>
#include <type_traits>

#include <zel/zel_runtime.h>

#include "zel_device/element_kind.h"

namespace zel_device::detail {

template <typename T>
struct Tag {
    using type = T;
};

// Calls visitor(Tag<T>{}) with the storage type of `kind`; an unknown kind
// is an invalid launch argument.
template <typename Visitor>
zelError_t visitKind(ElementKind kind, Visitor&& visitor) {
    switch (kind) {
        case ElementKind::Fp8E4M3: return visitor(Tag<__zel_fp8_e4m3>{});
        case ElementKind::Fp8E4M3Fnuz: return visitor(Tag<__zel_fp8_e4m3_fnuz>{});
        case ElementKind::Fp8E5M2: return visitor(Tag<__zel_fp8_e5m2>{});
        case ElementKind::Fp8E5M2Fnuz: return visitor(Tag<__zel_fp8_e5m2_fnuz>{});
        case ElementKind::Int8: return visitor(Tag<signed char>{});
        case ElementKind::Int32: return visitor(Tag<int>{});
        case ElementKind::BFloat16: return visitor(Tag<zel_bfloat16>{});
        case ElementKind::Float16: return visitor(Tag<_Float16>{});
        case ElementKind::Half: return visitor(Tag<__half>{});
        case ElementKind::Float32: return visitor(Tag<float>{});
        case ElementKind::XFloat32: return visitor(Tag<velmosa_xfloat32>{});
        case ElementKind::Float64: return visitor(Tag<double>{});
    }
    return zelErrorInvalidValue;
}

// Converts a value to an element; exact for every value the element holds.
template <typename T>
T toElement(double value) {
    if constexpr (std::is_same_v<T, velmosa_xfloat32>) {
        return velmosa_xfloat32{static_cast<float>(value)};
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, _Float16>) {
        return static_cast<T>(value);
    } else {
        return T(static_cast<float>(value));  // 16- and 8-bit float storage types
    }
}

template <typename T>
double fromElement(const T& element) {
    if constexpr (std::is_same_v<T, velmosa_xfloat32>) {
        return double(element.data);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, _Float16>) {
        return static_cast<double>(element);
    } else {
        return double(static_cast<float>(element));
    }
}

// Reads element `index` of an array of `kind`.
inline double loadAsDouble(ElementKind kind, const void* base, uint64_t index) {
    double result = 0.0;
    visitKind(kind, [&](auto tag) {
        using T = typename decltype(tag)::type;
        result = fromElement(static_cast<const T*>(base)[index]);
        return zelSuccess;
    });
    return result;
}

}  // namespace zel_device::detail
