// The fill, compare and reduce kernels, launched through their stubs on
// emulated device memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include <velmosa/velmosa.hpp>
#include <zel/emulation.h>
#include <zel/zel_runtime.h>
#include <zel_device/fill_kernels.h>

namespace {

using velmosa::col_major;
using velmosa::row_major;
using zel_device::fillPattern;

// No pattern value may consist of these bytes, or a written element would pass for an untouched
// one. As a signed char they read 90, well outside the pattern's -2 to 2.
constexpr uint8_t kSentinel = 0x5A;
constexpr uint32_t kBlock = 1024;

// Rounds up, so a partly filled last block is still launched: 1961 elements give (1961 + 1023) /
// 1024 = 2. The sum is formed in 64 bits and narrowed only after the division.
uint32_t blocksFor(uint64_t elements) { return uint32_t((elements + kBlock - 1) / kBlock); }

// Widens each element type to double so results can be compared with == against small integers.
// _Float16 is named on its own because std::is_arithmetic need not hold for it; the types left
// over convert through float.
template <typename T>
double asDouble(const T& value) {
    if constexpr (std::is_same_v<T, velmosa_xfloat32>) {
        return value.data;
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, _Float16>) {
        return double(value);
    } else {
        return double(float(value));
    }
}

// A device array whose bytes start as kSentinel.
template <typename T>
class DeviceArray {
public:
    // Failures are recorded with EXPECT because the fatal ASSERT macros return from the function
    // and cannot be used in a constructor. A failed allocation therefore marks the test as failed
    // but does not stop it.
    explicit DeviceArray(size_t count) : mCount(count) {
        EXPECT_EQ(zelMalloc(reinterpret_cast<void**>(&mPointer), count * sizeof(T)), zelSuccess);
        const std::vector<uint8_t> bytes(count * sizeof(T), kSentinel);
        EXPECT_TRUE(zel_emulation::writeDevice(mPointer, bytes.data(), bytes.size()));
    }
    ~DeviceArray() { zelFree(mPointer); }
    // The destructor frees the pointer, so a copy would free the same memory twice.
    DeviceArray(const DeviceArray&) = delete;
    DeviceArray& operator=(const DeviceArray&) = delete;

    T* get() const { return mPointer; }

    // Returns a host snapshot of the whole array, so it has to be called after the launch it
    // checks. A function that returns a value cannot use ASSERT, hence EXPECT.
    std::vector<T> read() const {
        std::vector<T> host(mCount);
        EXPECT_TRUE(zel_emulation::readDevice(mPointer, host.data(), mCount * sizeof(T)));
        return host;
    }

    // Writes as many elements as host holds, starting at element 0; a shorter vector leaves the
    // sentinel in the rest.
    void write(const std::vector<T>& host) {
        ASSERT_TRUE(zel_emulation::writeDevice(mPointer, host.data(), host.size() * sizeof(T)));
    }

