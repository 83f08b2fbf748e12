// harvel's case in-process: its parameter lists, the product its kernel
// leaves in the row-major D, and the BLAS reference that the run ends with,
// which reads C refilled column-major and writes D column-major.
#include <gtest/gtest.h>
#include <zel/emulation.h>
#include <zel/zel_runtime.h>
#include <zel_device/fill_entries.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "gemm/gemm_PGR0_LB0_MP0_MB_NC/test/ad_hoc_test_params.hpp"
#include "gemm/gemm_suite_params.hpp"
#include "gemm/gemm_resource.hpp"
#include "open_kernel.hpp"

namespace {

using namespace elkvar_check;

using HarvelKernel =
    velmosa::Kernel_PGR0_LB0_MP0_MB_NC<16, 16, 16, _Float16, float, float, col_major, row_major,
                                       row_major, row_major, 2, 2>;
constexpr uint32_t kSize = 64;

// alpha A B + beta C at (row, col), every matrix holding the fill pattern.
double product(uint32_t row, uint32_t col) {
    double sum = 0.0;
    for (uint32_t i = 0; i < kSize; ++i) {
        sum += double(zel_device::fillPattern(row, i)) * double(zel_device::fillPattern(i, col));
    }
    return 2.0 * sum + 2.0 * zel_device::fillPattern(row, col);
}

velmosa::GemmResource<_Float16, float>& buffers() {
    return *velmosa::LazySingleton<velmosa::GemmResource<_Float16, float>>::instance();
}

std::vector<float> readBack(const float* device) {
    std::vector<float> host(kSize * kSize, std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(zel_emulation::readDevice(device, host.data(), host.size() * sizeof(float)));
    return host;
}

TEST(HarvelCase, ParametersMakeOneCase) {
    const auto kernels = velmosa::TestParams::kernels();
    ASSERT_EQ(kernels.size(), 1u);
    EXPECT_NE(dynamic_cast<HarvelKernel*>(kernels[0].get()), nullptr);
    const int ws = velmosa::LazySingleton<velmosa::ZelDevice>::instance()->warpSize();
    EXPECT_EQ(velmosa::TestParams::threadBlocks(),
              (std::vector<velmosa::GemmCommonTestParams::ThreadBlockT>{{2 * ws, 2}}));
    EXPECT_EQ(velmosa::TestParams::problemSizes(),
              (std::vector<velmosa::GemmCommonTestParams::ProblemSizeT>{{64, 64, 64}}));
    EXPECT_EQ(velmosa::TestParams::alphas(), std::vector<double>{2.0});
    EXPECT_EQ(velmosa::TestParams::betas(), std::vector<double>{2.0});
}

// The kernel's launch, with the class's handle and geometry, writes the
// product row-major with leading dimension N.
TEST(HarvelCase, KernelWritesTheProductRowMajor) {
    Open<HarvelKernel> kernel;
    kernel.setupCase(128, 2, kSize, kSize, kSize);
    ASSERT_TRUE(kernel.mRunFlag);
    ASSERT_EQ(kernel.mLdd, kSize);
    EXPECT_EQ(kernel.gridDim().x, 1u);
    EXPECT_EQ(kernel.gridDim().y, 1u);

    uint32_t m = kernel.mM, n = kernel.mN, k = kernel.mK;
    const _Float16* a = buffers().deviceA().get();
    const _Float16* b = buffers().deviceB().get();
    const float* c = buffers().deviceC().get();
    float* d = buffers().deviceD().get();
    uint32_t lda = kernel.mLda, ldb = kernel.mLdb, ldc = kernel.mLdc, ldd = kernel.mLdd;
    float alpha = kernel.mAlpha, beta = kernel.mBeta;
    void* args[] = {&m, &n, &k, &a, &b, &c, &d, &lda, &ldb, &ldc, &ldd, &alpha, &beta};
    ASSERT_EQ(zelLaunchKernel(reinterpret_cast<const void*>(kernel.kernelImpl()), kernel.gridDim(),
                              kernel.blockDim(), args, 0, nullptr),
              zelSuccess);

    const std::vector<float> result = readBack(d);
    bool transposeDiffers = false;
    for (uint32_t row = 0; row < kSize; ++row) {
        for (uint32_t col = 0; col < kSize; ++col) {
            ASSERT_EQ(result[row * kSize + col], product(row, col)) << row << ", " << col;
            transposeDiffers = transposeDiffers || product(row, col) != product(col, row);
        }
    }
    EXPECT_TRUE(transposeDiffers);  // so a layout fault would show
}

// The whole case through the fixture, as harvel runs it: after the kernel
// the reference refills C column-major, and the library writes its product
// into D as a column-major matrix with leading dimension M.
class HarvelRun : public velmosa::GemmTest {};

TEST_P(HarvelRun, ReferenceLeavesItsProductInD) {
    RunKernelWithoutWarmup();
    const std::vector<float> c = readBack(buffers().deviceC().get());
    const std::vector<float> d = readBack(buffers().deviceD().get());
    for (uint32_t row = 0; row < kSize; ++row) {
        for (uint32_t col = 0; col < kSize; ++col) {
            ASSERT_EQ(c[col * kSize + row], zel_device::fillPattern(row, col))
                << row << ", " << col;
            ASSERT_EQ(d[col * kSize + row], product(row, col)) << row << ", " << col;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Harvel, HarvelRun, velmosa::gemmSuiteParams<velmosa::TestParams>());

}  // namespace
