// Bulk conversions between _Float16 and float, rounding to nearest even.
// They use the processor's conversion instructions where it has them.
#pragma once

#include <cstdint>

namespace zel_device::dlrm {

void halfToFloat(const _Float16* in, float* out, uint64_t count);
void floatToHalf(const float* in, _Float16* out, uint64_t count);

// Overloads by element type, so typed kernel code converts either way.
inline void convert(const _Float16* in, float* out, uint64_t count) { halfToFloat(in, out, count); }
inline void convert(const float* in, _Float16* out, uint64_t count) { floatToHalf(in, out, count); }
inline void convert(const float* in, float* out, uint64_t count) {
    for (uint64_t i = 0; i < count; ++i) out[i] = in[i];
}

}  // namespace zel_device::dlrm