    // Whether element i still holds the sentinel bytes.
    static bool untouched(const std::vector<T>& host, size_t i) {
        // Looks at the bytes and not the value, so it works alike for each element type and needs
        // no comparison operator from it.
        const auto* bytes = reinterpret_cast<const uint8_t*>(&host[i]);
        for (size_t b = 0; b < sizeof(T); ++b) {
            if (bytes[b] != kSentinel) return false;
        }
        return true;
    }

private:
    T* mPointer = nullptr;
    size_t mCount;
};

// Returns a copy of the newest record. With an empty log it fails the test and hands back a
// default record, because back() on an empty vector is undefined.
zel_emulation::LaunchRecord lastLaunch() {
    const auto records = zel_emulation::launches();
    EXPECT_FALSE(records.empty());
    return records.empty() ? zel_emulation::LaunchRecord{} : records.back();
}

// (row, col) of memory index t of an m x n matrix.
void position(bool rowMajor, uint64_t t, uint32_t m, uint32_t n, uint32_t* row, uint32_t* col) {
    *row = uint32_t(rowMajor ? t / n : t % m);
    *col = uint32_t(rowMajor ? t % n : t / m);
}

// Checks matrix `batch` of host (m x n, at batch * m * n): the pattern on
// [0, written), the sentinel after it. Returns the number of bad elements.
template <typename T>
size_t checkMatrix(const std::vector<T>& host, bool rowMajor, uint32_t m, uint32_t n,
                   uint32_t batch, uint64_t written) {
    const uint64_t elements = uint64_t(m) * n;
    size_t bad = 0;
    for (uint64_t t = 0; t < elements; ++t) {
        // Matrices lie one after another without gaps: for 19 x 61 matrices, batch 2 starts at 2 *
        // 1159 = 2318.
        const size_t i = size_t(batch * elements + t);
        uint32_t row, col;
        position(rowMajor, t, m, n, &row, &col);
        // The limit counts elements in memory order, not rows or columns, so one number describes
        // what a partial grid covers in either layout.
        const bool ok = t < written ? asDouble(host[i]) == fillPattern(row, col, batch)
                                    : DeviceArray<T>::untouched(host, i);
        // The order of the operands matters: bad grows only for a wrong element. Each one is
        // counted, but only the first three are printed, so a broken kernel does not flood the
        // log.
        if (!ok && ++bad <= 3) {
            ADD_FAILURE() << "batch " << batch << " index " << t << " (" << row << ", " << col
                          << "): " << asDouble(host[i]);
        }
    }
    return bad;
}

// A typed test takes a single type parameter, so the element type and the layout travel together
// in one.
template <typename T, typename L>
struct Case {
    using Data = T;
    using Layout = L;
};

template <typename C>
class FillKernel : public ::testing::Test {};

using FillCases = ::testing::Types<
    Case<__zel_fp8_e4m3, row_major>, Case<__zel_fp8_e4m3, col_major>,
    Case<__zel_fp8_e4m3_fnuz, row_major>, Case<__zel_fp8_e4m3_fnuz, col_major>,
    Case<__zel_fp8_e5m2, row_major>, Case<__zel_fp8_e5m2, col_major>,
    Case<__zel_fp8_e5m2_fnuz, row_major>, Case<__zel_fp8_e5m2_fnuz, col_major>,
    Case<signed char, row_major>, Case<signed char, col_major>, Case<int, row_major>,
    Case<int, col_major>, Case<zel_bfloat16, row_major>, Case<zel_bfloat16, col_major>,
    Case<_Float16, row_major>, Case<_Float16, col_major>, Case<__half, row_major>,
    Case<__half, col_major>, Case<float, row_major>, Case<float, col_major>,
    Case<velmosa_xfloat32, row_major>, Case<velmosa_xfloat32, col_major>,
    Case<double, row_major>, Case<double, col_major>>;
TYPED_TEST_SUITE(FillKernel, FillCases);

TYPED_TEST(FillKernel, WritesThePatternInItsLayout) {
    using T = typename TypeParam::Data;
    using Layout = typename TypeParam::Layout;
    constexpr bool kRowMajor = std::is_same_v<Layout, row_major>;
    // Not square, and more than one block, so a swapped layout or a lost
    // block shows.
    const uint32_t m = 37, n = 53;
    // The matrix has 1961 elements and the two blocks have 2048 threads, so the last 87 threads
    // have no element to write.
    DeviceArray<T> mat(m * n);
    // Empties the log so that the status read below can only come from this launch.
    zel_emulation::clearLaunches();
    // The kernel name is in parentheses because the preprocessor would otherwise split the macro
    // argument at the comma between the template arguments.
    ZEL_LAUNCH((fillKernel<T, Layout>), dim3(blocksFor(m * n)), dim3(kBlock), 0, 0, mat.get(), m,
               n);
    EXPECT_EQ(lastLaunch().status, zelSuccess);
    EXPECT_EQ(checkMatrix(mat.read(), kRowMajor, m, n, 0, m * n), 0u);
}

TYPED_TEST(FillKernel, BatchFormFillsOneMatrixPerGridLayer) {
    using T = typename TypeParam::Data;
    using Layout = typename TypeParam::Layout;
    constexpr bool kRowMajor = std::is_same_v<Layout, row_major>;
    // Each layer has 2048 threads for 1159 elements. The surplus threads of one layer must not run
    // on into the next matrix, which follows directly in memory.
    const uint32_t m = 19, k = 61, b = 3;
    DeviceArray<T> mat(m * k * b);
    ZEL_LAUNCH((fillKernel<T, Layout>), dim3(blocksFor(m * k), 1, b), dim3(kBlock), 0, 0,
               mat.get(), m, k, b);
    EXPECT_EQ(lastLaunch().status, zelSuccess);
    const auto host = mat.read();
    for (uint32_t z = 0; z < b; ++z) EXPECT_EQ(checkMatrix(host, kRowMajor, m, k, z, m * k), 0u);
}

// The pattern varies along rows and along columns: in a 5 x 5 block each
// row, each column and each batch's (0, 0) run through all five values, so
// neither a wrong column nor a wrong row of a product is hidden by equal
// values.
TEST(Fill, ThePatternVariesAlongRowsColumnsAndBatches) {
    for (uint32_t i = 0; i < 5; ++i) {
        std::vector<int> alongRow, alongColumn, alongBatch;
        for (uint32_t j = 0; j < 5; ++j) {
            alongRow.push_back(fillPattern(i, j));
            alongColumn.push_back(fillPattern(j, i));
            alongBatch.push_back(fillPattern(i, i, j));
        }
        // Sorting removes the order, so the check asks only that the five values are all different
        // and are exactly -2 to 2.
        for (std::vector<int>* values : {&alongRow, &alongColumn, &alongBatch}) {
            std::sort(values->begin(), values->end());
            EXPECT_EQ(*values, (std::vector<int>{-2, -1, 0, 1, 2})) << i;
        }
    }
}

TEST(Fill, PartialGridLeavesTheTailUntouched) {
    const uint32_t m = 40, n = 70;  // 2800 elements, 2 of 3 blocks launched
    DeviceArray<float> mat(m * n);
    ZEL_LAUNCH((fillKernel<float, col_major>), dim3(2), dim3(kBlock), 0, 0, mat.get(), m, n);
    // The 2048 threads cover the first 2048 elements in memory order; the other 752 must still
    // hold the sentinel.
    EXPECT_EQ(checkMatrix(mat.read(), false, m, n, 0, 2 * kBlock), 0u);

    // A smaller block covers less: 3 blocks of 256 threads.
    DeviceArray<int> small(m * n);
    ZEL_LAUNCH((fillKernel<int, row_major>), dim3(3), dim3(256), 0, 0, small.get(), m, n);
    EXPECT_EQ(checkMatrix(small.read(), true, m, n, 0, 3 * 256), 0u);
}

TEST(Fill, BatchGridWithFewerLayersLeavesLaterMatricesUntouched) {
    const uint32_t m = 30, k = 50, b = 3;
    DeviceArray<_Float16> mat(m * k * b);
    // The grid has two layers for three matrices of 1500 elements, and each layer fills the matrix
    // with its own index.
    ZEL_LAUNCH((fillKernel<_Float16, row_major>), dim3(blocksFor(m * k), 1, 2), dim3(kBlock), 0,
               0, mat.get(), m, k, b);
    const auto host = mat.read();
    EXPECT_EQ(checkMatrix(host, true, m, k, 0, m * k), 0u);
    EXPECT_EQ(checkMatrix(host, true, m, k, 1, m * k), 0u);
    // With written at 0, every element of the third matrix is expected to be untouched.
    EXPECT_EQ(checkMatrix(host, true, m, k, 2, 0), 0u);
}

TEST(Fill, LargeLaunchesSpreadOverTheCoresStayExact) {
    // 3,450,000 elements need 3370 blocks. The product is formed in size_t or uint64_t where it is
    // used, before it reaches the allocation and the block count.
    const uint32_t m = 1500, n = 2300;
    DeviceArray<float> mat(size_t(m) * n);
    ZEL_LAUNCH((fillKernel<float, col_major>), dim3(blocksFor(uint64_t(m) * n)), dim3(kBlock), 0,
               0, mat.get(), m, n);
    EXPECT_EQ(checkMatrix(mat.read(), false, m, n, 0, uint64_t(m) * n), 0u);

    const uint32_t rows = 300, cols = 700, batches = 5;
    DeviceArray<double> batch(size_t(rows) * cols * batches);
    ZEL_LAUNCH((fillKernel<double, row_major>), dim3(blocksFor(rows * cols), 1, batches),
               dim3(kBlock), 0, 0, batch.get(), rows, cols, batches);
    const auto host = batch.read();
    for (uint32_t z = 0; z < batches; ++z) {
        EXPECT_EQ(checkMatrix(host, true, rows, cols, z, rows * cols), 0u) << "batch " << z;
    }
}

// The expected value is passed separately as a double, so the result is not merely compared with
// the same T that went in. Both launches cover a prefix in memory order: two blocks reach all 1320
// elements, one block stops at 1024 and must leave 296 untouched.
template <typename T>
void checkFillVal(T value, double expected) {
    const uint32_t m = 33, n = 40;  // 1320 elements
    DeviceArray<T> full(m * n);
    ZEL_LAUNCH((fillValKernel<T, col_major>), dim3(2), dim3(kBlock), 0, 0, full.get(), m, n,
               value);
    EXPECT_EQ(lastLaunch().status, zelSuccess);
    DeviceArray<T> partial(m * n);
    ZEL_LAUNCH((fillValKernel<T, row_major>), dim3(1), dim3(kBlock), 0, 0, partial.get(), m, n,
               value);
    const auto fullHost = full.read();
    const auto partialHost = partial.read();
    size_t bad = 0;
    for (size_t i = 0; i < m * n; ++i) {
        bad += asDouble(fullHost[i]) != expected;
        bad += i < kBlock ? asDouble(partialHost[i]) != expected
                          : !DeviceArray<T>::untouched(partialHost, i);
    }
    EXPECT_EQ(bad, 0u);
}

TEST(FillVal, SetsEveryCoveredElement) {
    // The values are exactly representable in their types, which lets checkFillVal compare with ==
    // and no tolerance.
    checkFillVal<double>(3.5, 3.5);
    checkFillVal<float>(-0.25f, -0.25);
    checkFillVal<int>(-7, -7);
    checkFillVal<__zel_fp8_e5m2>(__zel_fp8_e5m2(1.5f), 1.5);
    checkFillVal<zel_bfloat16>(zel_bfloat16(-3.0f), -3.0);
}

TEST(Fill, LaunchLogShowsKernelNamesAndGeometry) {
    DeviceArray<float> mat(3000);
    zel_emulation::clearLaunches();
    ZEL_LAUNCH((fillKernel<float, row_major>), dim3(3), dim3(kBlock), 0, 0, mat.get(), 50u, 60u);
    ZEL_LAUNCH((fillKernel<float, row_major>), dim3(2, 1, 2), dim3(kBlock), 0, 0, mat.get(), 30u,
               50u, 2u);
    ZEL_LAUNCH((fillValKernel<float, col_major>), dim3(3), dim3(kBlock), 0, 0, mat.get(), 50u,
               60u, 1.0f);
    const auto records = zel_emulation::launches();
    // Fatal, because the checks below index the three records.
    ASSERT_EQ(records.size(), 3u);
    using Plain = void (*)(float*, uint32_t, uint32_t);
    // fillKernel is overloaded for one matrix and for a batch, so its address is ambiguous until
    // the cast to Plain picks the form without a batch count.
    EXPECT_EQ(records[0].handle,
              reinterpret_cast<const void*>(static_cast<Plain>(&fillKernel<float, row_major>)));
    const char* names[] = {"fillKernel", "fillKernel", "fillValKernel"};
    const uint32_t gridZ[] = {1, 2, 1};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].kernel, names[i]);
        EXPECT_EQ(records[i].grid.z, gridZ[i]);
        EXPECT_EQ(records[i].block.x, kBlock);
        EXPECT_EQ(records[i].block.y, 1u);
        EXPECT_EQ(records[i].sharedMemBytes, 0u);
        EXPECT_EQ(records[i].status, zelSuccess);
    }
    EXPECT_EQ(records[0].grid.x, 3u);
    // The two overloads share a kernel name in the log but are separate functions, so only the
    // handle tells them apart.
    EXPECT_NE(records[0].handle, records[1].handle);
}

