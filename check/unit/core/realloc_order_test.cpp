// A resize releases the old device buffer before it allocates the new one,
// so growing never needs both at once. Shown with the device nearly full:
// the new buffer fits only once the old one is gone, and allocating first
// runs out of memory, which ends the process.
#include <cstdlib>

#include <gtest/gtest.h>
#include <zel/emulation.h>
#include <zel/zel_runtime.h>

#include "zel_resource.hpp"

namespace {

using velmosa::ZelResource;

class Buffers : public ZelResource {
public:
    Buffers() : mDevice(nullptr, nullptr) {}
    void reset() override {}
    DevicePtrT<double> mDevice;
    HostPtrT<double> mHost;
};

bool isLive(const void* pointer) {
    for (const zel_emulation::Allocation& allocation : zel_emulation::allocations()) {
        if (allocation.pointer == pointer) return true;
    }
    return false;
}

// Takes the device's memory until exactly `room` bytes are left.
void* fillDeviceLeaving(size_t room) {
    zelDeviceProp_t props{};
    EXPECT_EQ(zelGetDeviceProperties(&props, 0), zelSuccess);
    void* ballast = nullptr;
    EXPECT_EQ(zelMalloc(&ballast, props.totalGlobalMem - zel_emulation::liveBytes() - room),
              zelSuccess);
    return ballast;
}

enum class Resize { Device, DeviceHostPair };

void growOnAFullDevice(Resize resize) {
    constexpr int64_t kOld = 1000, kNew = 4000;
    Buffers buffers;
    ZelResource::reallocDeviceHostPair(buffers.mDevice, buffers.mHost, kOld);
    const double* old = buffers.mDevice.get();
    // Room for the new buffer once the old one is released, not before.
    fillDeviceLeaving((kNew - kOld) * sizeof(double));
    if (resize == Resize::Device) {
        ZelResource::reallocDevice(buffers.mDevice, kNew);
    } else {
        ZelResource::reallocDeviceHostPair(buffers.mDevice, buffers.mHost, kNew);
    }
    const bool released = !isLive(old) || old == buffers.mDevice.get();
    std::exit(released && isLive(buffers.mDevice.get()) && zel_emulation::liveBytes() > 0 ? 0 : 3);
}

TEST(ZelResourceDeathTest, ResizeReleasesBeforeItAllocates) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(growOnAFullDevice(Resize::Device), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(growOnAFullDevice(Resize::DeviceHostPair), testing::ExitedWithCode(0), "");
}

}  // namespace
