// Kernel launches: what the entry sees, launch validation, the last error
// and the launch log.
#include <chrono>
#include <thread>
#include <vector>

#include "runtime_fixture.h"
#include "test_kernels.h"

namespace {

using zel_emulation::launches;
using rt_test::countHandle;
using rt_test::seen;

// Launches small test kernels by the plain route, through the configuration stack, and by direct
// calls to the two launch functions. What the kernel entry received is read back from seen(), its
// effect on each block from the mHits counters, and the outcome from the returned status, the last
// error and the launch log. Setup registers the kernels before clearing seen() and allocating the
// counters. A refused launch must leave seen().runs at 0, yet still set the last error and appear
// in the log.
class LaunchTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        rt_test::registerTestKernels();
        seen() = {};
        ASSERT_EQ(zelMalloc(reinterpret_cast<void**>(&mHits), kMaxBlocks * sizeof(uint32_t)),
                  zelSuccess);
    }
    void TearDown() override {
        // The counters are freed while the runtime state still exists, before the base class tears
        // it down.
        zelFree(mHits);
        RuntimeTest::TearDown();
    }

    // Counters available, one per block; a grid whose kernel really runs must not have more blocks
    // than this.
    static constexpr size_t kMaxBlocks = 4096;
    uint32_t* mHits = nullptr;
};

TEST_F(LaunchTest, PlainLaunchRunsEveryBlockOnceWithItsArguments) {
    ZEL_LAUNCH(countBlocks, dim3(16, 8, 3), dim3(64, 2, 1), 0, 0, mHits, 1u);
    ASSERT_EQ(zelGetLastError(), zelSuccess);
    ASSERT_EQ(seen().runs, 1);
    const auto& c = seen().context;
    EXPECT_EQ(c.gridDim.x, 16u);
    EXPECT_EQ(c.gridDim.y, 8u);
    EXPECT_EQ(c.gridDim.z, 3u);
    EXPECT_EQ(c.blockDim.x, 64u);
    EXPECT_EQ(c.blockDim.y, 2u);
    EXPECT_EQ(c.blockDim.z, 1u);
    EXPECT_EQ(c.descriptor, &rt_test::kCountDescriptor);
    EXPECT_EQ(seen().hits, mHits);
    EXPECT_EQ(seen().step, 1u);
    // The grid has 16 * 8 * 3 = 384 blocks, so counters 0 to 383 must read 1 and the rest 0. A
    // block run twice would read 2. The check needs the fresh allocation to start out as zeros.
    for (size_t b = 0; b < kMaxBlocks; ++b) {
        ASSERT_EQ(mHits[b], b < 16 * 8 * 3 ? 1u : 0u) << "block " << b;
    }
}

TEST_F(LaunchTest, ExtLaunchPassesSharedBytesAndRecordsEvents) {
    zelEvent_t start = nullptr;
    zelEvent_t stop = nullptr;
    ASSERT_EQ(zelEventCreate(&start), zelSuccess);
    ASSERT_EQ(zelEventCreate(&stop), zelSuccess);
    uint32_t* hits = mHits;
    uint32_t step = 5;
    void* args[] = {&hits, &step};
    // 65536 bytes is the default limit itself and is accepted; the table of refused launches uses
    // 65537.
    EXPECT_EQ(zelExtLaunchKernel(countHandle(), dim3(7), dim3(256), args, 65536, nullptr, start,
                                 stop, 0),
              zelSuccess);
    EXPECT_EQ(seen().context.sharedMemBytes, 65536u);
    // The grid has 7 blocks, so index 6 is the last one, and it holds the step of 5.
    EXPECT_EQ(mHits[6], 5u);
    float ms = -1;
    EXPECT_EQ(zelEventElapsedTime(&ms, start, stop), zelSuccess);
    EXPECT_GE(ms, 0.0f);
    zelEventDestroy(start);
    zelEventDestroy(stop);
}

