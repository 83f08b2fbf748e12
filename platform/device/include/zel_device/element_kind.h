// Run-time codes of the element types that device kernels handle, so one
// CPU implementation serves every instance of a kernel template.
#pragma once

#include <cstdint>
#include <type_traits>

#include <velmosa/velmosa.hpp>
#include <zel/zel_types.h>

namespace zel_device {

// Gives each supported element type a one-byte code at compile time through KindOf and kKindOf,
// which the kernel descriptors store. At run time elementSize turns the code back into a byte
// width, so a new kind needs an enumerator, a KindOf line and a size case.
enum class ElementKind : uint8_t {
    Fp8E4M3,
    Fp8E4M3Fnuz,
    Fp8E5M2,
    Fp8E5M2Fnuz,
    Int8,
    Int32,
    BFloat16,
    Float16,
    Half,
    Float32,
    XFloat32,
    Float64,
};

// Left undefined on purpose of lookup: a type without a specialisation below fails to compile
// instead of getting a wrong code.
template <typename T>
struct KindOf;
#define ZEL_DEVICE_KIND(TYPE, KIND) \
    template <>                     \
    struct KindOf<TYPE> {           \
        static constexpr ElementKind value = ElementKind::KIND; \
    }
ZEL_DEVICE_KIND(__zel_fp8_e4m3, Fp8E4M3);
ZEL_DEVICE_KIND(__zel_fp8_e4m3_fnuz, Fp8E4M3Fnuz);
ZEL_DEVICE_KIND(__zel_fp8_e5m2, Fp8E5M2);
ZEL_DEVICE_KIND(__zel_fp8_e5m2_fnuz, Fp8E5M2Fnuz);
// Plain char is a distinct type in C++ and has no kind, even where it is signed.
ZEL_DEVICE_KIND(signed char, Int8);
ZEL_DEVICE_KIND(int, Int32);
ZEL_DEVICE_KIND(zel_bfloat16, BFloat16);
ZEL_DEVICE_KIND(_Float16, Float16);
ZEL_DEVICE_KIND(__half, Half);
ZEL_DEVICE_KIND(float, Float32);
ZEL_DEVICE_KIND(velmosa_xfloat32, XFloat32);
ZEL_DEVICE_KIND(double, Float64);
#undef ZEL_DEVICE_KIND

template <typename T>
inline constexpr ElementKind kKindOf = KindOf<T>::value;

// Any layout type other than velmosa::row_major yields false.
template <typename Layout>
inline constexpr bool kRowMajor = std::is_same_v<Layout, velmosa::row_major>;

// Size in bytes of one element of a kind.
constexpr unsigned elementSize(ElementKind kind) {
    switch (kind) {
        case ElementKind::Fp8E4M3:
        case ElementKind::Fp8E4M3Fnuz:
        case ElementKind::Fp8E5M2:
        case ElementKind::Fp8E5M2Fnuz:
        case ElementKind::Int8:
            return 1;
        case ElementKind::BFloat16:
        case ElementKind::Float16:
        case ElementKind::Half:
            return 2;
        case ElementKind::Int32:
        case ElementKind::Float32:
        case ElementKind::XFloat32:
            return 4;
        case ElementKind::Float64:
            return 8;
    }
    // Reached only when the value matches no enumerator, for example after a cast from a raw byte.
    return 0;
}

}  // namespace zel_device
