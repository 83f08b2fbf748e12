// Peak throughput per compute unit and clock, and measured throughput.
#pragma once

#include <cstdint>

#include <velmosa/velmosa.hpp>

namespace velmosa {

struct ArchTarna {};
struct ArchTarnb {};
struct DefaultArch {};

// Floating-point operations per clock per compute unit; 0 when unknown.
template <typename TrovArch, typename DataT>
struct VexaPerfTraits {
    enum : uint32_t { Multiplier = 0 };
};

#define VELMOSA_PERF_TRAITS(ARCH, TYPE, VALUE) \
    template <>                                \
    struct VexaPerfTraits<ARCH, TYPE> {        \
        enum : uint32_t { Multiplier = VALUE }; \
    }

VELMOSA_PERF_TRAITS(ArchTarna, zel_bfloat16, 512);
VELMOSA_PERF_TRAITS(ArchTarnb, zel_bfloat16, 1024);
VELMOSA_PERF_TRAITS(DefaultArch, zel_bfloat16, 1024);
VELMOSA_PERF_TRAITS(ArchTarna, _Float16, 1024);
VELMOSA_PERF_TRAITS(ArchTarnb, _Float16, 1024);
VELMOSA_PERF_TRAITS(DefaultArch, _Float16, 1024);
VELMOSA_PERF_TRAITS(ArchTarna, float, 256);
VELMOSA_PERF_TRAITS(ArchTarnb, float, 256);
VELMOSA_PERF_TRAITS(DefaultArch, float, 256);
VELMOSA_PERF_TRAITS(ArchTarnb, double, 256);
VELMOSA_PERF_TRAITS(DefaultArch, double, 256);
VELMOSA_PERF_TRAITS(ArchTarna, signed char, 1024);
VELMOSA_PERF_TRAITS(ArchTarnb, signed char, 1024);
VELMOSA_PERF_TRAITS(DefaultArch, signed char, 1024);

#undef VELMOSA_PERF_TRAITS

// __half takes the _Float16 figures.
template <typename TrovArch>
struct VexaPerfTraits<TrovArch, __half> : VexaPerfTraits<TrovArch, _Float16> {};

// TFlop/s of one m x n x k multiply-accumulate that took elapsedTimeMs.
inline double calculateTFlopsPerSec(uint32_t m, uint32_t n, uint32_t k, double elapsedTimeMs) {
    return 2.0 * m * n * k * 1.0e-9 / elapsedTimeMs;
}

namespace detail {

// Throughput in percent of the device peak, rounded half away from zero.
// 0 when the peak is 0 or the ratio is not finite; clamped to int32.
int32_t efficiencyPercent(double measuredTFlopsPerSec, double peakGFlopsPerSec);

}  // namespace detail

}  // namespace velmosa
