// The kernel base before and during set-up: constructed values, launch
// geometry, the admission checks, leading dimensions, scalar conversion and
// the device fills of A, B, C and D. The in-process device is tarnc (wave
// 64, 64 KiB of shared memory per block).
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zel/emulation.h>

#include "gemm_check_util.hpp"

namespace {

using namespace gemm_check;

using Bf16Kernel =
    TestKernel<16, 16, 16, zel_bfloat16, float, float, row_major, row_major, col_major>;
using Bf16Wide =
    TestKernel<32, 32, 16, zel_bfloat16, float, float, row_major, row_major, col_major>;
using I8Kernel = TestKernel<16, 16, 16, signed char, int, int, row_major, col_major, col_major>;
using F64Kernel = TestKernel<16, 16, 16, double, double, double, col_major, row_major, col_major>;
using F32Kernel = TestKernel<16, 16, 16, float, float, float, col_major, col_major, col_major>;

// Describes a kernel that holds no case, whether new or after reset. mRunFlag starts as true, and
// the efficiencies start at -1 so that an unmeasured kernel differs from one rated 0.
template <typename Kernel>
void expectConstructedValues(const Kernel& kernel) {
    EXPECT_EQ(kernel.mTBlockX, 0u);
    EXPECT_EQ(kernel.mTBlockY, 0u);
    EXPECT_EQ(kernel.mM, 0u);
    EXPECT_EQ(kernel.mN, 0u);
    EXPECT_EQ(kernel.mK, 0u);
    EXPECT_EQ(kernel.mLda, 0u);
    EXPECT_EQ(kernel.mLdb, 0u);
    EXPECT_EQ(kernel.mLdc, 0u);
    EXPECT_EQ(kernel.mLdd, 0u);
    EXPECT_EQ(kernel.mAlpha, 0);
    EXPECT_EQ(kernel.mBeta, 0);
    EXPECT_EQ(kernel.mColdRuns, 1u);
    EXPECT_EQ(kernel.mHotRuns, 5u);
    EXPECT_TRUE(kernel.mRunFlag);
    EXPECT_FALSE(kernel.mValidationResult);
    EXPECT_EQ(kernel.mMaxRelativeError, 0.0);
    EXPECT_EQ(kernel.mElapsedTimeMs, 0.0);
    EXPECT_EQ(kernel.mTotalGFlops, 0.0);
    EXPECT_EQ(kernel.mMeasuredTFlopsPerSec, 0.0);
    EXPECT_EQ(kernel.mEfficiency, -1);
    EXPECT_EQ(kernel.mRefMeasuredTFlopsPerSec, 0.0);
    EXPECT_EQ(kernel.mRefEfficiency, -1);
}

TEST(GemmKernelBase, ConstructedValuesAndReset) {
    I8Kernel kernel;
    expectConstructedValues(kernel);

    // setup and exec move fields off their initial values, and the two assignments after them do
    // the same for the validation fields. Otherwise a reset that did nothing could pass.
    kernel.setup(problem(128, 2, 64, 64, 64));
    kernel.exec();
    kernel.mMaxRelativeError = 0.5;
    kernel.mValidationResult = true;
    kernel.reset();
    expectConstructedValues(kernel);
}

struct GeometryCase {
    const char* label;
    int64_t tBlockX, tBlockY, m, n, k;
    dim3 grid;
    bool sizesFit;
};

template <typename Kernel>
void checkGeometry(const std::vector<GeometryCase>& cases) {
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.label);
        Kernel kernel;
        kernel.setup(problem(c.tBlockX, c.tBlockY, c.m, c.n, c.k));
        const dim3 grid = kernel.gridDim();
        EXPECT_EQ(grid.x, c.grid.x);
        EXPECT_EQ(grid.y, c.grid.y);
        EXPECT_EQ(grid.z, 1u);
        // checkSizes already ran inside setup, and asking again has to give the same answer.
        // mRunFlag can be compared with the same value only because the other checks pass for
        // these cases.
        EXPECT_EQ(kernel.checkSizes(), c.sizesFit);
        EXPECT_EQ(kernel.mRunFlag, c.sizesFit);
        const dim3 block = kernel.blockDim();
        EXPECT_EQ(block.x, uint32_t(c.tBlockX));
        EXPECT_EQ(block.y, uint32_t(c.tBlockY));
        EXPECT_EQ(block.z, 1u);
    }
}

