// Device-memory checking: an access past the end of an allocation is an
// illegal address, reported once, and the device stays lost until
// reconfigured.
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include "runtime_fixture.h"
#include "test_kernels.h"

namespace {

using zel_emulation::memoryFault;

std::string hex(const void* pointer) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%jx", uintmax_t(reinterpret_cast<uintptr_t>(pointer)));
    return text;
}

class MemoryCheckTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        rt_test::registerTestKernels();
    }

    // One touchByte launch at base + offset; its status.
    static zelError_t touch(unsigned char* base, uint64_t offset, bool write) {
        ZEL_LAUNCH(touchByte, dim3(1), dim3(1), 0, 0, base, offset, uint32_t(write));
        return zelGetLastError();
    }
};

TEST_F(MemoryCheckTest, AccessesPastTheEndAreIllegalAddresses) {
    struct Case {
        size_t bytes;
        uint64_t offset;
        bool write;
        const char* report;  // after "korzel64: illegal address: "; "" for none
    };
    // The allocation's end is followed by its slack up to the next 256-byte
    // boundary (writes seen), then by an inaccessible page (any access).
    const Case cases[] = {
        {1000, 999, true, ""},
        {1000, 0, false, ""},
        {1000, 1000, true, "write of bytes 0 to 0 past the end of @"},
        {1000, 1023, true, "write of bytes 23 to 23 past the end of @"},
        {1000, 1024, true, "write at +1024, 24 bytes past the end of @"},
        {1000, 1024, false, "access at +1024, 24 bytes past the end of @"},
        {1024, 1024, false, "access at +1024, 0 bytes past the end of @"},
        {4096, 4096, true, "write at +4096, 0 bytes past the end of @"},
        {5000, 5119, true, "write of bytes 119 to 119 past the end of @"},
        {0, 0, false, "access at +0, 0 bytes past the end of @"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bytes << " bytes, offset " << c.offset
                                        << (c.write ? " write" : " read"));
        unsigned char* p = nullptr;
        ASSERT_EQ(zelMalloc(reinterpret_cast<void**>(&p), c.bytes), zelSuccess);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 256, 0u);
        testing::internal::CaptureStderr();
        const zelError_t status = touch(p, c.offset, c.write);
        const std::string written = testing::internal::GetCapturedStderr();
        std::string report = c.report;
        if (!report.empty()) {
            const size_t at = report.find("+");
            if (at != std::string::npos) {
                report.replace(at, report.find(',', at) - at, hex(p + c.offset));
            }
            report.replace(report.find('@'), 1,
                           "the device allocation " + hex(p) + " of " + std::to_string(c.bytes) +
                               " bytes, found after the launch of 'touchByte'");
            report = "illegal address: " + report;
        }
        EXPECT_EQ(status, report.empty() ? zelSuccess : zelErrorIllegalAddress);
        EXPECT_EQ(memoryFault(), report);
        EXPECT_EQ(written, report.empty() ? "" : "korzel64: " + report + "\n");
        EXPECT_EQ(zelFree(p), report.empty() ? zelSuccess : zelErrorIllegalAddress);
        ASSERT_TRUE(zel_emulation::configure({}));
    }
}

