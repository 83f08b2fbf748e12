// A GEMM kernel class for the harness's own tests. It runs the single-block
// device kernel, chosen by a small switch over the device and the thread
// block, opens the base's protected members, and records the calls of the
// geometry queries and admission checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <zel_device/gemm_kernels.h>

#include "gemm/gemm_kernel_base.hpp"
#include "singleton.hpp"
#include "zel_device.hpp"

namespace gemm_check {

template <uint32_t BlockM, uint32_t BlockN, uint32_t BlockK, typename InputT, typename OutputT,
          typename ComputeT, typename LayoutA, typename LayoutB, typename LayoutC,
          typename LayoutD = LayoutC>
class TestKernel : public velmosa::GemmKernelBase<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT,
                                                  LayoutA, LayoutB, LayoutC, LayoutD> {
    using Base = velmosa::GemmKernelBase<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT, LayoutA,
                                         LayoutB, LayoutC, LayoutD>;
    using ZelDevice = velmosa::ZelDevice;

public:
    using typename Base::KernelFunc;

    using Base::mTBlockX;
    using Base::mTBlockY;
    using Base::mM;
    using Base::mN;
    using Base::mK;
    using Base::mLda;
    using Base::mLdb;
    using Base::mLdc;
    using Base::mLdd;
    using Base::mAlpha;
    using Base::mBeta;
    using Base::mColdRuns;
    using Base::mHotRuns;
    using Base::mRunFlag;
    using Base::mValidationResult;
    using Base::mMaxRelativeError;
    using Base::mElapsedTimeMs;
    using Base::mTotalGFlops;
    using Base::mMeasuredTFlopsPerSec;
    using Base::mEfficiency;
    using Base::mRefMeasuredTFlopsPerSec;
    using Base::mRefEfficiency;

    // Shared memory the kernel claims to need, and an extra quirk verdict.
    uint32_t mTestLdsBytes = 0;
    bool mQuirksPass = true;
    // Names of the virtual queries and checks, in call order.
    mutable std::vector<std::string> mCalls;

    KernelFunc kernelImpl() const override {
        mCalls.push_back("kernelImpl");
        return instanceFor();
    }
    uint32_t ldsUsage() const override {
        mCalls.push_back("ldsUsage");
        return mTestLdsBytes;
    }
    dim3 gridDim() const override {
        mCalls.push_back("gridDim");
        return Base::gridDim();
    }
    dim3 blockDim() const override {
        mCalls.push_back("blockDim");
        return Base::blockDim();
    }
    bool checkDevice() const override {
        mCalls.push_back("checkDevice");
        return Base::checkDevice();
    }
    bool checkSizes() const override {
        mCalls.push_back("checkSizes");
        return Base::checkSizes();
    }
    bool checkLds() const override {
        mCalls.push_back("checkLds");
        return Base::checkLds();
    }
    bool checkQuirks() const override {
        mCalls.push_back("checkQuirks");
        return Base::checkQuirks() && mQuirksPass && instanceFor() != nullptr;
    }
    void reset() override { Base::reset(); }

    // The device-kernel instance for the device and the case's thread block:
    // the three catalogue shapes and (wave, 1), on tarna, tarnc and lumea.
    KernelFunc instanceFor() const {
        const ZelDevice& device = *velmosa::LazySingleton<ZelDevice>::instance();
        switch (device.getQorArch()) {
            case ZelDevice::TARNA:
                return byShape<64, ZelDevice::TARNA>(device.warpSize());
            case ZelDevice::TARNC:
                return byShape<64, ZelDevice::TARNC>(device.warpSize());
            case ZelDevice::LUMEA:
                return byShape<32, ZelDevice::LUMEA>(device.warpSize());
            default:
                return nullptr;
        }
    }

private:
    template <uint32_t TBlockX, uint32_t TBlockY, uint32_t WaveSize, uint32_t ArchId>
    static constexpr KernelFunc kInstance =
        &gemm_PGR0_LB0_MP0_SB_NC<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT, LayoutA,
                                 LayoutB, LayoutC, LayoutD, TBlockX, TBlockY, WaveSize, ArchId>;

    template <uint32_t Wave, uint32_t ArchId>
    KernelFunc byShape(int waveSize) const {
        if (waveSize != int(Wave)) return nullptr;
        struct Shape {
            uint32_t x, y;
            KernelFunc function;
        };
        static constexpr Shape kShapes[] = {
            {Wave, 4, kInstance<Wave, 4, Wave, ArchId>},
            {2 * Wave, 2, kInstance<2 * Wave, 2, Wave, ArchId>},
            {4 * Wave, 1, kInstance<4 * Wave, 1, Wave, ArchId>},
            {Wave, 1, kInstance<Wave, 1, Wave, ArchId>},
        };
        for (const Shape& shape : kShapes) {
            if (shape.x == mTBlockX && shape.y == mTBlockY) return shape.function;
        }
        return nullptr;
    }
};

}  // namespace gemm_check
