/*
 * Converts arrays between _Float16 and float, eight values at a time where the processor has AVX
 * and F16C, else one by one. The public functions must ask hasF16c first, since the vector
 * versions would fault on a processor without those instructions.
 */
#include "half_convert.hpp"

#include <immintrin.h>

#include <cstring>

namespace zel_device::dlrm {

namespace {

__attribute__((target("avx,f16c"))) void halfToFloatF16c(const _Float16* in, float* out,
                                                           uint64_t count) {
    uint64_t i = 0;
    // For 19 values this runs twice and leaves 3 to the scalar loop; neither array needs
    // alignment.
    for (; i + 8 <= count; i += 8) {
        const __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        _mm256_storeu_ps(out + i, _mm256_cvtph_ps(h));
    }
    for (; i < count; ++i) out[i] = float(in[i]);
}

__attribute__((target("avx,f16c"))) void floatToHalfF16c(const float* in, _Float16* out,
                                                           uint64_t count) {
    uint64_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m128i h = _mm256_cvtps_ph(_mm256_loadu_ps(in + i), _MM_FROUND_TO_NEAREST_INT);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), h);
    }
    for (; i < count; ++i) out[i] = _Float16(in[i]);
}

bool hasF16c() {
    // Queried on the first call and kept, so later conversions just read the flag.
    static const bool supported = __builtin_cpu_supports("avx") && __builtin_cpu_supports("f16c");
    return supported;
}

}  // namespace

void halfToFloat(const _Float16* in, float* out, uint64_t count) {
    if (hasF16c()) return halfToFloatF16c(in, out, count);
    for (uint64_t i = 0; i < count; ++i) out[i] = float(in[i]);
}

void floatToHalf(const float* in, _Float16* out, uint64_t count) {
    if (hasF16c()) return floatToHalfF16c(in, out, count);
    for (uint64_t i = 0; i < count; ++i) out[i] = _Float16(in[i]);
}

}  // namespace zel_device::dlrm