TEST_F(MemoryCheckTest, ALostDeviceFailsLaterWorkUntilReconfigured) {
    uint32_t* hits = nullptr;
    unsigned char* p = nullptr;
    zelEvent_t event = nullptr;
    ASSERT_EQ(zelMalloc(reinterpret_cast<void**>(&hits), sizeof(uint32_t)), zelSuccess);
    ASSERT_EQ(zelMalloc(reinterpret_cast<void**>(&p), 100), zelSuccess);
    ASSERT_EQ(zelEventCreate(&event), zelSuccess);
    const size_t live = zel_emulation::liveBytes();
    testing::internal::CaptureStderr();
    ASSERT_EQ(touch(p, 100, true), zelErrorIllegalAddress);
    const std::string report = memoryFault();

    ZEL_LAUNCH(countBlocks, dim3(1), dim3(1), 0, 0, hits, 1u);
    EXPECT_EQ(zelGetLastError(), zelErrorIllegalAddress);
    EXPECT_EQ(zelGetLastError(), zelErrorIllegalAddress);  // not cleared
    EXPECT_EQ(hits[0], 0u);                                  // did not run
    EXPECT_EQ(zel_emulation::launches().back().status, zelErrorIllegalAddress);
    EXPECT_EQ(zelEventRecord(event, nullptr), zelSuccess);
    EXPECT_EQ(zelEventSynchronize(event), zelErrorIllegalAddress);
    EXPECT_EQ(zelFree(p), zelErrorIllegalAddress);  // released all the same
    EXPECT_EQ(zel_emulation::liveBytes(), live - 100);
    EXPECT_EQ(memoryFault(), report);  // the first overrun only
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "korzel64: " + report + "\n");

    ASSERT_TRUE(zel_emulation::configure({}));
    EXPECT_EQ(memoryFault(), "");
    ZEL_LAUNCH(countBlocks, dim3(1), dim3(1), 0, 0, hits, 1u);
    EXPECT_EQ(zelGetLastError(), zelSuccess);
    EXPECT_EQ(hits[0], 1u);
    EXPECT_EQ(zelEventSynchronize(event), zelSuccess);
    EXPECT_EQ(zelEventDestroy(event), zelSuccess);
    EXPECT_EQ(zelFree(hits), zelSuccess);
}

// Empty allocations are their guard page alone, so consecutive ones may lie
// next to each other: each hit names the allocation whose page it is in.
TEST_F(MemoryCheckTest, AHitNamesTheAllocationItIsIn) {
    unsigned char* p[4] = {};
    for (auto& pointer : p) {
        ASSERT_EQ(zelMalloc(reinterpret_cast<void**>(&pointer), 0), zelSuccess);
    }
    for (unsigned char* pointer : p) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(touch(pointer, 0, false), zelErrorIllegalAddress);
        (void)testing::internal::GetCapturedStderr();
        EXPECT_EQ(memoryFault(), "illegal address: access at " + hex(pointer) +
                                     ", 0 bytes past the end of the device allocation " +
                                     hex(pointer) + " of 0 bytes, found after the launch of 'touchByte'");
        ASSERT_TRUE(zel_emulation::configure({}));
    }
    for (unsigned char* pointer : p) EXPECT_EQ(zelFree(pointer), zelSuccess);
}

// A released allocation gives its mapping back to the host.
TEST_F(MemoryCheckTest, ReleasedAllocationsAreUnmapped) {
    const auto mappings = [] {
        std::ifstream maps("/proc/self/maps");
        size_t lines = 0;
        for (std::string line; std::getline(maps, line);) ++lines;
        return lines;
    };
    const size_t before = mappings();
    for (int i = 0; i < 100; ++i) {
        unsigned char* p = nullptr;
        ASSERT_EQ(zelMalloc(reinterpret_cast<void**>(&p), 5000), zelSuccess);
        p[0] = 1;
        ASSERT_EQ(zelFree(p), zelSuccess);
    }
    EXPECT_LT(mappings(), before + 10);
}

TEST_F(MemoryCheckTest, WritesOutsideALaunchAreFoundAtTheNextCheck) {
    enum class At { Synchronize, Free };
    for (const At at : {At::Synchronize, At::Free}) {
        unsigned char* p = nullptr;
        zelEvent_t event = nullptr;
        ASSERT_EQ(zelMalloc(reinterpret_cast<void**>(&p), 10), zelSuccess);
        ASSERT_EQ(zelEventCreate(&event), zelSuccess);
        p[12] = 0;  // as a library call writing device memory would
        testing::internal::CaptureStderr();
        const std::string where = at == At::Synchronize ? "zelEventSynchronize" : "zelFree";
        if (at == At::Synchronize) {
            EXPECT_EQ(zelEventSynchronize(event), zelErrorIllegalAddress);
            EXPECT_EQ(zelFree(p), zelErrorIllegalAddress);
        } else {
            EXPECT_EQ(zelFree(p), zelErrorIllegalAddress);
        }
        (void)testing::internal::GetCapturedStderr();
        EXPECT_EQ(memoryFault(), "illegal address: write of bytes 2 to 2 past the end of the device "
                                 "allocation " + hex(p) + " of 10 bytes, found at " + where);
        EXPECT_EQ(zelEventDestroy(event), zelSuccess);
        ASSERT_TRUE(zel_emulation::configure({}));
    }
}

