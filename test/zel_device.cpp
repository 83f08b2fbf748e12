/*
 * Describes the installed GPU once and stops the program at start-up if it cannot be used.
 * Initialising sResult calls testSupportedDevice, which creates the shared ZelDevice; its
 * constructor reads the runtime's properties and then asks the system-management library for the
 * current clock. Runtime failures end the program, while management failures are only reported and
 * leave the clock from the properties in place.
 */
#include "zel_device.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include <korsmi/korsmi.h>

#include "zel_check.hpp"

namespace velmosa {

ZelDevice::zelQorArch_t ZelDevice::matchQorArch(const char* deviceName) {
    return static_cast<zelQorArch_t>(kTargets.match(deviceName));
}

// Domain 1, bus 2, device 3 give 0x10203. Domain 0x8000 sets bit 31 after the shift, so the upper
// half is filled with ones: 0xFFFFFFFF80000000 for bus and device 0.
uint64_t ZelDevice::runtimePciId(int domainId, int busId, int deviceId) {
    // Unsigned shifts: the same bits as the signed ones, defined for every domain.
    const uint32_t domain = static_cast<uint32_t>(domainId) << 16;
    const uint64_t signExtension = (domain & 0x80000000u) != 0 ? 0xFFFFFFFF00000000u : 0;
    return (signExtension | domain) | ((static_cast<uint32_t>(busId) << 8) & 0xFFFFu) |
           (static_cast<uint32_t>(deviceId) & 0xFFu);
}

ZelDevice::ZelDevice()
    : mHandle(-1),
      mProps(),
      mArch(),
      mQorArch(UNSUPPORTED_ARCH),
      mWarpSize(0),
      mSharedMemSize(0),
      mCuCount(0),
      mMaxFreqMhz(0),
      mCurFreqMhz(0) {
    CHECK_ZEL_ERROR(zelGetDevice(&mHandle));
    CHECK_ZEL_ERROR(zelGetDeviceProperties(&mProps, mHandle));
    mArch = mProps.arch;

    // The name may carry feature suffixes after the target; make sure it is
    // terminated within the record.
    mProps.qorArchName[sizeof(mProps.qorArchName) - 1] = '\0';
    mQorArch = matchQorArch(mProps.qorArchName);

    // Any other size leaves mWarpSize at 0, which testSupportedDevice rejects.
    if (mProps.warpSize == Wave64 || mProps.warpSize == Wave32) {
        mWarpSize = mProps.warpSize;
    }
    mSharedMemSize = static_cast<int>(static_cast<uint32_t>(mProps.sharedMemPerBlock));
    mCuCount = mProps.multiProcessorCount;
    // A clockRate of 2500000 becomes 2500. Both clocks start equal, so every early return in
    // queryCurrentClock still leaves a usable current value.
    mMaxFreqMhz = mCurFreqMhz = mProps.clockRate / 1000;

    queryCurrentClock();
}

void ZelDevice::queryCurrentClock() {
    if (!CHECK_KORSMI_ERROR(korsmi_init(KORSMI_INIT_KOR_GPUS))) {
        return;
    }

    const uint64_t zelPCIID = runtimePciId(mProps.pciDomainID, mProps.pciBusID, mProps.pciDeviceID);

    uint32_t socketCount = 0;
    // Asked twice: with a null array for the count, then with an array of that size to be filled.
    if (!CHECK_KORSMI_ERROR(korsmi_get_socket_handles(&socketCount, nullptr)) || socketCount == 0) {
        return;
    }
    std::vector<korsmi_socket_handle> sockets(socketCount, nullptr);
    if (!CHECK_KORSMI_ERROR(korsmi_get_socket_handles(&socketCount, sockets.data())) ||
        socketCount == 0) {
        return;
    }
    // The second call may change the count. Taking the smaller one drops unfilled entries and
    // never adds null handles.
    sockets.resize(std::min<size_t>(socketCount, sockets.size()));

    // Never cleared again: after one failed processor query no later processor is accepted as the
    // match, and the property clock stays.
    bool failed = false;
    bool deviceFound = false;
    korsmi_processor_handle smiDeviceHandle = nullptr;
    for (korsmi_socket_handle socket : sockets) {
        if (deviceFound) {
            break;
        }
        uint32_t processorCount = 0;
        if (!CHECK_KORSMI_ERROR(korsmi_get_processor_handles(socket, &processorCount, nullptr))) {
            failed = true;
        }
        if (failed || processorCount == 0) {
            continue;
        }
        std::vector<korsmi_processor_handle> processors(processorCount, nullptr);
        if (!CHECK_KORSMI_ERROR(korsmi_get_processor_handles(socket, &processorCount, processors.data()))) {
            failed = true;
            continue;
        }
        processors.resize(std::min<size_t>(processorCount, processors.size()));
        for (korsmi_processor_handle processor : processors) {
            if (deviceFound) {
                break;
            }
            korsmi_bdf_t bdf{};
            if (!CHECK_KORSMI_ERROR(korsmi_get_gpu_device_bdf(processor, &bdf))) {
                failed = true;
            } else if (!failed) {
                // Must use the same bit positions as runtimePciId, or the comparison below finds
                // no device.
                const uint64_t korsmiPCIID = (static_cast<uint64_t>(bdf.domain_number) << 16) |
                                             (static_cast<uint64_t>(bdf.bus_number) << 8) |
                                             static_cast<uint64_t>(bdf.device_number);
                if (korsmiPCIID == zelPCIID) {
                    smiDeviceHandle = processor;
                    deviceFound = true;
                }
            }
        }
    }

    if (!deviceFound) {
        return;
    }
    korsmi_frequencies_t freq{};
    if (!CHECK_KORSMI_ERROR(korsmi_get_clk_freq(smiDeviceHandle, KORSMI_CLK_TYPE_SYS, &freq))) {
        return;
    }
    // A current index outside the levels the library reports names no
    // level (and past the record's capacity, no memory of it); keep the
    // property clock then, and also for a clock that does not fit an int.
    if (freq.current < freq.num_supported && freq.current < KORSMI_MAX_NUM_FREQUENCIES) {
        // Scales to MHz: 2500000000 becomes 2500. The limit is checked in 64 bits, before the cast
        // could lose anything.
        const uint64_t mhz = freq.frequency[freq.current] / 1000000u;
        if (mhz <= static_cast<uint64_t>(std::numeric_limits<int>::max())) {
            mCurFreqMhz = static_cast<int>(mhz);
        }
    }
}

// Runs at exit, when the singleton's static pointer releases the object; a failure here is only
// reported.
ZelDevice::~ZelDevice() { CHECK_KORSMI_ERROR(korsmi_shut_down()); }

bool ZelStaticDeviceGuard::testSupportedDevice() {
    const std::unique_ptr<ZelDevice>& device = LazySingleton<ZelDevice>::instance();
    if (device->getQorArch() == ZelDevice::UNSUPPORTED_ARCH || device->warpSize() == 0) {
        std::cerr << "Cannot proceed: unsupported host device detected. Exiting." << std::endl;
        exitProgram(EXIT_FAILURE);
    }
    return true;
}

// This initialiser is what triggers the check; the stored value itself is always true.
bool ZelStaticDeviceGuard::sResult = ZelStaticDeviceGuard::testSupportedDevice();

}  // namespace velmosa
