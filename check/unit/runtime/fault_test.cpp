// Fault injection: the n-th call of an operation fails and does nothing else.
#include <cstring>
#include <functional>
#include <string>

#include "runtime_fixture.h"
#include "test_kernels.h"

namespace {

using zel_emulation::setFaults;

// Installs a plan of calls that must fail, makes those calls, and checks that the chosen one
// returns an error and leaves outputs and state alone. A plan lists operations separated by
// commas, each with an optional call number after @; without a number the first call fails. Each
// accepted plan replaces the last one and restarts the counting. Setup registers the test kernels
// and clears the record of kernel runs, so that a test sees only its own launches.
class FaultTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        rt_test::registerTestKernels();
        rt_test::seen() = {};
    }
};

TEST_F(FaultTest, OnlyTheNamedCallsOfMallocFail) {
    // One operation may appear twice, with another in between: malloc calls 2 and 4 fail, and so
    // does the first free.
    ASSERT_TRUE(setFaults("zelMalloc@2,zelFree,zelMalloc@4"));
    const size_t before = zel_emulation::allocations().size();
    const zelError_t expected[] = {zelSuccess, zelErrorOutOfMemory, zelSuccess,
                                   zelErrorOutOfMemory, zelSuccess};
    // Slots 1 and 3 stay null because their allocations fail; the last loop passes them to
    // zelFree, which accepts null.
    void* kept[5] = {};
    for (int i = 0; i < 5; ++i) {
        // A recognisable non-null value, to show that a failed allocation leaves the output
        // pointer as it was.
        void* p = reinterpret_cast<void*>(0x1);
        EXPECT_EQ(zelMalloc(&p, 32), expected[i]) << "call " << i + 1;
        if (expected[i] == zelSuccess) kept[i] = p;
        else EXPECT_EQ(p, reinterpret_cast<void*>(0x1));
    }
    // Five calls minus two injected failures leave three new allocations.
    EXPECT_EQ(zel_emulation::allocations().size(), before + 3);
    EXPECT_EQ(zelFree(kept[0]), zelErrorInvalidValue);  // injected: still live
    EXPECT_EQ(zel_emulation::allocations().size(), before + 3);
    // The injected failure was used up by the free above, so kept[0] can now be released.
    for (void* p : kept) EXPECT_EQ(zelFree(p), zelSuccess);
}

TEST_F(FaultTest, ConfiguringRestartsTheCount) {
    void* p = nullptr;
    ASSERT_TRUE(zel_emulation::configure({{"KORZEL_FAIL", "zelMalloc@2"}}));
    // Uses up call 1 of the first plan. If the count carried over, the first allocation after the
    // next setFaults would be call 2 and fail.
    ASSERT_EQ(zelMalloc(&p, 8), zelSuccess);
    zelFree(p);
    ASSERT_TRUE(setFaults("zelMalloc@2"));  // counting starts again
    EXPECT_EQ(zelMalloc(&p, 8), zelSuccess);
    zelFree(p);
    EXPECT_EQ(zelMalloc(&p, 8), zelErrorOutOfMemory);
    std::string error;
    EXPECT_FALSE(setFaults("zelMalloc@1,bogus", &error));
    EXPECT_NE(error.find("KORZEL_FAIL value 'zelMalloc@1,bogus'"), std::string::npos) << error;
    // This is call 3 of the plan that fails call 2, so it succeeds. Had the rejected text been
    // installed, its first entry would have failed this call.
    EXPECT_EQ(zelMalloc(&p, 8), zelSuccess);  // the previous plan, not the rejected one
    zelFree(p);
}

TEST_F(FaultTest, InjectedLaunchDoesNotRunAndBecomesTheLastError) {
    zelEvent_t start, stop;
    ASSERT_EQ(zelEventCreate(&start), zelSuccess);
    ASSERT_EQ(zelEventCreate(&stop), zelSuccess);
    ASSERT_TRUE(setFaults("zelLaunchKernel,zelExtLaunchKernel@2"));
    uint32_t hits[1] = {};
    ZEL_LAUNCH(countBlocks, dim3(1), dim3(1), 0, 0, hits, 1u);
    // A plain launch yields no status to its caller, so the injected one is read from the last
    // error.
    EXPECT_EQ(zelGetLastError(), zelErrorLaunchFailure);
    EXPECT_EQ(rt_test::seen().runs, 0);
    EXPECT_EQ(zel_emulation::launches().back().status, zelErrorLaunchFailure);
    EXPECT_EQ(zel_emulation::launches().back().kernel, "countBlocks");

    // This kernel reports zelErrorUnknown when it runs, which tells a real run from the injected
    // zelErrorLaunchFailure.
    const void* failing = rt_test::failingHandle();
    EXPECT_EQ(zelExtLaunchKernel(failing, dim3(1), dim3(1), nullptr, 0, nullptr, nullptr,
                                 nullptr, 0),
              zelErrorUnknown);  // first call runs
    EXPECT_EQ(zelExtLaunchKernel(failing, dim3(1), dim3(1), nullptr, 0, nullptr, start, stop, 0),
              zelErrorLaunchFailure);
    float ms;
    EXPECT_EQ(zelEventElapsedTime(&ms, start, stop), zelErrorNotReady);  // nothing recorded
    EXPECT_EQ(zelGetLastError(), zelErrorLaunchFailure);
    zelEventDestroy(start);
    zelEventDestroy(stop);
}