// The report restores the slack, so that once the device is reconfigured
// the same overrun does not lose it again.
TEST_F(MemoryCheckTest, AnOverrunIsReportedOnce) {
    unsigned char* p = nullptr;
    zelEvent_t event = nullptr;
    ASSERT_EQ(zelMalloc(reinterpret_cast<void**>(&p), 10), zelSuccess);
    ASSERT_EQ(zelEventCreate(&event), zelSuccess);
    p[12] = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(zelEventSynchronize(event), zelErrorIllegalAddress);
    (void)testing::internal::GetCapturedStderr();
    ASSERT_TRUE(zel_emulation::configure({}));
    EXPECT_EQ(zelEventSynchronize(event), zelSuccess);
    EXPECT_EQ(memoryFault(), "");
    EXPECT_EQ(zelFree(p), zelSuccess);
    EXPECT_EQ(zelEventDestroy(event), zelSuccess);
}

}  // namespace

// A fault outside device memory is not the runtime's: it goes to the handler
// the program had before the runtime's, or ends the process as it would have
// without one. Each case runs in a fresh process (threadsafe death tests
// re-run the program), so the runtime installs its handler over the case's.
namespace {

enum class Before { None, Plain, WithInfo };

void exitThree(int) { _exit(3); }
void exitFour(int, siginfo_t*, void*) { _exit(4); }

// The fault is at a page of the program's own, or (released) at an empty
// device allocation, which is its guard page alone, once released.
[[noreturn]] void faultAfterAnAllocation(Before before, bool released = false) {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    if (before == Before::Plain) action.sa_handler = &exitThree;
    if (before == Before::WithInfo) {
        action.sa_sigaction = &exitFour;
        action.sa_flags = SA_SIGINFO;
    }
    if (before != Before::None) sigaction(SIGSEGV, &action, nullptr);
    void* device = nullptr;
    if (zelMalloc(&device, 64) != zelSuccess) _exit(10);
    void* page = nullptr;
    if (released) {
        if (zelMalloc(&page, 0) != zelSuccess || zelFree(page) != zelSuccess) _exit(13);
    } else {
        page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (page == MAP_FAILED) _exit(11);
    }
    alarm(10);  // a fault that comes back forever ends here
    *static_cast<volatile int*>(page) = 1;
    _exit(12);
}

// Two overruns of one allocation, the device reconfigured between them:
// exits 0 when both are found.
[[noreturn]] void overrunTwice() {
    rt_test::registerTestKernels();
    unsigned char* p = nullptr;
    if (zelMalloc(reinterpret_cast<void**>(&p), 4096) != zelSuccess) _exit(10);
    for (int round = 0; round < 2; ++round) {
        uint64_t offset = 4096;
        uint32_t write = 0;
        ZEL_LAUNCH(touchByte, dim3(1), dim3(1), 0, 0, p, offset, write);
        if (zelGetLastError() != zelErrorIllegalAddress) _exit(1 + round);
        if (!zel_emulation::configure({})) _exit(11);
    }
    _exit(0);
}

}  // namespace

// After a hit the guard page is closed again: the next overrun of the same
// allocation, once the device is reconfigured, is found as well. In a fresh
// process, so that no earlier test's releases leave the page state behind.
TEST(MemoryCheckDeathTest, TheGuardPageWatchesAgainAfterAHit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(overrunTwice(), testing::ExitedWithCode(0), "");
}

TEST(MemoryCheckDeathTest, FaultsOutsideDeviceMemoryGoToTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(faultAfterAnAllocation(Before::None), testing::KilledBySignal(SIGSEGV), "");
    EXPECT_EXIT(faultAfterAnAllocation(Before::Plain), testing::ExitedWithCode(3), "");
    EXPECT_EXIT(faultAfterAnAllocation(Before::WithInfo), testing::ExitedWithCode(4), "");
    // Under ThreadSanitizer the sanitizer's own threads map memory at any time and may take
    // the released page's address before the store reaches it: the store then succeeds.
#if !defined(VELMOSA_THREAD_SANITIZER)
    EXPECT_EXIT(faultAfterAnAllocation(Before::None, true), testing::KilledBySignal(SIGSEGV), "");
#endif
}
