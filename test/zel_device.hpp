// The installed GPU, described once per process, and the start-up guard
// that ends the program on an unsupported device.
#pragma once

#include <cstdint>

#include <zel/zel_runtime.h>

#include "device_targets.hpp"
#include "performance.hpp"
#include "singleton.hpp"

namespace velmosa {

class ZelDevice : public LazySingleton<ZelDevice> {
public:
#define VELMOSA_QOR_ARCH_ENUMERATOR(ENUMERATOR, NAME, ID, FAMILY, WAVE, FP8, INT8K16, XF32, F64) \
    ENUMERATOR = ID,
    // One enumerator per row of the target table, with the table's ids.
    enum zelQorArch_t : uint32_t {
        UNSUPPORTED_ARCH = 0u,
        VELMOSA_DEVICE_TARGETS(VELMOSA_QOR_ARCH_ENUMERATOR)
    };
#undef VELMOSA_QOR_ARCH_ENUMERATOR

    enum zelWarpSize_t : uint32_t {
        UNSUPPORTED_WARP_SIZE = 0u,
        Wave32 = 32u,
        Wave64 = 64u,
    };

    ZelDevice();
    ~ZelDevice();
    ZelDevice(const ZelDevice&) = delete;
    ZelDevice& operator=(const ZelDevice&) = delete;

    zelDevice_t getDeviceHandle() const { return mHandle; }
    zelDeviceProp_t getDeviceProps() const { return mProps; }
    zelDeviceArch_t getDeviceArch() const { return mArch; }
    zelQorArch_t getQorArch() const { return mQorArch; }
    int warpSize() const { return mWarpSize; }
    int sharedMemSize() const { return mSharedMemSize; }
    int cuCount() const { return mCuCount; }
    int maxFreqMhz() const { return mMaxFreqMhz; }
    int curFreqMhz() const { return mCurFreqMhz; }

    template <typename InputT>
    double peakGFlopsPerSec() const {
        double multiplier = 0.0;
        switch (mQorArch) {
            case TARNA:
                multiplier = VexaPerfTraits<ArchTarna, InputT>::Multiplier;
                break;
            case TARNB:
                multiplier = VexaPerfTraits<ArchTarnb, InputT>::Multiplier;
                break;
            default:
                multiplier = VexaPerfTraits<DefaultArch, InputT>::Multiplier;
                break;
        }
        return static_cast<double>(mCuCount) * multiplier * static_cast<double>(mCurFreqMhz) * 0.001;
    }

    // The supported target whose name occurs first in `deviceName`, in
    // supported-table order; UNSUPPORTED_ARCH when none occurs.
    static zelQorArch_t matchQorArch(const char* deviceName);

    // The runtime's PCI identity as the system-management library forms
    // it: the domain shifted left 16 as a 32-bit signed value, sign-extended,
    // then the bus in bits 8-15 and the device in bits 0-7.
    static uint64_t runtimePciId(int domainId, int busId, int deviceId);

private:
    void queryCurrentClock();

    zelDevice_t mHandle;
    zelDeviceProp_t mProps;
    zelDeviceArch_t mArch;
    zelQorArch_t mQorArch;
    int mWarpSize;
    int mSharedMemSize;
    int mCuCount;
    int mMaxFreqMhz;
    int mCurFreqMhz;
};

struct ZelStaticDeviceGuard {
    static bool sResult;
    // Creates the device object; ends the program unless its target and
    // wave size are supported. Never returns false.
    static bool testSupportedDevice();
};

}  // namespace velmosa