TEST(Fill, WritesOutsideDeviceMemoryFailTheLaunchAndWriteNothing) {
    // The buffer holds 100 elements while the launch is told 10 x 20 = 200, so part of the writes
    // fall inside the allocation and part beyond it.
    DeviceArray<float> mat(100);
    ZEL_LAUNCH((fillKernel<float, row_major>), dim3(1), dim3(kBlock), 0, 0, mat.get(), 10u, 20u);
    EXPECT_EQ(lastLaunch().status, zelErrorLaunchFailure);
    // Even the 100 elements that were in reach must keep the sentinel: a failed launch has no
    // partial effect.
    EXPECT_EQ(checkMatrix(mat.read(), true, 10, 10, 0, 0), 0u);
    ZEL_LAUNCH((fillKernel<float, row_major>), dim3(1), dim3(kBlock), 0, 0,
               static_cast<float*>(nullptr), 10u, 20u);
    EXPECT_EQ(lastLaunch().status, zelErrorLaunchFailure);
    // Nothing to write is no fault.
    ZEL_LAUNCH((fillKernel<float, row_major>), dim3(1), dim3(kBlock), 0, 0,
               static_cast<float*>(nullptr), 0u, 20u);
    EXPECT_EQ(lastLaunch().status, zelSuccess);
}

