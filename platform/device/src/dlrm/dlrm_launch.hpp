// Launch admission and element handling common to the DLRM kernels.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>

#include <host_gemm/host_gemm.hpp>

#include <zel/zel_runtime.h>

#include "../device_range.hpp"
#include "../element_io.hpp"
#include "zel_device/dlrm_entries.h"

namespace zel_device::dlrm {

// Dynamic shared memory an LDS-staged instance needs: two tiles for each
// wave of the block and one more pair, (tBlockX / waveSize + 1) * 2 *
// tileSize^2 * element size bytes, the quotient truncated.
uint64_t ldsBytesNeeded(const DlrmDescriptor& descriptor, uint32_t waveSize);

// Admits a forward or backward launch. An LDS-staged instance needs the
// block shape (tBlockX, 1, 1) of its instance (else invalid configuration)
// and at least ldsBytesNeeded of dynamic shared memory (else out of
// resources). Every tiled launch needs a block of at least one wave's rows.
// On success `blockRows` holds the rows one block covers.
zelError_t admitTiledLaunch(const zelKernelContext* context, uint64_t& blockRows);

// The descriptor of an admitted launch, or null for a malformed context.
const DlrmDescriptor* descriptorOf(const zelKernelContext* context);

// Calls visitor(Tag<T>{}) with the element type of the DLRM instances:
// float or _Float16.
template <typename Visitor>
zelError_t visitElement(ElementKind kind, Visitor&& visitor) {
    switch (kind) {
        case ElementKind::Float32: return visitor(detail::Tag<float>{});
        case ElementKind::Float16: return visitor(detail::Tag<_Float16>{});
        default: return zelErrorInvalidValue;
    }
}

// Rows [0, rows) x cols of row-major samples `offset` elements apart, as
// float: a view of the samples themselves for float, a copy converted once
// per launch (sample z at z * rows * cols) for _Float16. A copy of at most
// kKeptStagingFloats lives in storage of the launching thread kept for its
// next launch, one per role, and stays valid until the next conversion of
// the same role on that thread; a larger one is owned by the result and
// goes with it.
enum class Staging { Input, Accumulator };
inline constexpr uint64_t kKeptStagingFloats = uint64_t(1) << 24;  // 64 MiB a role
struct FloatSamples {
    const float* base = nullptr;
    uint64_t stride = 0;
    std::unique_ptr<float[]> owned;
    const float* sample(uint64_t z) const { return base + z * stride; }
};
FloatSamples asFloatSamples(const float* samples, uint64_t count, uint64_t offset, uint64_t rows,
                            uint64_t cols, Staging role);
FloatSamples asFloatSamples(const _Float16* samples, uint64_t count, uint64_t offset,
                            uint64_t rows, uint64_t cols, Staging role);

// Samples a launch converts together when one sample takes
// `floatsPerSample` floats of a role's staging: as many as the kept staging
// holds, at least one; float samples need no copy and go all at once.
template <typename T>
uint64_t samplesPerConversion(uint64_t samples, uint64_t floatsPerSample) {
    if constexpr (std::is_same_v<T, float>) {
        return samples;
    } else {
        return std::max<uint64_t>(1, kKeptStagingFloats / std::max<uint64_t>(1, floatsPerSample));
    }
}

// The engine type of the DLRM element types.
template <typename T>
inline constexpr host_gemm::Type kEngineType =
    std::is_same_v<T, float> ? host_gemm::Type::F32 : host_gemm::Type::F16;

// True if [pointer, pointer + elements) lies in one live device allocation.
template <typename T>
bool inDevice(const T* pointer, uint64_t elements) {
    return detail::inDeviceMemory(pointer, elements * sizeof(T));
}

// Elements from the start of sample 0 to the end of the last covered
// element of sample samples-1, each sample `offset` apart.
inline uint64_t batchExtent(uint64_t samples, uint64_t offset, uint64_t lastSampleExtent) {
    return samples == 0 ? 0 : (samples - 1) * offset + lastSampleExtent;
}

}  // namespace zel_device::dlrm
