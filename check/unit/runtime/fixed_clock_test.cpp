// The fixed event clock: only launches that run and library calls move it,
// by the durations the configuration names.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "runtime_fixture.h"
#include "test_kernels.h"

namespace {

// Replaces host time with a clock that advances by configured amounts, then checks elapsed times
// for exact values. The setting gives nanoseconds per kernel run first and per library call
// second. Setup allocates the kernel's counters and a pair of events, and elapsedMs reads the time
// between those two, so both must have been recorded before it is called.
class FixedClockTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        rt_test::registerTestKernels();
        ASSERT_EQ(zelMalloc(reinterpret_cast<void**>(&mHits), 64 * sizeof(uint32_t)), zelSuccess);
        ASSERT_EQ(zelEventCreate(&mStart), zelSuccess);
        ASSERT_EQ(zelEventCreate(&mStop), zelSuccess);
    }
    void TearDown() override {
        // The events and the counters are released before the base class tears down the runtime
        // state.
        zelEventDestroy(mStart);
        zelEventDestroy(mStop);
        zelFree(mHits);
        RuntimeTest::TearDown();
    }
    void useClock(const std::string& value) {
        std::string error;
        ASSERT_TRUE(zel_emulation::configure({{"KORZEL_FIXED_CLOCK", value}}, &error)) << error;
    }
    float elapsedMs() {
        float ms = -1;
        EXPECT_EQ(zelEventElapsedTime(&ms, mStart, mStop), zelSuccess);
        return ms;
    }

    uint32_t* mHits = nullptr;
    zelEvent_t mStart = nullptr;
    zelEvent_t mStop = nullptr;
};

TEST_F(FixedClockTest, LaunchesThatRunAndLibraryCallsTakeTheirDurations) {
    EXPECT_FALSE(zel_emulation::fixedClock().enabled);
    useClock("250000,125000");
    const zel_emulation::FixedClock clock = zel_emulation::fixedClock();
    EXPECT_TRUE(clock.enabled);
    EXPECT_EQ(clock.kernelNs, 250000u);
    EXPECT_EQ(clock.libraryNs, 125000u);

    ASSERT_EQ(zelEventRecord(mStart, nullptr), zelSuccess);
    // Read right after the start record, so the difference below covers the same span as the two
    // events.
    const int64_t before = zel_emulation::clockNs();
    // Host time passing between records does not count.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ZEL_LAUNCH(countBlocks, dim3(4), dim3(32), 0, 0, mHits, 1u);
    // A launch rejected by its checks never ran; a kernel that reports a
    // failure did.
    ZEL_LAUNCH(countBlocks, dim3(0), dim3(32), 0, 0, mHits, 1u);
    ZEL_LAUNCH(failingKernel, dim3(1), dim3(1), 0, 0);
    zel_emulation::libraryCallRan();
    ASSERT_EQ(zelEventRecord(mStop, nullptr), zelSuccess);
    // Two kernels ran, countBlocks and failingKernel, at 250000 ns each, plus one library call at
    // 125000 ns: 625000 in total. The launch with an empty grid adds nothing.
    EXPECT_EQ(zel_emulation::clockNs() - before, 625000);
    // 0.625 and 0.25 are exact in binary, so float equality is dependable here.
    EXPECT_EQ(elapsedMs(), 0.625f);

    // The events of an extended launch enclose that launch alone.
    uint32_t* hits = mHits;
    uint32_t step = 1;
    // Each entry is the address of an argument, so the pointer argument is passed as a pointer to
    // a pointer.
    void* args[] = {&hits, &step};
    ASSERT_EQ(zelExtLaunchKernel(rt_test::countHandle(), dim3(2), dim3(32), args, 0, nullptr,
                                 mStart, mStop, 0),
              zelSuccess);
    // The events are recorded again by this launch, so the earlier 0.625 ms is gone and one kernel
    // duration remains.
    EXPECT_EQ(elapsedMs(), 0.25f);

    // Back to the host clock: time moves between records by itself.
    ASSERT_TRUE(zel_emulation::configure({}));
    EXPECT_FALSE(zel_emulation::fixedClock().enabled);
    ASSERT_EQ(zelEventRecord(mStart, nullptr), zelSuccess);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(zelEventRecord(mStop, nullptr), zelSuccess);
    EXPECT_GE(elapsedMs(), 4.5f);
}

TEST_F(FixedClockTest, MalformedValuesAreRejected) {
    // Exactly two unsigned decimal numbers are accepted, with no spaces. The last row has the
    // right form but its first number is too large.
    for (const char* value : {"", "250000", "250000,", ",1", "1,2,3", "-1,2", "1,+2", "a,b",
                              " 1,2", "99999999999,1"}) {
        std::string error;
        EXPECT_FALSE(zel_emulation::configure({{"KORZEL_FIXED_CLOCK", value}}, &error)) << value;
        EXPECT_EQ(error, std::string("korzel64: invalid KORZEL_FIXED_CLOCK value '") + value +
                             "' (expected kernel_ns,library_ns as non-negative decimal integers)");
    }
    EXPECT_FALSE(zel_emulation::fixedClock().enabled);
    // Zero durations are valid, so whether the clock is on is kept apart from the durations and
    // cannot be inferred from them.
    useClock("0,0");
    EXPECT_TRUE(zel_emulation::fixedClock().enabled);
}

}  // namespace
