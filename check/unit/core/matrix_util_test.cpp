// Fill launchers: launch geometry from the launch log, and the data the
// device fill kernels leave behind.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>
#include <zel/emulation.h>

#include "common.hpp"
#include "zel_resource.hpp"

namespace {

using velmosa::ZelResource;

// Checks the fill launchers of MatrixUtil from two sides: the emulation's launch log shows the
// grid that was asked for, and device memory read back shows the values written. The expected grid
// has one block for each 1024 elements of a matrix, rounded up, and one layer in z for each matrix
// of a batch. The log collects launches across cases, so it is cleared before a case launches and
// read afterwards.
struct GeometryCase {
    uint32_t m, n, b;  // b = 0: matrix form
    dim3 grid;
};

TEST(MatrixUtil, LaunchGeometry) {
    // 33 x 33 = 1089 elements need 2 blocks, and 100 x 100 = 10000 need 10, as 9 blocks cover just
    // 9216. In the batched rows x counts the blocks of one matrix, not of the whole batch.
    const std::vector<GeometryCase> cases = {
        {64, 1024, 0, dim3(64, 1, 1)},
        {1, 1, 0, dim3(1, 1, 1)},
        {33, 33, 0, dim3(2, 1, 1)},
        {16, 64, 8, dim3(1, 1, 8)},
        {100, 100, 3, dim3(10, 1, 3)},
    };
    for (const GeometryCase& c : cases) {
        // The cast makes the whole product 64-bit, and b = 0 counts as one matrix.
        auto buffer = ZelResource::allocDevice<float>(int64_t(c.m) * c.n * (c.b ? c.b : 1));
        zel_emulation::clearLaunches();
        if (c.b == 0) {
            velmosa::MatrixUtil<velmosa::col_major>::fillLaunchKernel(buffer.get(), c.m, c.n);
        } else {
            velmosa::MatrixUtil<velmosa::row_major>::fillLaunchKernel(buffer.get(), c.m, c.n, c.b);
        }
        const auto launches = zel_emulation::launches();
        ASSERT_EQ(launches.size(), 1u);
        const zel_emulation::LaunchRecord& launch = launches[0];
        EXPECT_EQ(launch.kernel, "fillKernel");
        EXPECT_EQ(launch.status, zelSuccess);
        EXPECT_EQ(launch.sharedMemBytes, 0u);
        EXPECT_EQ(launch.block.x * launch.block.y * launch.block.z, 1024u);
        // Together with the product of 1024 above, this leaves 1 for both y and z.
        EXPECT_EQ(launch.block.x, 1024u);
        EXPECT_EQ(launch.grid.x, c.grid.x) << c.m << "x" << c.n;
        EXPECT_EQ(launch.grid.y, c.grid.y);
        EXPECT_EQ(launch.grid.z, c.grid.z);
    }
}

// Past 2^32 elements the count and the block count stay exact. Nothing is
// allocated: the fill kernel refuses a null matrix before it writes, and
// the launch log still shows the grid asked for.
TEST(MatrixUtil, GeometryPastFourGigaElements) {
    // 65536 x 65537 = 4295032832 elements, divided by 1024, give 4194368 blocks. In the last row,
    // adding 1023 to 4294967295 in 32 bits would wrap to 1022 and give 0 blocks.
    const std::vector<GeometryCase> cases = {
        // 65536 x 65537 = 2^32 + 2^16: 32-bit counts would give 64 blocks.
        {65536, 65537, 0, dim3(4194368, 1, 1)},
        {65537, 65536, 5, dim3(4194368, 1, 5)},
        // 2^32 - 1 elements fit 32 bits, but rounding up to blocks does not.
        {4294967295u, 1, 0, dim3(4194304, 1, 1)},
    };
    for (const GeometryCase& c : cases) {
        zel_emulation::clearLaunches();
        if (c.b == 0) {
            // The element type is spelled out because a null pointer gives the compiler nothing to
            // deduce it from.
            velmosa::MatrixUtil<velmosa::row_major>::fillLaunchKernel<float>(nullptr, c.m, c.n);
            velmosa::MatrixUtil<velmosa::col_major>::fillValLaunchKernel<int>(nullptr, c.m, c.n, 3);
        } else {
            velmosa::MatrixUtil<velmosa::row_major>::fillLaunchKernel<_Float16>(nullptr, c.m, c.n, c.b);
        }
        for (const zel_emulation::LaunchRecord& launch : zel_emulation::launches()) {
            EXPECT_EQ(launch.grid.x, c.grid.x) << c.m << "x" << c.n;
            EXPECT_EQ(launch.grid.z, c.grid.z);
        }
        // Without this count an empty log would pass, since the loop above would check nothing.
        EXPECT_EQ(zel_emulation::launches().size(), c.b == 0 ? 2u : 1u);
    }
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. If the read fails,
// the failure is recorded and the caller still gets a vector of the right size.
template <typename T>
std::vector<T> readBack(const T* device, size_t count) {
    std::vector<T> host(count);
    EXPECT_TRUE(zel_emulation::readDevice(device, host.data(), count * sizeof(T)));
    return host;
}

TEST(MatrixUtil, FillsWriteThePatternInTheirLayout) {
    // 37 x 29 = 1073 elements need a second block that is only partly used, and the unequal sides
    // expose a swapped layout.
    const uint32_t m = 37, n = 29;
    auto rowMajor = ZelResource::allocDevice<_Float16>(m * n);
    auto colMajor = ZelResource::allocDevice<_Float16>(m * n);
    velmosa::MatrixUtil<velmosa::row_major>::fillLaunchKernel(rowMajor.get(), m, n);
    velmosa::MatrixUtil<velmosa::col_major>::fillLaunchKernel(colMajor.get(), m, n);
    const auto rows = readBack(rowMajor.get(), m * n);
    const auto cols = readBack(colMajor.get(), m * n);
    for (uint32_t i = 0; i < m; ++i) {
        for (uint32_t j = 0; j < n; ++j) {
            const float expected = float(zel_device::fillPattern(i, j));
            // Element (1, 2) sits at 1 * 29 + 2 = 31 by rows and at 1 + 2 * 37 = 75 by columns.
            ASSERT_EQ(float(rows[i * n + j]), expected) << i << "," << j;
            ASSERT_EQ(float(cols[i + j * m]), expected) << i << "," << j;
        }
    }

    auto values = ZelResource::allocDevice<int>(m * n);
    velmosa::MatrixUtil<velmosa::col_major>::fillValLaunchKernel(values.get(), m, n, -7);
    for (int value : readBack(values.get(), m * n)) {
        ASSERT_EQ(value, -7);
    }
}

}  // namespace