// A launch that must be refused, with the status expected from both launch functions.
struct BadLaunch {
    const char* what;
    const void* handle;
    dim3 grid;
    dim3 block;
    size_t shared;
    zelStream_t stream;
    zelError_t expected;
};

TEST_F(LaunchTest, InvalidLaunchesFailWithoutRunningAndSetTheLastErrorOnce) {
    int notAKernel = 0;
    const auto stream = reinterpret_cast<zelStream_t>(0x20);
    // A block may hold 1024 threads and a grid axis 0x7FFFFFFF blocks. The thread product must not
    // be trusted after wrapping: 65536 * 65536 is 0 in 32 bits, and 1024 * 2^31 * 2^23 = 2^64 is 0
    // in 64 bits, so both would look small.
    const BadLaunch cases[] = {
        {"null handle", nullptr, dim3(1), dim3(1), 0, nullptr, zelErrorInvalidDeviceFunction},
        {"unregistered", &notAKernel, dim3(1), dim3(1), 0, nullptr, zelErrorInvalidDeviceFunction},
        {"grid x 0", countHandle(), dim3(0), dim3(1), 0, nullptr, zelErrorInvalidConfiguration},
        {"grid z 0", countHandle(), dim3(1, 1, 0), dim3(1), 0, nullptr,
         zelErrorInvalidConfiguration},
        {"block y 0", countHandle(), dim3(1), dim3(1, 0, 1), 0, nullptr,
         zelErrorInvalidConfiguration},
        {"1025 threads", countHandle(), dim3(1), dim3(1025), 0, nullptr,
         zelErrorInvalidConfiguration},
        {"32x32x2 threads", countHandle(), dim3(1), dim3(32, 32, 2), 0, nullptr,
         zelErrorInvalidConfiguration},
        {"product wraps in 32 bits", countHandle(), dim3(1), dim3(65536, 65536, 1), 0, nullptr,
         zelErrorInvalidConfiguration},
        {"product wraps in 64 bits", countHandle(), dim3(1),
         dim3(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu), 0, nullptr, zelErrorInvalidConfiguration},
        {"32x64 threads", countHandle(), dim3(1), dim3(32, 64, 1), 0, nullptr,
         zelErrorInvalidConfiguration},
        {"product wraps to 0 in 64 bits", countHandle(), dim3(1),
         dim3(1024, 1u << 31, 1u << 23), 0, nullptr, zelErrorInvalidConfiguration},
        {"grid x past the limit", countHandle(), dim3(0x80000000u), dim3(1), 0, nullptr,
         zelErrorInvalidConfiguration},
        {"grid y past the limit", countHandle(), dim3(1, 0x80000000u, 1), dim3(1), 0, nullptr,
         zelErrorInvalidConfiguration},
        {"grid z past the limit", countHandle(), dim3(1, 1, 0x80000000u), dim3(1), 0, nullptr,
         zelErrorInvalidConfiguration},
        // At each limit the configuration is valid, so the shared memory
        // check that follows it refuses the launch.
        {"grid x at the limit", countHandle(), dim3(0x7FFFFFFFu), dim3(1), 65537, nullptr,
         zelErrorLaunchOutOfResources},
        {"grid y at the limit", countHandle(), dim3(1, 0x7FFFFFFFu, 1), dim3(1), 65537, nullptr,
         zelErrorLaunchOutOfResources},
        {"grid z at the limit", countHandle(), dim3(1, 1, 0x7FFFFFFFu), dim3(1), 65537, nullptr,
         zelErrorLaunchOutOfResources},
        {"1024 threads", countHandle(), dim3(1), dim3(4, 16, 16), 65537, nullptr,
         zelErrorLaunchOutOfResources},
        {"shared memory", countHandle(), dim3(1), dim3(1), 65537, nullptr,
         zelErrorLaunchOutOfResources},
        {"stream", countHandle(), dim3(1), dim3(1), 0, stream, zelErrorInvalidResourceHandle},
    };
    uint32_t* hits = mHits;
    uint32_t step = 1;
    void* args[] = {&hits, &step};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(zelLaunchKernel(c.handle, c.grid, c.block, args, c.shared, c.stream),
                  c.expected);
        // Reading the last error also clears it, which is why the second read reports success.
        EXPECT_EQ(zelGetLastError(), c.expected);
        EXPECT_EQ(zelGetLastError(), zelSuccess);
        // The extended launch returns its status and sets the last error as well, so the same
        // checks apply.
        EXPECT_EQ(zelExtLaunchKernel(c.handle, c.grid, c.block, args, c.shared, c.stream,
                                     nullptr, nullptr, 0),
                  c.expected);
        EXPECT_EQ(zelGetLastError(), c.expected);
        EXPECT_EQ(seen().runs, 0);
    }
    // A successful launch clears an earlier error.
    EXPECT_EQ(zelLaunchKernel(nullptr, dim3(1), dim3(1), args, 0, nullptr),
              zelErrorInvalidDeviceFunction);
    // 32 * 32 * 1 = 1024 threads is exactly the limit, so this launch runs.
    EXPECT_EQ(zelLaunchKernel(countHandle(), dim3(1), dim3(32, 32, 1), args, 0, nullptr),
              zelSuccess);
    EXPECT_EQ(zelGetLastError(), zelSuccess);
}

