// Test access to the protected side of the DLRM kernel classes and buffer
// sets, and facts about the emulated device the tests run on.
#pragma once

#include <cstdint>

#include "dlrm/detail/dlrm_dot.hpp"
#include "dlrm/detail/dlrm_dot_lds.hpp"
#include "dlrm/dlrm_resource.hpp"
#include "singleton.hpp"
#include "zel_device.hpp"

namespace dlrm_test {

using velmosa::DlrmDirection_t;

template <typename Kernel>
struct Probe : Kernel {
    using Kernel::blockDim;
    using Kernel::checkDevice;
    using Kernel::checkLds;
    using Kernel::checkSizes;
    using Kernel::gridDim;
    using Kernel::kernelBwdImpl;
    using Kernel::kernelFwdImpl;
    using Kernel::kernelTrilImpl;
    using Kernel::ldsUsage;

    using Kernel::mB;
    using Kernel::mEfficiency;
    using Kernel::mElapsedTimeMs;
    using Kernel::mK;
    using Kernel::mKPadded;
    using Kernel::mM;
    using Kernel::mMaxRelativeError;
    using Kernel::mMeasuredTFlopsPerSec;
    using Kernel::mMPadded;
    using Kernel::mRepeats;
    using Kernel::mRunFlag;
    using Kernel::mTBlockX;
    using Kernel::mTBlockY;
    using Kernel::mTotalGFlops;
    using Kernel::mValidationResult;
    using Kernel::passDirection;

    // Places a case in the fields without running the admission checks.
    void place(uint32_t x, uint32_t y, uint32_t m, uint32_t k, uint32_t b,
               DlrmDirection_t direction = DlrmDirection_t::Forward) {
        mTBlockX = x;
        mTBlockY = y;
        mM = mMPadded = m;
        mK = mKPadded = k;
        mB = b;
        passDirection = direction;
    }
};

// A buffer set of its own, apart from the process-wide one.
template <typename DataT>
struct OwnResource : velmosa::DlrmResource<DataT> {
    using velmosa::DlrmResource<DataT>::calcTrilSize;
};

inline uint32_t waveSize() {
    return static_cast<uint32_t>(velmosa::LazySingleton<velmosa::ZelDevice>::instance()->warpSize());
}

// The lume and pyra families run only the 16-wide half-precision kernels.
inline bool isWave32Family() {
    const uint32_t arch = velmosa::LazySingleton<velmosa::ZelDevice>::instance()->getQorArch();
    return (arch >= velmosa::ZelDevice::LUMEA && arch <= velmosa::ZelDevice::LUMEJ) ||
           (arch >= velmosa::ZelDevice::PYRAA && arch <= velmosa::ZelDevice::PYRAC);
}

}  // namespace dlrm_test
