// Helpers of the in-process GEMM harness tests: reading device memory back,
// building cases and the expected products of the fill patterns.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>
#include <zel/emulation.h>
#include <zel_device/fill_entries.h>
#include <velmosa/velmosa.hpp>

#include "gemm/gemm_kernel_base.hpp"
#include "gemm/gemm_resource.hpp"
#include "gemm_test_kernel.hpp"

namespace gemm_check {

using velmosa::col_major;
using velmosa::row_major;

template <typename T>
std::vector<T> readBack(const T* device, size_t count) {
    std::vector<T> host(count);
    EXPECT_TRUE(zel_emulation::readDevice(device, host.data(), count * sizeof(T)));
    return host;
}

inline velmosa::ProblemParams problem(int64_t tBlockX, int64_t tBlockY, int64_t m, int64_t n,
                                      int64_t k, double alpha = 2.0, double beta = 2.0) {
    return velmosa::ProblemParams{{tBlockX, tBlockY}, {m, n, k}, alpha, beta};
}

// Index of element (row, col) of a matrix in `Layout` with leading dimension ld.
template <typename Layout>
size_t elementIndex(uint32_t row, uint32_t col, uint32_t ld) {
    return std::is_same_v<Layout, row_major> ? size_t(row) * ld + col : size_t(col) * ld + row;
}

// alpha * A * B + beta * C at (row, col), with A, B and C holding the fill
// pattern.
inline double expectedProduct(uint32_t row, uint32_t col, uint32_t k, double alpha, double beta) {
    double sum = 0.0;
    for (uint32_t i = 0; i < k; ++i) {
        sum += double(zel_device::fillPattern(row, i)) * double(zel_device::fillPattern(i, col));
    }
    return alpha * sum + beta * double(zel_device::fillPattern(row, col));
}

template <typename InputT, typename OutputT>
velmosa::GemmResource<InputT, OutputT>& resourceOf() {
    return *velmosa::LazySingleton<velmosa::GemmResource<InputT, OutputT>>::instance();
}

// The launches of the log with this kernel name.
inline std::vector<zel_emulation::LaunchRecord> launchesOf(const std::string& kernel) {
    std::vector<zel_emulation::LaunchRecord> found;
    for (const zel_emulation::LaunchRecord& launch : zel_emulation::launches()) {
        if (launch.kernel == kernel) found.push_back(launch);
    }
    return found;
}

inline constexpr const char* kGemmKernelName = "gemm_PGR0_LB0_MP0_SB_NC";

}  // namespace gemm_check
