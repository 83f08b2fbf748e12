// What the programs need to know of an element type beyond its size: is it
// an 8-bit float, and of which kind. Targets take one 8-bit float kind each
// (device_targets.hpp).
#pragma once

#include <zel/zel_types.h>

#include "device_targets.hpp"

namespace velmosa {

template <typename T>
struct Fp8KindOf {
    static constexpr Fp8Kind value = Fp8Kind::None;
};

#define VELMOSA_FP8_KIND(TYPE, KIND)                     \
    template <>                                          \
    struct Fp8KindOf<TYPE> {                             \
        static constexpr Fp8Kind value = Fp8Kind::KIND; \
    }
VELMOSA_FP8_KIND(__zel_fp8_e4m3, Ocp);
VELMOSA_FP8_KIND(__zel_fp8_e5m2, Ocp);
VELMOSA_FP8_KIND(__zel_fp8_e4m3_fnuz, Fnuz);
VELMOSA_FP8_KIND(__zel_fp8_e5m2_fnuz, Fnuz);
#undef VELMOSA_FP8_KIND

template <typename T>
inline constexpr Fp8Kind kFp8KindOf = Fp8KindOf<T>::value;

template <typename T>
inline constexpr bool kIsFloat8 = kFp8KindOf<T> != Fp8Kind::None;

}  // namespace velmosa
