// Singletons and buffer ownership on emulated device memory.
#include <gtest/gtest.h>
#include <zel/emulation.h>

#include "singleton.hpp"
#include "zel_resource.hpp"

namespace {

// The counter is static and is never reset, so it adds up the default constructions of the whole
// process.
struct Counted {
    static inline int sConstructed = 0;
    Counted() { ++sConstructed; }
};

TEST(LazySingleton, OneInstanceCreatedOnFirstUse) {
    // Nothing else in the process may construct a Counted before this point, or the zero no longer
    // holds.
    EXPECT_EQ(Counted::sConstructed, 0);
    const auto& first = velmosa::LazySingleton<Counted>::instance();
    const auto& second = velmosa::LazySingleton<Counted>::instance();
    EXPECT_EQ(first.get(), second.get());
    // Both calls must return a reference to the same smart pointer object, not just two handles to
    // one instance.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(Counted::sConstructed, 1);
}

class Buffers : public velmosa::ZelResource {
public:
    Buffers() : mDevice(nullptr, nullptr) {}
    void reset() override { reallocDeviceHostPair(mDevice, mHost, 0); }
    DevicePtrT<double> mDevice;
    HostPtrT<double> mHost;
};

bool isLive(const void* pointer, size_t bytes) {
    for (const zel_emulation::Allocation& allocation : zel_emulation::allocations()) {
        // An allocator may hand out a freed address again, so the size decides whether this is
        // still the same buffer: 8000 bytes for 1000 doubles, 32000 for 4000.
        if (allocation.pointer == pointer) return allocation.bytes == bytes;
    }
    return false;
}

TEST(ZelResource, ReallocReleasesFirstAndResetLeavesZeroLength) {
    // Counts are taken relative to this one, so allocations left by other tests do not matter.
    const size_t before = zel_emulation::allocations().size();
    {
        Buffers buffers;
        Buffers::reallocDeviceHostPair(buffers.mDevice, buffers.mHost, 1000);
        const double* first = buffers.mDevice.get();
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(isLive(first, 1000 * sizeof(double)));
        EXPECT_NE(buffers.mHost.get(), nullptr);

        Buffers::reallocDevice(buffers.mDevice, 4000);
        EXPECT_FALSE(isLive(first, 1000 * sizeof(double)));
        EXPECT_TRUE(isLive(buffers.mDevice.get(), 4000 * sizeof(double)));
        // The host buffer does not appear in this list, so the pair adds one entry, not two.
        EXPECT_EQ(zel_emulation::allocations().size(), before + 1);

        buffers.reset();
        // A zero-byte request is a real, zero-length allocation.
        EXPECT_NE(buffers.mDevice.get(), nullptr);
        EXPECT_TRUE(isLive(buffers.mDevice.get(), 0));
        EXPECT_EQ(zel_emulation::allocations().size(), before + 1);
    }
    // The deleter gives the memory back.
    EXPECT_EQ(zel_emulation::allocations().size(), before);
}

TEST(ZelResource, FailedAllocationIsFatal) {
    // The statement runs in a child process, so the injected fault and the exit do not reach the
    // other tests.
    EXPECT_EXIT(
        {
            zel_emulation::setFaults("zelMalloc");
            velmosa::ZelResource::allocDevice<float>(16);
        },
        testing::ExitedWithCode(1), "zel error: 'out of memory'\\(2\\) at test/zel_resource_impl.hpp:[0-9]+");
}

}  // namespace
