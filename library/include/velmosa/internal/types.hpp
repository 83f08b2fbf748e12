// Element and value types of the product.
#pragma once

#include <zel/zel_types.h>

#include "velmosa/internal/type_traits.hpp"

// 32-bit float data computed at reduced internal precision. The host never
// computes with it; it sizes buffers and selects kernels.
struct velmosa_xfloat32 {
    float data;
};
static_assert(sizeof(velmosa_xfloat32) == 4, "xfloat32 is a 4-byte element");

namespace velmosa {

using float16_t = _Float16;
using float32_t = float;
using float64_t = double;
using xfloat32_t = velmosa_xfloat32;

}  // namespace velmosa
