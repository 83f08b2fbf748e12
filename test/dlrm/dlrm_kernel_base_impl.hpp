/*
 * Takes one DLRM benchmark case from its parameters to a printed row, leaving the choice of device
 * kernels to derived classes. setup stores the case, runs the admission checks and, if they pass,
 * sizes and fills buffers shared by all kernels of the element type. exec launches the kernel
 * repeatedly between two events and turns the elapsed time into throughput, and reportResults
 * prints the fields. mRunFlag links these steps: a rejected case launches nothing and prints as
 * skipped. setup must come before exec, because the launch geometry divides by values that are
 * zero until then.
 */
#pragma once

#include <cmath>
#include <functional>
#include <iostream>
#include <limits>
#include <type_traits>

#include "common.hpp"
#include "dlrm/dlrm_kernel_base.hpp"
#include "dlrm/dlrm_resource.hpp"
#include "performance.hpp"
#include "singleton.hpp"
#include "zel_check.hpp"
#include "zel_device.hpp"

namespace velmosa {

namespace detail {

// An arch value that is not a table id belongs to no family, so both family tests are false for
// it.
inline bool isLumeFamily(ZelDevice::zelQorArch_t arch) { return kTargets.isOfFamily(arch, TargetFamily::Lume); }

inline bool isPyraFamily(ZelDevice::zelQorArch_t arch) { return kTargets.isOfFamily(arch, TargetFamily::Pyra); }

// GFlop of one case: 2 x (m x n) x b x k x 1e-9, with m x n formed in 64
// bits (it passes 2^32 from m = n = 65536 on) and the rest in double.
inline double problemGFlops(uint32_t m, uint32_t n, uint32_t b, uint32_t k) {
    // Example: m = n = 32, b = 1000, k = 16 gives 2 x 1024 x 1000 x 16 x 1e-9 = 0.032768 GFlop.
    return 2.0 * static_cast<double>(uint64_t(m) * n) * b * k * 1e-9;
}

}  // namespace detail

// The thread block is set here because reset leaves it alone. The reset call runs this class's
// version even if a derived class overrides it, since the derived part does not exist yet.
template <uint32_t TileSize, typename DataT>
DlrmKernelBase<TileSize, DataT>::DlrmKernelBase() : mTBlockX(0), mTBlockY(0) {
    reset();
}

template <uint32_t TileSize, typename DataT>
DlrmKernelBase<TileSize, DataT>::~DlrmKernelBase() = default;

template <uint32_t TileSize, typename DataT>
void DlrmKernelBase<TileSize, DataT>::reset() {
    mM = 0;
    mK = 0;
    mB = 0;
    mMPadded = 0;
    mKPadded = 0;
    mRepeats = 5;
    mRunFlag = true;
    mTotalGFlops = 0.0;
    mMeasuredTFlopsPerSec = 0.0;
    mElapsedTimeMs = 0.0;
    // -1 marks an efficiency that has not been measured.
    mEfficiency = -1;
    passDirection = DlrmDirection_t::Forward;
    mValidationResult = false;
    mMaxRelativeError = 0.0;
}

// The resource is one object per element type, shared by both tile sizes and by the direct and
// LDS-staged kernels. The singleton keeps ownership; the caller gets a plain pointer.
template <uint32_t TileSize, typename DataT>
ZelResource* DlrmKernelBase<TileSize, DataT>::getResource() {
    return LazySingleton<DlrmResource<DataT>>::instance().get();
}

template <uint32_t TileSize, typename DataT>
void DlrmKernelBase<TileSize, DataT>::validateResults() {}

// Nothing is released per case: the buffers belong to the shared resource and are kept for the
// next case.
template <uint32_t TileSize, typename DataT>
void DlrmKernelBase<TileSize, DataT>::tearDown() {}

template <uint32_t TileSize, typename DataT>
uint32_t DlrmKernelBase<TileSize, DataT>::ldsUsage() const {
    return 0u;
}

// Example: block x = 64 and TileSize = 16 give 16 rows at wave size 64 and 32 rows at wave size
// 32.
template <uint32_t TileSize, typename DataT>
uint32_t DlrmKernelBase<TileSize, DataT>::rowsPerBlock() const {
    const uint32_t ws = static_cast<uint32_t>(LazySingleton<ZelDevice>::instance()->warpSize());
    return (mTBlockX * TileSize) / ws;
}

// Both divisions round up. With 16 rows per block, TileSize 16, M = 64 and K = 32, the grid is (4,
// 4, B) forward and (4, 2, B) backward. rowsPerBlock must be nonzero here, which checkSizes
// ensures for admitted cases.
template <uint32_t TileSize, typename DataT>
dim3 DlrmKernelBase<TileSize, DataT>::gridDim() const {
    const uint32_t rows = rowsPerBlock();
    const uint32_t n = passDirection == DlrmDirection_t::Forward ? mM : mK;
    return dim3((mMPadded + rows - 1u) / rows, (n + TileSize - 1u) / TileSize, mB);
}

template <uint32_t TileSize, typename DataT>
dim3 DlrmKernelBase<TileSize, DataT>::blockDim() const {
    return dim3(mTBlockX, 1, 1);
}

template <uint32_t TileSize, typename DataT>
bool DlrmKernelBase<TileSize, DataT>::checkDevice() const {
    const ZelDevice::zelQorArch_t arch = LazySingleton<ZelDevice>::instance()->getQorArch();
    // The wave-32 families run only the 16-wide half-precision kernels.
    constexpr bool kWave32Instance = TileSize == 16u && std::is_same_v<DataT, _Float16>;
    bool result = arch != ZelDevice::UNSUPPORTED_ARCH;
    // Of the four instances, only <16, _Float16> passes on these families; the Tarn targets accept
    // all four.
    if (detail::isLumeFamily(arch) || detail::isPyraFamily(arch)) {
        result = result && kWave32Instance;
    }
    return result;
}

template <uint32_t TileSize, typename DataT>
bool DlrmKernelBase<TileSize, DataT>::checkSizes() const {
    // The lower bound is needed for zero, which the remainder test alone would let through.
    if (mM < TileSize || mM % TileSize != 0u) {
        return false;
    }
    if (mK < TileSize || mK % TileSize != 0u) {
        return false;
    }
    if (mTBlockX % TileSize != 0u) {
        return false;
    }
    // A block must cover at least one row, or the grid has no extent
    // (thread block x of 0, or a product that wraps).
    return rowsPerBlock() != 0u;
}

// The base class needs no dynamic shared memory and passes; the staged kernels override ldsUsage.
// For block x = 64, wave size 64, TileSize 16 and _Float16 they ask for (64 / 64 + 1) x 2 x 256 x
// 2 = 2048 bytes.
template <uint32_t TileSize, typename DataT>
bool DlrmKernelBase<TileSize, DataT>::checkLds() const {
    const uint32_t available = static_cast<uint32_t>(LazySingleton<ZelDevice>::instance()->sharedMemSize());
    return ldsUsage() <= available;
}

template <uint32_t TileSize, typename DataT>
void DlrmKernelBase<TileSize, DataT>::setup(const ProblemParams& problem) {
    mRunFlag = true;
    mTBlockX = static_cast<uint32_t>(problem.threadBlockSize.first);
    mTBlockY = static_cast<uint32_t>(problem.threadBlockSize.second);
    mM = static_cast<uint32_t>(std::get<0>(problem.problemSize));
    mK = static_cast<uint32_t>(std::get<1>(problem.problemSize));
    mB = static_cast<uint32_t>(std::get<2>(problem.problemSize));
    mMPadded = (mM + TileSize - 1u) / TileSize * TileSize;
    mKPadded = (mK + TileSize - 1u) / TileSize * TileSize;
    passDirection = problem.passDirection;

    // The checks read the fields stored above, so they must follow them. Each check runs even
    // after an earlier one has failed.
    mRunFlag &= checkDevice();
    mRunFlag &= checkSizes();
    mRunFlag &= checkLds();
    // A rejected case stops before the shared buffers are resized or filled.
    if (!mRunFlag) {
        return;
    }

    const std::unique_ptr<DlrmResource<DataT>>& resource = LazySingleton<DlrmResource<DataT>>::instance();
    // Resizing comes before filling because it may replace the buffer whose pointer the fill
    // takes.
    if (passDirection == DlrmDirection_t::Forward) {
        resource->resizeFwdStorage(problem.problemSize);
        MatrixUtil<row_major>::fillLaunchKernel<DataT>(resource->deviceInput().get(), mM, mK, mB);
    } else {
        resource->resizeBwdStorage(problem.problemSize);
        MatrixUtil<row_major>::fillLaunchKernel<DataT>(resource->deviceInput().get(), mM, mK, mB);
        // The upstream gradient is filled as one packed row per sample, and its length must match
        // the batch offset that exec hands to the kernels.
        const uint32_t trilSize = mM * (mM - 1u) / 2u + mK;
        MatrixUtil<row_major>::fillLaunchKernel<DataT>(resource->deviceUpstreamGrad().get(), 1u, trilSize,
                                                       mB);
    }
}

template <uint32_t TileSize, typename DataT>
void DlrmKernelBase<TileSize, DataT>::launch(const void* handle, dim3 grid, dim3 block, void** args,
                                             uint32_t ldsBytes) {
    (void)zelExtLaunchKernel(handle, grid, block, args, ldsBytes, nullptr, nullptr, nullptr, 0);
    CHECK_ZEL_ERROR(zelGetLastError());
}

template <uint32_t TileSize, typename DataT>
void DlrmKernelBase<TileSize, DataT>::exec() {
    if (!mRunFlag) {
        return;
    }

    // Admitted cases are tile multiples, so the unpadded kernels apply.
    const uint32_t inputBatchOffset = mM * mK;
    // The three offsets are the element distances between consecutive samples. For M = 32 and K =
    // 64, input takes 2048, the packed triangle 496 + 64 = 560, and the full accumulator 1024.
    const uint32_t trilSize = mM * (mM - 1u) / 2u + mK;
    const uint32_t accBatchOffset = mM * mM;

    std::function<void()> dlrmKernel;
    if (passDirection == DlrmDirection_t::Forward) {
        dlrmKernel = [this, inputBatchOffset, trilSize, accBatchOffset]() {
            // Pointers are fetched per launch: a resize may have moved them.
            const std::unique_ptr<DlrmResource<DataT>>& resource =
                LazySingleton<DlrmResource<DataT>>::instance();
            const KernelFwdFunc kernel = kernelFwdImpl();
            const dim3 grid = gridDim();
            const dim3 block = blockDim();
            const uint32_t ldsBytes = ldsUsage();
            const DataT* input = resource->deviceInput().get();
            DataT* output = resource->deviceOutput().get();
            float* acc = resource->deviceAccFwd().get();
            uint32_t m = mM, k = mK, b = mB;
            uint32_t inputOffset = inputBatchOffset, outputOffset = trilSize, accOffset = accBatchOffset;
            // The array holds addresses of the locals, in the parameter order of KernelFwdFunc.
            // The launch does no type check on them, so order and types must be kept in step with
            // that signature by hand.
            void* args[] = {&input, &output, &acc, &m, &k, &b, &inputOffset, &outputOffset, &accOffset};
            launch(reinterpret_cast<const void*>(kernel), grid, block, args, ldsBytes);
        };
    } else {
        dlrmKernel = [this, inputBatchOffset, trilSize, accBatchOffset]() {
            const std::unique_ptr<DlrmResource<DataT>>& resource =
                LazySingleton<DlrmResource<DataT>>::instance();
            uint32_t m = mM, k = mK, b = mB;
            uint32_t inputOffset = inputBatchOffset, upstreamOffset = trilSize, accOffset = accBatchOffset;
            const DataT* input = resource->deviceInput().get();
            const DataT* upstreamGrad = resource->deviceUpstreamGrad().get();
            DataT* grad = resource->deviceGrad().get();
            DataT* bottomMlpGrad = resource->deviceBottomMlpGrad().get();
            DataT* acc = resource->deviceAccBwd().get();

            // The full accumulator is rebuilt from the packed gradient first.
            const dim3 trilGrid((mM * mM + mTBlockX - 1u) / mTBlockX, 1, mB);
            // This event is created and destroyed in every repeat, so the reconstruction and the
            // host's wait both count towards the measured backward time.
            zelEvent_t syncEvent = nullptr;
            CHECK_ZEL_ERROR(zelEventCreate(&syncEvent));
            const KernelTrilFunc trilKernel = kernelTrilImpl();
            void* trilArgs[] = {&upstreamGrad, &acc, &m, &k, &b, &upstreamOffset, &accOffset};
            // The block shape must be the one trilGrid was divided by: M = 32 with block x = 64
            // gives 1024 / 64 = 16 blocks per sample. No dynamic shared memory is requested, as
            // ldsUsage covers only the main passes.
            launch(reinterpret_cast<const void*>(trilKernel), trilGrid, blockDim(), trilArgs, 0u);
            // The host waits for the reconstruction before the backward pass.
            CHECK_ZEL_ERROR(zelEventRecord(syncEvent, nullptr));
            CHECK_ZEL_ERROR(zelEventSynchronize(syncEvent));
            CHECK_ZEL_ERROR(zelEventDestroy(syncEvent));

            const KernelBwdFunc kernel = kernelBwdImpl();
            const dim3 grid = gridDim();
            const dim3 block = blockDim();
            const uint32_t ldsBytes = ldsUsage();
            void* args[] = {&input, &upstreamGrad, &grad,           &bottomMlpGrad, &acc, &m, &k,
                            &b,     &inputOffset,  &upstreamOffset, &accOffset};
            launch(reinterpret_cast<const void*>(kernel), grid, block, args, ldsBytes);
        };
    }

    zelEvent_t startEvent = nullptr;
    zelEvent_t stopEvent = nullptr;
    CHECK_ZEL_ERROR(zelEventCreate(&startEvent));
    CHECK_ZEL_ERROR(zelEventCreate(&stopEvent));

    CHECK_ZEL_ERROR(zelEventRecord(startEvent, nullptr));
    for (uint32_t repeat = 0; repeat < mRepeats; ++repeat) {
        dlrmKernel();
    }
    CHECK_ZEL_ERROR(zelEventRecord(stopEvent, nullptr));
    // Launches are asynchronous, so the host waits for the stop event before reading the time
    // between the two.
    CHECK_ZEL_ERROR(zelEventSynchronize(stopEvent));

    float timeMs = 0.0f;
    CHECK_ZEL_ERROR(zelEventElapsedTime(&timeMs, startEvent, stopEvent));

    const double peak = LazySingleton<ZelDevice>::instance()->peakGFlopsPerSec<DataT>();
    mElapsedTimeMs = static_cast<double>(timeMs);
    // The same direction rule as in gridDim, so the work counted matches the grid launched.
    const uint32_t n = passDirection == DlrmDirection_t::Forward ? mM : mK;
    mTotalGFlops = detail::problemGFlops(mM, n, mB, mK);
    // The elapsed time spans all repeats, hence the factor. GFlop per millisecond equals TFlop per
    // second: 5 repeats of 0.032768 GFlop in 0.1 ms give 1.6384.
    mMeasuredTFlopsPerSec = mRepeats * (mTotalGFlops / mElapsedTimeMs);
    mEfficiency = detail::efficiencyPercent(mMeasuredTFlopsPerSec, peak);

    CHECK_ZEL_ERROR(zelEventDestroy(startEvent));
    CHECK_ZEL_ERROR(zelEventDestroy(stopEvent));
}

template <uint32_t TileSize, typename DataT>
void DlrmKernelBase<TileSize, DataT>::reportResults() {
    // The flag is shared by every kernel class, so one header serves the whole run. printHeader
    // itself does not set it, so streaming a kernel with operator<< writes a header each time.
    if (!KernelI::sHeaderPrinted) {
        printHeader(std::cout);
        KernelI::sHeaderPrinted = true;
    }
    printKernel(std::cout);
}

template <uint32_t TileSize, typename DataT>
std::ostream& DlrmKernelBase<TileSize, DataT>::printHeader(std::ostream& stream) const {
    stream << "TileSize, "
           << "DataT, "
           << "Direction, "
           << "MatM, MatK, MatB, "
           << "elapsedMs, "
           << "Problem Size(GFlops), "
           << "TFlops/s, "
           << "Efficiency(%), "
           << "Result" << std::endl;
    return stream;
}

template <uint32_t TileSize, typename DataT>
std::ostream& DlrmKernelBase<TileSize, DataT>::printKernel(std::ostream& stream) const {
    stream << TileSize << ", " << DlrmDataTypeName<DataT>::value << ", "
           << (passDirection == DlrmDirection_t::Forward ? "Forwards" : "Backwards") << ", " << mM << ", "
           << mK << ", " << mB << ", ";
    // Both branches must fill the four measurement columns and the result column to stay aligned
    // with the header. The result only tells whether the case ran, as no output is compared.
    if (!mRunFlag) {
        stream << "n/a, n/a, n/a, n/a, SKIPPED";
    } else {
        stream << mElapsedTimeMs << ", " << mTotalGFlops << ", " << mMeasuredTFlopsPerSec << ", "
               << mEfficiency << ", "
               << "BENCH";
    }
    stream << std::endl;
    return stream;
}

}  // namespace velmosa