TEST_F(FaultTest, InjectedGetLastErrorKeepsThePendingError) {
    // Leaves a real error pending: a null handle is an invalid device function.
    zelLaunchKernel(nullptr, dim3(1), dim3(1), nullptr, 0, nullptr);
    ASSERT_TRUE(setFaults("zelGetLastError"));
    // The injected status is returned in place of the pending one, without clearing it; the next
    // call delivers the pending error.
    EXPECT_EQ(zelGetLastError(), zelErrorInvalidValue);
    EXPECT_EQ(zelGetLastError(), zelErrorInvalidDeviceFunction);
}

TEST_F(FaultTest, InjectedPushOrPopSkipsThePlainLaunch) {
    // A plain launch passes its dimensions through the configuration stack. When either step
    // fails, the launch is not even attempted, so the log stays empty as well.
    for (const char* op : {"__zelPushCallConfiguration", "__zelPopCallConfiguration"}) {
        SCOPED_TRACE(op);
        ASSERT_TRUE(setFaults(op));
        zel_emulation::clearLaunches();
        uint32_t hits[1] = {};
        ZEL_LAUNCH(countBlocks, dim3(1), dim3(1), 0, 0, hits, 1u);
        EXPECT_EQ(rt_test::seen().runs, 0);
        EXPECT_TRUE(zel_emulation::launches().empty());
    }
    // The configuration whose pop failed is still on the stack.
    dim3 g, b;
    size_t s;
    zelStream_t st;
    // Exactly one entry is left, from the pass where the pop failed; the failed push added none.
    // Taking it off here also empties the stack of this thread.
    EXPECT_EQ(__zelPopCallConfiguration(&g, &b, &s, &st), zelSuccess);
    EXPECT_EQ(__zelPopCallConfiguration(&g, &b, &s, &st), zelErrorMissingConfiguration);
}

// An operation whose injected failure returns invalid value and leaves the
// observable state as `unchanged` checks it.
struct QuietFault {
    const char* op;
    std::function<zelError_t()> call;
    std::function<bool()> unchanged;
};

TEST_F(FaultTest, OtherOperationsReturnInvalidValueAndDoNothing) {
    zelEvent_t event;
    ASSERT_EQ(zelEventCreate(&event), zelSuccess);
    int ordinal = -7;
    zelDeviceProp_t prop;
    // Fills the record with a known pattern, so an untouched warpSize reads 0xABABABAB.
    std::memset(&prop, 0xAB, sizeof prop);
    zelEvent_t created = nullptr;
    float ms = -1;
    // The rows share one event, which must stay unrecorded and alive throughout: the record row
    // expects not ready afterwards, and the rows after the destroy row still use the handle.
    const QuietFault cases[] = {
        {"zelGetDevice", [&] { return zelGetDevice(&ordinal); }, [&] { return ordinal == -7; }},
        {"zelGetDeviceProperties", [&] { return zelGetDeviceProperties(&prop, 0); },
         [&] { return prop.warpSize == int(0xABABABAB); }},
        {"zelGetDevicePropertiesR0600", [&] { return zelGetDevicePropertiesR0600(&prop, 0); },
         [&] { return prop.warpSize == int(0xABABABAB); }},
        {"zelEventCreate", [&] { return zelEventCreate(&created); },
         [&] { return created == nullptr; }},
        {"zelEventRecord", [&] { return zelEventRecord(event, nullptr); },
         [&] { return zelEventElapsedTime(&ms, event, event) == zelErrorNotReady; }},
        {"zelEventDestroy", [&] { return zelEventDestroy(event); },
         [&] { return zelEventSynchronize(event) == zelSuccess; }},
        {"zelEventSynchronize", [&] { return zelEventSynchronize(event); }, [] { return true; }},
        {"zelEventElapsedTime", [&] { return zelEventElapsedTime(&ms, event, event); },
         [&] { return ms == -1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        // The fault hits only the first call, so a check that calls the same operation again gets
        // its real answer.
        ASSERT_TRUE(setFaults(c.op));
        EXPECT_EQ(c.call(), zelErrorInvalidValue);
        EXPECT_TRUE(c.unchanged());
    }
    EXPECT_EQ(zelEventDestroy(event), zelSuccess);
}

}  // namespace
