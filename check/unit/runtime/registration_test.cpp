// Code-object and kernel registration.
#include <cstdint>

#include "runtime_fixture.h"
#include "test_kernels.h"

namespace {

using zel_emulation::isRegistered;
using zel_emulation::registeredCodeObjectCount;
using zel_emulation::registeredFunctionCount;

class RegistrationTest : public RuntimeTest {
protected:
    // Puts back whatever a test dropped. Handles that are still registered keep their first entry,
    // so repeating the registration does no harm to them.
    void TearDown() override {
        rt_test::registerTestKernels();
        RuntimeTest::TearDown();
    }
};

TEST_F(RegistrationTest, StartUpRegistrationsAreInPlaceBeforeMain) {
    EXPECT_TRUE(isRegistered(rt_test::countHandle()));
    EXPECT_TRUE(isRegistered(rt_test::failingHandle()));
}

TEST_F(RegistrationTest, UnregisteringTheLastCodeObjectDropsEveryFunction) {
    const size_t objects = registeredCodeObjectCount();
    static const zelCodeObjectImage image{nullptr, nullptr};
    void** first = __zelRegisterFatBinary(&image);
    // A null image still yields a handle of its own, and it counts as a code object.
    void** second = __zelRegisterFatBinary(nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(registeredCodeObjectCount(), objects + 2);

    // Its address is the key of the registration, which can outlast this test when other code
    // objects remain, so the variable must be static.
    static int handle;
    __zelRegisterFunction(second, &handle, "extra", &rt_test::failingEntry, nullptr);
    EXPECT_TRUE(isRegistered(&handle));

    __zelUnregisterFatBinary(second);
    __zelUnregisterFatBinary(second);  // unknown now: ignored
    EXPECT_EQ(registeredCodeObjectCount(), objects + 1);
    // The function was registered through second, yet it stays: functions go when the count of
    // code objects reaches zero, not with the one they came from.
    EXPECT_TRUE(isRegistered(&handle));
    __zelUnregisterFatBinary(first);
    EXPECT_EQ(registeredCodeObjectCount(), objects);
    // With code objects from start-up still present the count never reached zero, and the
    // functions rightly remain.
    if (objects == 0) {
        EXPECT_EQ(registeredFunctionCount(), 0u);
        EXPECT_FALSE(isRegistered(rt_test::countHandle()));
        uint32_t hits[1] = {};
        // Each element of args points at an argument's value, so the hits pointer needs a variable
        // whose address can be passed.
        uint32_t* hitsPointer = hits;
        uint32_t step = 1;
        void* args[] = {&hitsPointer, &step};
        EXPECT_EQ(zelLaunchKernel(rt_test::countHandle(), dim3(1), dim3(1), args, 0, nullptr),
                  zelErrorInvalidDeviceFunction);
    }
}

TEST_F(RegistrationTest, FirstRegistrationOfAHandleWins) {
    static int handle;
    const size_t before = registeredFunctionCount();
    __zelRegisterFunction(nullptr, &handle, "original", &rt_test::failingEntry, nullptr);
    __zelRegisterFunction(nullptr, &handle, "again", &rt_test::countBlocksEntry, nullptr);
    EXPECT_EQ(registeredFunctionCount(), before + 1);
    uint32_t hits[1] = {};
    uint32_t* hitsPointer = hits;
    uint32_t step = 1;
    void* args[] = {&hitsPointer, &step};  // what the later entry would need
    // The status tells which entry ran: failingEntry returns zelErrorUnknown, while
    // countBlocksEntry would return success and set hits[0] to 1.
    EXPECT_EQ(zelLaunchKernel(&handle, dim3(1), dim3(1), args, 0, nullptr), zelErrorUnknown);
    EXPECT_EQ(hits[0], 0u);
    EXPECT_EQ(zel_emulation::launches().back().kernel, "original");
}

}  // namespace
