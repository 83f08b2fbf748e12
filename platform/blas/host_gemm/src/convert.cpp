// Bulk element conversions to and from float. GCC does not vectorise a
// plain (float)_Float16 loop (each element is a library call), so the
// 16-bit halves use the processor's F16C instructions where it has them;
// bfloat16 is the top half of a float; 8-bit floats widen through a table
// of their 256 values.
#include <cpuid.h>
#include <immintrin.h>

#include <cstring>

#include "element_types.hpp"
#include "host_gemm/host_gemm.hpp"

namespace host_gemm {

namespace {

using detail::Tag;

// F16C is read from CPUID leaf 1 (ECX bit 29): not every compiler's
// __builtin_cpu_supports knows it. AVX comes from the builtin, which also
// checks that the system saves the YMM registers.
bool cpuHasF16c() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_F16C) != 0;
}

bool hasF16c() {
    static const bool supported = __builtin_cpu_supports("avx") && cpuHasF16c();
    return supported;
}

// The target attribute allows these instructions in this function alone, whatever the build flags.
// Call it only after hasF16c() returned true; a processor without them would stop on an illegal
// instruction.
__attribute__((target("avx,f16c"))) void halfToFloatF16c(const uint16_t* in, float* out,
                                                         uint64_t count) {
    uint64_t i = 0;
    // Takes blocks of eight and leaves the rest to the loop below: 19 elements make two blocks and
    // three single steps. Loads and stores are the unaligned kind, so the pointers need no 32-byte
    // alignment.
    for (; i + 8 <= count; i += 8) {
        const __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        _mm256_storeu_ps(out + i, _mm256_cvtph_ps(h));
    }
    for (; i < count; ++i) out[i] = _cvtsh_ss(in[i]);
}

__attribute__((target("avx,f16c"))) void floatToHalfF16c(const float* in, uint16_t* out,
                                                         uint64_t count) {
    uint64_t i = 0;
    for (; i + 8 <= count; i += 8) {
        // The rounding is fixed in the instruction, so the thread's current rounding mode has no
        // influence.
        const __m128i h = _mm256_cvtps_ph(_mm256_loadu_ps(in + i), _MM_FROUND_TO_NEAREST_INT);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), h);
    }
    for (; i < count; ++i) out[i] = _cvtss_sh(in[i], _MM_FROUND_TO_NEAREST_INT);
}

void halfToFloat(const _Float16* in, float* out, uint64_t count) {
    if (hasF16c()) return halfToFloatF16c(reinterpret_cast<const uint16_t*>(in), out, count);
    // The fallback uses the 16-bit pattern itself as the index, so the table must cover all 65536
    // patterns.
    const float* table = detail::widenTable<_Float16>();
    const auto* bits = reinterpret_cast<const uint16_t*>(in);
    for (uint64_t i = 0; i < count; ++i) out[i] = table[bits[i]];
}

void floatToHalf(const float* in, _Float16* out, uint64_t count) {
    if (hasF16c()) return floatToHalfF16c(in, reinterpret_cast<uint16_t*>(out), count);
    for (uint64_t i = 0; i < count; ++i) out[i] = _Float16(in[i]);
}

// The same bits as zel_bfloat16's conversions, in loops GCC vectorises.
void bfloat16ToFloat(const uint16_t* in, float* out, uint64_t count) {
    for (uint64_t i = 0; i < count; ++i) {
        // 0x3F80 becomes 0x3F800000, which is 1.0f; the low half is zero and the widening is
        // exact.
        const uint32_t bits = uint32_t(in[i]) << 16;
        std::memcpy(&out[i], &bits, sizeof bits);
    }
}

void floatToBfloat16(const float* in, uint16_t* out, uint64_t count) {
    for (uint64_t i = 0; i < count; ++i) {
        uint32_t u;
        std::memcpy(&u, &in[i], sizeof u);
        // NaNs must bypass the rounding sum: 0x7F800001 would round to infinity, and 0x7FFFFFFF
        // would carry into the sign and become negative zero.
        const bool nan = (u & 0x7FFFFFFFu) > 0x7F800000u;
        // Adding the lowest kept bit sends ties to even: 0x3F808000 stays at 0x3F80, while
        // 0x3F818000 goes up to 0x3F82.
        const uint32_t rounded = (u + 0x7FFFu + ((u >> 16) & 1u)) >> 16;
        // Setting the top mantissa bit keeps a NaN a NaN when its other bits lay in the dropped
        // half: 0x7F800001 gives 0x7FC0.
        out[i] = uint16_t(nan ? (u >> 16) | 0x0040u : rounded);
    }
}

void int8ToFloat(const int8_t* in, float* out, uint64_t count) {
    for (uint64_t i = 0; i < count; ++i) out[i] = float(in[i]);
}

template <typename S>
void tableToFloat(const S* in, float* out, uint64_t count) {
    const float* table = detail::widenTable<S>();
    // Unsigned bytes keep the index in 0 to 255, also for values with the sign bit set.
    const auto* bits = reinterpret_cast<const uint8_t*>(in);
    for (uint64_t i = 0; i < count; ++i) out[i] = table[bits[i]];
}

}  // namespace

void widen(Type type, const void* in, float* out, uint64_t count) {
    switch (type) {
        case Type::F32: std::memcpy(out, in, count * sizeof(float)); return;
        case Type::F16: halfToFloat(static_cast<const _Float16*>(in), out, count); return;
        case Type::BF16: bfloat16ToFloat(static_cast<const uint16_t*>(in), out, count); return;
        case Type::I8: int8ToFloat(static_cast<const int8_t*>(in), out, count); return;
        case Type::F64:
        case Type::I32: return;  // not widened to float
        default:
            detail::visitType(type, [&](auto tag) {
                using S = typename decltype(tag)::type;
                // Decided at compile time for each visited type, so no table is built for integers
                // or wider types; for those the call leaves out unwritten.
                if constexpr (sizeof(S) == 1 && !std::is_integral_v<S>) {
                    tableToFloat(static_cast<const S*>(in), out, count);
                }
            });
    }
}

void narrow(const float* in, Type type, void* out, uint64_t count) {
    switch (type) {
        case Type::F32: std::memcpy(out, in, count * sizeof(float)); return;
        case Type::F16: floatToHalf(in, static_cast<_Float16*>(out), count); return;
        case Type::BF16: floatToBfloat16(in, static_cast<uint16_t*>(out), count); return;
        case Type::F64:
        case Type::I8:
        case Type::I32: return;  // not floats narrower than float
        default:
            detail::visitType(type, [&](auto tag) {
                using S = typename decltype(tag)::type;
                if constexpr (sizeof(S) == 1 && !std::is_integral_v<S>) {
                    auto* to = static_cast<S*>(out);
                    // Rounding is left to the element type's own conversion, one value at a time.
                    for (uint64_t i = 0; i < count; ++i) to[i] = S(in[i]);
                }
            });
    }
}

}  // namespace host_gemm
