// Launchers of the device fill kernels: inputs are generated on the
// device, never copied from the host.
#pragma once

#include <cstdint>

#include <velmosa/velmosa.hpp>
#include <zel/zel_runtime.h>
#include <zel_device/fill_kernels.h>

namespace velmosa {

template <typename Layout>
struct MatrixUtil {
    static constexpr uint32_t kBlockSize = 1024u;

    // In 64 bits: an element count of two 32-bit extents can pass 2^32.
    static constexpr uint64_t ceilDiv(uint64_t a, uint64_t d) { return (a + d - 1u) / d; }

    // Blocks for `elements`, as a grid extent (the low 32 bits; a count of
    // 2^42 elements or more is more blocks than a grid holds).
    static constexpr uint32_t blocksFor(uint64_t elements) {
        return static_cast<uint32_t>(ceilDiv(elements, kBlockSize));
    }

    // Fills an m x n matrix; the launch status is not tested.
    template <typename DataT>
    static void fillLaunchKernel(DataT* mat, uint32_t m, uint32_t n) {
        const uint64_t elements = uint64_t(m) * n;
        ZEL_LAUNCH((fillKernel<DataT, Layout>), dim3(blocksFor(elements), 1, 1),
                   dim3(kBlockSize, 1, 1), 0, 0, mat, m, n);
    }

    // Sets every element of an m x n matrix to value.
    template <typename DataT>
    static void fillValLaunchKernel(DataT* mat, uint32_t m, uint32_t n, DataT value) {
        const uint64_t elements = uint64_t(m) * n;
        ZEL_LAUNCH((fillValKernel<DataT, Layout>), dim3(blocksFor(elements), 1, 1),
                   dim3(kBlockSize, 1, 1), 0, 0, mat, m, n, value);
    }

    // Fills a batch of b matrices of m x k elements, one grid layer each.
    template <typename DataT>
    static void fillLaunchKernel(DataT* mat, uint32_t m, uint32_t k, uint32_t b) {
        const uint64_t elements = uint64_t(m) * k;
        ZEL_LAUNCH((fillKernel<DataT, Layout>), dim3(blocksFor(elements), 1, b),
                   dim3(kBlockSize, 1, 1), 0, 0, mat, m, k, b);
    }
};

}  // namespace velmosa
