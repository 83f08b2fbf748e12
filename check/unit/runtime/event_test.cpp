// Events: creation, recording and elapsed time.
#include <chrono>
#include <thread>

#include "runtime_fixture.h"

namespace {

using EventTest = RuntimeTest;

// Creates events, records them on the default stream and reads the time between two records in
// milliseconds. An event passes through three states that the calls tell apart: created but
// unrecorded, recorded, and destroyed, after which its handle is refused.
TEST_F(EventTest, ElapsedTimeIsTheTimeBetweenRecords) {
    zelEvent_t start = nullptr;
    zelEvent_t stop = nullptr;
    ASSERT_EQ(zelEventCreate(&start), zelSuccess);
    ASSERT_EQ(zelEventCreate(&stop), zelSuccess);
    EXPECT_NE(start, stop);
    ASSERT_EQ(zelEventRecord(start, nullptr), zelSuccess);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(zelEventRecord(stop, nullptr), zelSuccess);
    EXPECT_EQ(zelEventSynchronize(stop), zelSuccess);
    float ms = 0;
    ASSERT_EQ(zelEventElapsedTime(&ms, start, stop), zelSuccess);
    // The bound sits slightly under the 20 ms sleep to allow for rounding, and the upper one is
    // wide enough for a busy host.
    EXPECT_GE(ms, 19.5f);
    EXPECT_LT(ms, 2000.0f);
    EXPECT_EQ(zelEventDestroy(start), zelSuccess);
    EXPECT_EQ(zelEventDestroy(stop), zelSuccess);
}

TEST_F(EventTest, UnrecordedUnknownAndNullAreDistinguished) {
    zelEvent_t a = nullptr;
    zelEvent_t b = nullptr;
    ASSERT_EQ(zelEventCreate(&a), zelSuccess);
    ASSERT_EQ(zelEventCreate(&b), zelSuccess);
    // A marker value: the check further down proves that none of the failing calls wrote to it.
    float ms = -1;
    EXPECT_EQ(zelEventElapsedTime(&ms, a, b), zelErrorNotReady);
    ASSERT_EQ(zelEventRecord(a, nullptr), zelSuccess);
    // One recorded event is not enough; both ends need a record.
    EXPECT_EQ(zelEventElapsedTime(&ms, a, b), zelErrorNotReady);
    EXPECT_EQ(zelEventElapsedTime(nullptr, a, a), zelErrorInvalidValue);
    EXPECT_EQ(ms, -1);
    EXPECT_EQ(zelEventSynchronize(b), zelSuccess);  // never recorded: nothing to wait for

    // Only stream 0 exists.
    EXPECT_EQ(zelEventRecord(a, reinterpret_cast<zelStream_t>(0x10)),
              zelErrorInvalidResourceHandle);

    // From here b is a stale handle, so the calls on it report an invalid handle, where the same
    // elapsed time query gave not ready before.
    ASSERT_EQ(zelEventDestroy(b), zelSuccess);
    EXPECT_EQ(zelEventDestroy(b), zelErrorInvalidResourceHandle);
    EXPECT_EQ(zelEventDestroy(nullptr), zelErrorInvalidResourceHandle);
    EXPECT_EQ(zelEventRecord(b, nullptr), zelErrorInvalidResourceHandle);
    EXPECT_EQ(zelEventSynchronize(nullptr), zelErrorInvalidResourceHandle);
    EXPECT_EQ(zelEventElapsedTime(&ms, a, b), zelErrorInvalidResourceHandle);
    EXPECT_EQ(zelEventCreate(nullptr), zelErrorInvalidValue);
    EXPECT_EQ(zelEventDestroy(a), zelSuccess);
}

}  // namespace
