// Device memory: allocation, release, tracking and range-checked access.
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime_fixture.h"

namespace {

using MemoryTest = RuntimeTest;
using zel_emulation::allocations;
using zel_emulation::liveBytes;
using zel_emulation::readDevice;
using zel_emulation::writeDevice;

TEST_F(MemoryTest, AllocationsAreTrackedInOrderAndZeroFilled) {
    // Counts are compared with these baselines, not with zero, so allocations already live when
    // the test starts do not upset it.
    const size_t base = liveBytes();
    const size_t baseCount = allocations().size();
    void* a = nullptr;
    void* b = nullptr;
    ASSERT_EQ(zelMalloc(&a, 1000), zelSuccess);
    ASSERT_EQ(zelMalloc(&b, size_t(1) << 30), zelSuccess);  // lazily mapped
    // Live bytes are the sum of the requested sizes: 1000 counts as 1000, although allocations
    // start on 256-byte boundaries.
    EXPECT_EQ(liveBytes(), base + 1000 + (size_t(1) << 30));
    const auto list = allocations();
    // New entries go to the end of the list, so the first of the two sits at index baseCount.
    ASSERT_EQ(list.size(), baseCount + 2);
    EXPECT_EQ(list[baseCount].pointer, a);
    EXPECT_EQ(list[baseCount].bytes, 1000u);
    EXPECT_EQ(list[baseCount + 1].pointer, b);
    const std::vector<unsigned char> zeros(1000, 0);
    // Only the small allocation is compared. Reading all of b would make the host back a whole GiB
    // with real pages.
    EXPECT_EQ(std::memcmp(a, zeros.data(), zeros.size()), 0);
    EXPECT_EQ(zelFree(a), zelSuccess);
    EXPECT_EQ(zelFree(b), zelSuccess);
    EXPECT_EQ(liveBytes(), base);
    EXPECT_EQ(allocations().size(), baseCount);
}

TEST_F(MemoryTest, ZeroByteRequestsGiveDistinctTrackedPointers) {
    void* a = nullptr;
    void* b = nullptr;
    ASSERT_EQ(zelMalloc(&a, 0), zelSuccess);
    ASSERT_EQ(zelMalloc(&b, 0), zelSuccess);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(a, b);
    // The newest allocation is last in the list, and an empty one is recorded with its size of 0.
    EXPECT_EQ(allocations().back().pointer, b);
    EXPECT_EQ(allocations().back().bytes, 0u);
    EXPECT_EQ(zelFree(a), zelSuccess);
    EXPECT_EQ(zelFree(b), zelSuccess);
}

TEST_F(MemoryTest, BadFreesAreReportedNotFatal) {
    void* p = nullptr;
    ASSERT_EQ(zelMalloc(&p, 64), zelSuccess);
    int onStack = 0;
    EXPECT_EQ(zelFree(&onStack), zelErrorInvalidDevicePointer);
    // Only the exact start of an allocation can be released; an address 8 bytes into a live one is
    // refused.
    EXPECT_EQ(zelFree(static_cast<char*>(p) + 8), zelErrorInvalidDevicePointer);
    // The two refused calls must have left the allocation live, or this release would fail.
    EXPECT_EQ(zelFree(p), zelSuccess);
    EXPECT_EQ(zelFree(p), zelErrorInvalidDevicePointer);
    EXPECT_EQ(zelFree(nullptr), zelSuccess);
}

TEST_F(MemoryTest, RequestsBeyondTheDeviceOrWithoutOutPointerFail) {
    const size_t before = allocations().size();
    // A marker no allocation could return: finding it unchanged below shows that a failed request
    // does not write to the out pointer.
    void* p = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(zelMalloc(nullptr, 16), zelErrorInvalidValue);
    EXPECT_EQ(zelMalloc(&p, SIZE_MAX), zelErrorOutOfMemory);
    zelDeviceProp_t prop;
    ASSERT_EQ(zelGetDeviceProperties(&prop, 0), zelSuccess);
    // One byte over the device's total, so this fails on the capacity limit itself, where SIZE_MAX
    // would also fail on any rounding up.
    EXPECT_EQ(zelMalloc(&p, prop.totalGlobalMem + 1), zelErrorOutOfMemory);
    EXPECT_EQ(p, reinterpret_cast<void*>(0x1));
    EXPECT_EQ(allocations().size(), before);
}

// The device's whole memory can be allocated, in one piece when nothing
// else is live (as here, in a process of its own), and not a byte more.
TEST_F(MemoryTest, TheWholeDeviceCanBeAllocatedAndNoMore) {
    zelDeviceProp_t prop;
    ASSERT_EQ(zelGetDeviceProperties(&prop, 0), zelSuccess);
    // Any live allocation would make the full-size request below fail, so stop here with the real
    // cause.
    ASSERT_EQ(zel_emulation::liveBytes(), 0u);
    void* p = nullptr;
    void* q = nullptr;
    ASSERT_EQ(zelMalloc(&p, prop.totalGlobalMem), zelSuccess);
    EXPECT_EQ(zelMalloc(&q, 1), zelErrorOutOfMemory);
    ASSERT_EQ(zelFree(p), zelSuccess);
    // Capacity is counted in exact bytes: (total - 1) + 1 fills the device, so q still fits and
    // the single byte for r does not.
    ASSERT_EQ(zelMalloc(&p, prop.totalGlobalMem - 1), zelSuccess);
    ASSERT_EQ(zelMalloc(&q, 1), zelSuccess);
    void* r = nullptr;
    EXPECT_EQ(zelMalloc(&r, 1), zelErrorOutOfMemory);
    EXPECT_EQ(zelFree(q), zelSuccess);
    EXPECT_EQ(zelFree(p), zelSuccess);
}

TEST_F(MemoryTest, ReadAndWriteStayInsideOneLiveAllocation) {
    char* p = nullptr;
    ASSERT_EQ(zelMalloc(reinterpret_cast<void**>(&p), 16), zelSuccess);
    const char text[] = "0123456789abcdef";
    // Writes the 16 characters without the terminator, which would be a 17th byte.
    EXPECT_TRUE(writeDevice(p, text, 16));
    char out[16] = {};
    // Reads bytes 4 to 15, up to the last byte of the allocation: "456789abcdef".
    EXPECT_TRUE(readDevice(p + 4, out, 12));
    EXPECT_EQ(std::memcmp(out, text + 4, 12), 0);
    EXPECT_TRUE(readDevice(p + 16, out, 0));   // empty range at the end
    EXPECT_FALSE(readDevice(p + 8, out, 9));   // runs past the end
    // Even an empty range must start within the allocation or exactly at its end: +16 is accepted
    // above, +17 is not.
    EXPECT_FALSE(writeDevice(p + 17, text, 0));
    EXPECT_FALSE(readDevice(text, out, 1));    // host memory
    // Computing the end as 1 + SIZE_MAX wraps round to 0, which would look in range, so the size
    // has to be checked without that overflow.
    EXPECT_FALSE(readDevice(p + 1, out, SIZE_MAX));
    ASSERT_EQ(zelFree(p), zelSuccess);
    EXPECT_FALSE(readDevice(p, out, 1));  // freed
}

}  // namespace