// One block covers tBlockX / 64 tiles along M and tBlockY tiles along N, so 64 x 4 covers 16 x 64
// with the small tile. The grid rounds up, and the check wants grid times cover to equal M and N,
// and K to be a nonzero multiple of BlockK. M = 1000 at 32 rows a block gives 32 blocks covering
// 1024, so it is rejected; M = 0 gives no blocks covering 0 rows and passes.
TEST(GemmKernelBase, GridAndSizeCheck) {
    // 16 x 16 x 16 tile: a 128 x 2 block covers 32 x 32 of C on wave 64.
    checkGeometry<Bf16Kernel>({
        {"exact cover", 128, 2, 1024, 1024, 1024, dim3(32, 32, 1), true},
        {"M not a multiple of the tile", 128, 2, 1000, 1024, 1024, dim3(32, 32, 1), false},
        {"N not a multiple of the tile", 128, 2, 1024, 1000, 1024, dim3(32, 32, 1), false},
        {"K below BlockK", 128, 2, 64, 64, 8, dim3(2, 2, 1), false},
        {"K not a multiple of BlockK", 128, 2, 64, 64, 24, dim3(2, 2, 1), false},
        {"K zero", 128, 2, 64, 64, 0, dim3(2, 2, 1), false},
        {"M zero covers nothing", 128, 2, 0, 64, 16, dim3(0, 2, 1), true},
        {"N zero covers nothing", 128, 2, 64, 0, 16, dim3(2, 0, 1), true},
        {"M zero, K decides", 128, 2, 0, 64, 8, dim3(0, 2, 1), false},
        {"64 x 4 block", 64, 4, 64, 64, 64, dim3(4, 1, 1), true},
        {"256 x 1 block", 256, 1, 64, 32, 64, dim3(1, 2, 1), true},
        {"skinny case of the results table", 64, 4, 64, 32, 1024, dim3(4, 1, 1), false},
    });
    // 32 x 32 x 16 tile: a 64 x 4 block covers 32 x 128.
    checkGeometry<Bf16Wide>({
        {"wide tile", 64, 4, 64, 256, 32, dim3(2, 2, 1), true},
        {"wide tile, N short", 64, 4, 64, 64, 32, dim3(2, 1, 1), false},
    });
}

// The limit itself is still allowed, one byte more is not. mTestLdsBytes has to be set before
// setup, because the check runs in there.
TEST(GemmKernelBase, SharedMemoryCheckAtTheDeviceLimit) {
    const uint32_t limit =
        uint32_t(velmosa::LazySingleton<velmosa::ZelDevice>::instance()->sharedMemSize());
    ASSERT_GT(limit, 0u);
    Bf16Kernel kernel;
    kernel.mTestLdsBytes = limit;
    kernel.setup(problem(128, 2, 64, 64, 64));
    EXPECT_TRUE(kernel.checkLds());
    EXPECT_TRUE(kernel.mRunFlag);

    kernel.mTestLdsBytes = limit + 1;
    kernel.setup(problem(128, 2, 64, 64, 64));
    EXPECT_FALSE(kernel.checkLds());
    EXPECT_FALSE(kernel.mRunFlag);
    EXPECT_TRUE(kernel.checkDevice());
}

TEST(GemmKernelBase, EveryCheckRunsInOrderAndASkippedCaseQueuesNothing) {
    Bf16Kernel kernel;
    auto& resource = resourceOf<zel_bfloat16, float>();
    // An accepted case comes first so that the buffers exist and there is a pointer to compare.
    // Its fill launches and recorded calls are then cleared, leaving just those of the rejected
    // case.
    kernel.setup(problem(128, 2, 64, 64, 64));
    const zel_bfloat16* bufferA = resource.deviceA().get();

    zel_emulation::clearLaunches();
    kernel.mCalls.clear();
    kernel.setup(problem(128, 2, 1000, 64, 64));  // fails the size check
    // gridDim is called from within checkSizes and ldsUsage from within checkLds. The list
    // continues after the failed size check, so joining the checks with a short-circuiting &&
    // would break this expectation.
    const std::vector<std::string> expected = {"checkDevice", "checkSizes", "gridDim",
                                               "checkLds",    "ldsUsage",   "checkQuirks"};
    EXPECT_EQ(kernel.mCalls, expected);
    EXPECT_FALSE(kernel.mRunFlag);
    EXPECT_TRUE(zel_emulation::launches().empty());
    EXPECT_EQ(resource.deviceA().get(), bufferA);
    // The case is stored all the same.
    EXPECT_EQ(kernel.mM, 1000u);
    EXPECT_EQ(kernel.mLdc, 1000u);

    // A later check failing alone also skips.
    kernel.mQuirksPass = false;
    kernel.setup(problem(128, 2, 64, 64, 64));
    EXPECT_FALSE(kernel.mRunFlag);
    EXPECT_TRUE(zel_emulation::launches().empty());
}