TEST_F(LaunchTest, SharedMemoryLimitFollowsTheDevice) {
    ASSERT_TRUE(zel_emulation::configure({{"KORZEL_SHARED_MEM_PER_BLOCK", "1024"}}));
    rt_test::registerTestKernels();
    uint32_t* hits = mHits;
    uint32_t step = 1;
    void* args[] = {&hits, &step};
    // The limit is inclusive: 1024 bytes pass and 1025 do not.
    EXPECT_EQ(zelLaunchKernel(countHandle(), dim3(1), dim3(1), args, 1024, nullptr), zelSuccess);
    EXPECT_EQ(zelLaunchKernel(countHandle(), dim3(1), dim3(1), args, 1025, nullptr),
              zelErrorLaunchOutOfResources);
}

TEST_F(LaunchTest, UnknownEventsFailTheLaunch) {
    int notAnEvent = 0;
    uint32_t* hits = mHits;
    uint32_t step = 1;
    void* args[] = {&hits, &step};
    // The address of a local int stands for a handle that zelEventCreate never returned. Event
    // handles are checked before the kernel starts, so nothing has run when the launch fails.
    EXPECT_EQ(zelExtLaunchKernel(countHandle(), dim3(1), dim3(1), args, 0, nullptr,
                                 reinterpret_cast<zelEvent_t>(&notAnEvent), nullptr, 0),
              zelErrorInvalidResourceHandle);
    EXPECT_EQ(seen().runs, 0);
}

TEST_F(LaunchTest, EntryStatusIsTheLaunchStatus) {
    // The configuration is valid and the kernel does run; the error comes from its own return
    // status.
    ZEL_LAUNCH(failingKernel, dim3(1), dim3(1), 0, 0);
    EXPECT_EQ(zelGetLastError(), zelErrorUnknown);
    EXPECT_EQ(zelGetLastError(), zelSuccess);
}

TEST_F(LaunchTest, LastErrorBelongsToTheLaunchingThread) {
    EXPECT_EQ(zelLaunchKernel(nullptr, dim3(1), dim3(1), nullptr, 0, nullptr),
              zelErrorInvalidDeviceFunction);
    // Starts as an error, so success afterwards proves that the other thread really read its own
    // empty state.
    zelError_t other = zelErrorUnknown;
    std::thread([&] { other = zelGetLastError(); }).join();
    EXPECT_EQ(other, zelSuccess);
    // The read on the other thread did not clear the error pending on this one.
    EXPECT_EQ(zelGetLastError(), zelErrorInvalidDeviceFunction);
}