TEST(CheckKernels, CompareFindsTheLargestRelativeErrorAcrossLayouts) {
    EXPECT_TRUE(zel_emulation::isRegistered(reinterpret_cast<const void*>(&maxReduceKernel)));
    // A: 2 x 3 row-major with lda 4; B: the same values column-major, ldb 2.
    const std::vector<float> hostA = {1, 2, 3, -1, 4, 5, 6, -1};
    std::vector<double> hostB = {1, 4, 2, 5, 3, 6};
    // Column-major with ldb 2 puts (1, 2) at 1 + 2 * 2 = 5.
    hostB[5] = 7.5;  // (1, 2): 6 against 7.5
    DeviceArray<float> a(hostA.size());
    DeviceArray<double> b(hostB.size());
    DeviceArray<double> error(1);
    a.write(hostA);
    b.write(hostB);
    ZEL_LAUNCH((compareEqualKernel<float, double, row_major, col_major>), dim3(1), dim3(64), 0, 0,
               a.get(), b.get(), error.get(), 2u, 3u, 4u, 2u);
    EXPECT_EQ(lastLaunch().kernel, "compareEqualKernel");
    EXPECT_EQ(lastLaunch().status, zelSuccess);
    // The difference of 1.5 is divided by 7.5 and not by 6, giving 0.2 rather than 0.25.
    EXPECT_DOUBLE_EQ(error.read()[0], 1.5 / 7.5);
}

