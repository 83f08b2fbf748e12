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

    static constexpr uint32_t ceilDiv(uint32_t a, uint32_t d) { return (a + d - 1u) / d; }

    // Fills an m x n matrix; the launch status is not tested.
    template <typename DataT>
    static void fillLaunchKernel(DataT* mat, uint32_t m, uint32_t n) {
        const uint32_t elements = m * n;
        ZEL_LAUNCH((fillKernel<DataT, Layout>), dim3(ceilDiv(elements, kBlockSize), 1, 1),
                   dim3(kBlockSize, 1, 1), 0, 0, mat, m, n);
    }

    // Sets every element of an m x n matrix to value.
    template <typename DataT>
    static void fillValLaunchKernel(DataT* mat, uint32_t m, uint32_t n, DataT value) {
        const uint32_t elements = m * n;
        ZEL_LAUNCH((fillValKernel<DataT, Layout>), dim3(ceilDiv(elements, kBlockSize), 1, 1),
                   dim3(kBlockSize, 1, 1), 0, 0, mat, m, n, value);
    }

    // Fills a batch of b matrices of m x k elements, one grid layer each.
    template <typename DataT>
    static void fillLaunchKernel(DataT* mat, uint32_t m, uint32_t k, uint32_t b) {
        const uint32_t elements = m * k;
        ZEL_LAUNCH((fillKernel<DataT, Layout>), dim3(ceilDiv(elements, kBlockSize), 1, b),
                   dim3(kBlockSize, 1, 1), 0, 0, mat, m, k, b);
    }
};

}  // namespace velmosa