// The buffer set is shared by all kernels of one input and output type pair and is created on
// first use. Had another test set up an accepted __half case before, the four buffers would exist
// already and the count would not rise by 4.
TEST(GemmKernelBase, SkippedSetupAloneCreatesNoBufferSet) {
    // No other test uses this type pair.
    using HalfKernel =
        TestKernel<16, 16, 16, __half, float, float, row_major, row_major, col_major>;
    HalfKernel kernel;
    const size_t before = zel_emulation::allocations().size();
    kernel.setup(problem(128, 2, 1000, 64, 64));
    EXPECT_EQ(zel_emulation::allocations().size(), before);

    kernel.setup(problem(128, 2, 64, 64, 64));
    EXPECT_EQ(zel_emulation::allocations().size(), before + 4);
}

struct LeadingDims {
    uint32_t lda, ldb, ldc, ldd;
};

// The leading dimension is the column count of a row-major matrix and the row count of a
// column-major one. A is M x K, B is K x N, C and D are M x N, so lda is K or M, ldb is N or K,
// and ldc and ldd are N or M.
template <typename LayoutA, typename LayoutB, typename LayoutC, typename LayoutD = LayoutC>
LeadingDims leadingDims() {
    TestKernel<16, 16, 16, float, float, float, LayoutA, LayoutB, LayoutC, LayoutD> kernel;
    kernel.setup(problem(64, 1, 48, 32, 80));  // M, N, K all differ
    return {kernel.mLda, kernel.mLdb, kernel.mLdc, kernel.mLdd};
}

void expectDims(const LeadingDims& got, const LeadingDims& expected, const char* label) {
    SCOPED_TRACE(label);
    EXPECT_EQ(got.lda, expected.lda);
    EXPECT_EQ(got.ldb, expected.ldb);
    EXPECT_EQ(got.ldc, expected.ldc);
    EXPECT_EQ(got.ldd, expected.ldd);
}

TEST(GemmKernelBase, LeadingDimensionsFollowTheLayouts) {
    // M = 48, N = 32, K = 80.
    expectDims(leadingDims<row_major, row_major, col_major>(), {80, 32, 48, 48}, "T_T_N_N");
    expectDims(leadingDims<row_major, col_major, col_major>(), {80, 80, 48, 48}, "T_N_N_N");
    expectDims(leadingDims<col_major, row_major, col_major>(), {48, 32, 48, 48}, "N_T_N_N");
    expectDims(leadingDims<col_major, col_major, col_major>(), {48, 80, 48, 48}, "N_N_N_N");
    expectDims(leadingDims<col_major, row_major, row_major>(), {48, 32, 32, 32}, "N_T_T_T");
    expectDims(leadingDims<row_major, col_major, row_major>(), {80, 80, 32, 32}, "T_N_T_T");
    expectDims(leadingDims<row_major, row_major, row_major>(), {80, 32, 32, 32}, "T_T_T_T");
    expectDims(leadingDims<col_major, col_major, row_major>(), {48, 80, 32, 32}, "N_N_T_T");
}

TEST(GemmKernelBase, FillsOfTheSkinnyWorkedCase) {
    Bf16Kernel kernel;
    zel_emulation::clearLaunches();
    kernel.setup(problem(64, 4, 2048, 64, 1024));
    ASSERT_TRUE(kernel.mRunFlag);
    EXPECT_EQ(kernel.mLda, 1024u);
    EXPECT_EQ(kernel.mLdb, 64u);
    EXPECT_EQ(kernel.mLdc, 2048u);
    EXPECT_EQ(kernel.mLdd, 2048u);

    const auto launches = zel_emulation::launches();
    ASSERT_EQ(launches.size(), 4u);
    const char* names[] = {"fillKernel", "fillKernel", "fillKernel", "fillValKernel"};
    // Each fill gets enough 1024-thread blocks for one thread per element: A has 2048 * 1024
    // elements and takes 2048 blocks, B takes 1024 * 64 / 1024 = 64, C and D take 2048 * 64 / 1024
    // = 128.
    const uint32_t blocks[] = {2048, 64, 128, 128};  // A, B, C, D
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(launches[i].kernel, names[i]);
        EXPECT_EQ(launches[i].grid.x, blocks[i]);
        EXPECT_EQ(launches[i].grid.y, 1u);
        EXPECT_EQ(launches[i].block.x, 1024u);
        EXPECT_EQ(launches[i].sharedMemBytes, 0u);
    }

    // A, B and C hold the pattern in their layouts.
    auto& resource = resourceOf<zel_bfloat16, float>();
    const auto a = readBack(resource.deviceA().get(), 2048 * 1024);
    const auto b = readBack(resource.deviceB().get(), 1024 * 64);
    const auto c = readBack(resource.deviceC().get(), 2048 * 64);
    // The samples include the first and last row and column of A. B has 1024 rows, and B and C
    // have 64 columns, so the indices are wrapped for them: row 2047 reads row 1023 of B.
    for (uint32_t row : {0u, 7u, 1023u, 2047u}) {
        for (uint32_t col : {0u, 3u, 63u, 1023u}) {
            SCOPED_TRACE(std::to_string(row) + "," + std::to_string(col));
            EXPECT_EQ(float(a[elementIndex<row_major>(row, col, 1024)]),
                      zel_device::fillPattern(row, col));
            EXPECT_EQ(float(b[elementIndex<row_major>(row % 1024, col % 64, 64)]),
                      zel_device::fillPattern(row % 1024, col % 64));
            EXPECT_EQ(c[elementIndex<col_major>(row, col % 64, 2048)],
                      zel_device::fillPattern(row, col % 64));
        }
    }
}