TEST(CheckKernels, MaxReduceTakesTheMaximumOfItsRange) {
    DeviceArray<double> values(6);
    values.write({0, 1, 5, 3, 9, 2});
    // Takes 3 elements from index 1, which are 1, 5 and 3, and stores their maximum at index 0.
    // The 9 at index 4 lies outside the range and would show an overrun.
    ZEL_LAUNCH(maxReduceKernel, dim3(1), dim3(64), 0, 0, values.get(), 3u, 1u, 0u);
    EXPECT_EQ(lastLaunch().kernel, "maxReduceKernel");
    EXPECT_EQ(values.read(), (std::vector<double>{5, 1, 5, 3, 9, 2}));
    // The result may go to the buffer's last element; one past it is refused.
    ZEL_LAUNCH(maxReduceKernel, dim3(1), dim3(64), 0, 0, values.get(), 2u, 3u, 5u);
    EXPECT_EQ(lastLaunch().status, zelSuccess);
    EXPECT_EQ(values.read(), (std::vector<double>{5, 1, 5, 3, 9, 9}));
    ZEL_LAUNCH(maxReduceKernel, dim3(1), dim3(64), 0, 0, values.get(), 2u, 3u, 6u);
    EXPECT_EQ(lastLaunch().status, zelErrorLaunchFailure);
}

}  // namespace