TEST_F(LaunchTest, ConfigurationStackIsLastInFirstOutAndPerThread) {
    dim3 grid, block;
    size_t shared = 1;
    zelStream_t stream = nullptr;
    // With nothing pushed, a pop reports a missing configuration.
    EXPECT_EQ(__zelPopCallConfiguration(&grid, &block, &shared, &stream),
              zelErrorMissingConfiguration);
    ASSERT_EQ(__zelPushCallConfiguration(dim3(1, 2, 3), dim3(4), 10, nullptr), zelSuccess);
    ASSERT_EQ(__zelPushCallConfiguration(dim3(5), dim3(6, 7), 20, nullptr), zelSuccess);
    zelError_t otherThread = zelSuccess;
    std::thread([&] {
        dim3 g, b;
        size_t s;
        zelStream_t st;
        // Two entries are waiting on the main thread, yet this thread finds its own stack empty.
        otherThread = __zelPopCallConfiguration(&g, &b, &s, &st);
    }).join();
    EXPECT_EQ(otherThread, zelErrorMissingConfiguration);
    ASSERT_EQ(__zelPopCallConfiguration(&grid, &block, &shared, &stream), zelSuccess);
    // The second push comes back first: grid 5, block 6 by 7, 20 bytes. The first push, with grid
    // z 3 and 10 bytes, follows.
    EXPECT_EQ(grid.x, 5u);
    EXPECT_EQ(block.y, 7u);
    EXPECT_EQ(shared, 20u);
    ASSERT_EQ(__zelPopCallConfiguration(&grid, &block, &shared, &stream), zelSuccess);
    EXPECT_EQ(grid.z, 3u);
    EXPECT_EQ(shared, 10u);
    EXPECT_EQ(__zelPopCallConfiguration(&grid, &block, &shared, &stream),
              zelErrorMissingConfiguration);
}

TEST_F(LaunchTest, LogRecordsEveryAttempt) {
    int notAKernel = 0;
    ZEL_LAUNCH(countBlocks, dim3(2, 3), dim3(32), 128, 0, mHits, 1u);
    zelLaunchKernel(&notAKernel, dim3(4), dim3(8), nullptr, 0, nullptr);
    // A copy of the log, so later launches or clearing do not change what is checked here.
    const auto log = launches();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].kernel, "countBlocks");
    EXPECT_EQ(log[0].handle, countHandle());
    EXPECT_EQ(log[0].grid.y, 3u);
    EXPECT_EQ(log[0].block.x, 32u);
    EXPECT_EQ(log[0].sharedMemBytes, 128u);
    EXPECT_EQ(log[0].status, zelSuccess);
    // An unregistered handle has no kernel name, so the entry is identified by its handle; the
    // requested grid is logged although the launch was refused.
    EXPECT_EQ(log[1].kernel, "");
    EXPECT_EQ(log[1].handle, &notAKernel);
    EXPECT_EQ(log[1].grid.x, 4u);
    EXPECT_EQ(log[1].status, zelErrorInvalidDeviceFunction);
    zel_emulation::clearLaunches();
    EXPECT_TRUE(launches().empty());
}

TEST_F(LaunchTest, LogKeepsTheMostRecentHundredThousand) {
    constexpr uint32_t kAttempts = 100005;
    for (uint32_t i = 1; i <= kAttempts; ++i) {
        // A null handle is refused without running anything, which keeps so many attempts cheap,
        // and the grid size numbers each attempt.
        zelLaunchKernel(nullptr, dim3(i), dim3(1), nullptr, 0, nullptr);
    }
    const auto log = launches();
    ASSERT_EQ(log.size(), 100000u);
    // Five attempts beyond the capacity push out the oldest five, so the first entry left is
    // number 100005 - 100000 + 1 = 6.
    EXPECT_EQ(log.front().grid.x, kAttempts - 100000 + 1);
    EXPECT_EQ(log.back().grid.x, kAttempts);
}

}  // namespace