// Copies the bytes because a NaN compares unequal even to itself and so cannot be checked as a
// value. Bits must be as wide as T, since memcpy takes its length from bits.
template <typename T, typename Bits>
Bits bitsOf(T value) {
    Bits bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// float and double get a signaling NaN: exponent bits all ones, top fraction bit clear, the rest
// of the fraction not zero. An int has no NaN and gets 0. exec is not called, so D still holds
// what setup wrote.
TEST(GemmKernelBase, DIsFilledWithTheOutputTypesMarker) {
    {
        F32Kernel kernel;
        kernel.setup(problem(64, 1, 32, 16, 16));
        // Only the M * N = 512 elements of this case are read: the shared buffer never shrinks on
        // a smaller case and may be larger from an earlier one.
        for (float value : readBack(resourceOf<float, float>().deviceD().get(), 32 * 16)) {
            ASSERT_EQ((bitsOf<float, uint32_t>(value)), 0x7FA00000u);
        }
    }
    {
        F64Kernel kernel;
        kernel.setup(problem(64, 1, 32, 16, 16));
        for (double value : readBack(resourceOf<double, double>().deviceD().get(), 32 * 16)) {
            ASSERT_EQ((bitsOf<double, uint64_t>(value)), 0x7FF4000000000000ull);
        }
    }
    {
        I8Kernel kernel;
        kernel.setup(problem(64, 1, 32, 16, 16));
        for (int value : readBack(resourceOf<signed char, int>().deviceD().get(), 32 * 16)) {
            ASSERT_EQ(value, 0);
        }
    }
}

// M = 1000 is no multiple of the 32 rows a block covers, so these cases are skipped and fill no
// buffers. The scalars are converted and stored even so.
TEST(GemmKernelBase, ScalarsConvertToTheComputeType) {
    I8Kernel ints;
    ints.setup(problem(128, 2, 1000, 64, 64, 2.5, -2.5));
    // The conversion to int cuts toward zero; rounding down would turn -2.5 into -3.
    EXPECT_EQ(ints.mAlpha, 2);
    EXPECT_EQ(ints.mBeta, -2);

    F32Kernel floats;
    // 1 + 2^-24 lies halfway between two floats and goes to the even one;
    // 0.1 to the nearer one.
    floats.setup(problem(128, 2, 1000, 64, 64, 1.0 + std::ldexp(1.0, -24), 0.1));
    EXPECT_EQ((bitsOf<float, uint32_t>(floats.mAlpha)), 0x3F800000u);
    EXPECT_EQ((bitsOf<float, uint32_t>(floats.mBeta)), 0x3DCCCCCDu);

    F64Kernel doubles;
    doubles.setup(problem(128, 2, 1000, 64, 64, 0.1, -3.75));
    EXPECT_EQ(doubles.mAlpha, 0.1);
    EXPECT_EQ(doubles.mBeta, -3.75);
}

TEST(GemmKernelBase, WideThreadBlockKeepsItsLow32Bits) {
    Bf16Kernel kernel;
    // 2^32 + 128 and 2^33 + 2 are cut to 128 and 2, and the checks work with these: such a block
    // covers 32 x 32, which 64 x 64 fits. The shifts start from int64_t(1) because shifting a
    // 32-bit int that far is undefined.
    kernel.setup(problem((int64_t(1) << 32) + 128, (int64_t(1) << 33) + 2, 64, 64, 64));
    EXPECT_EQ(kernel.mTBlockX, 128u);
    EXPECT_EQ(kernel.mTBlockY, 2u);
    EXPECT_TRUE(kernel.mRunFlag);
}

}  // namespace
