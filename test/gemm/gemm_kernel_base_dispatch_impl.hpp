// Run-time choice of the device-kernel instance of a GEMM kernel class:
// one compile-time table per class over the admissible keys (target, wave
// size, thread-block height and width), read with the installed device and
// the case's thread block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "gemm/gemm_kernel_base.hpp"
#include "gemm/gemm_predicates_base.hpp"
#include "singleton.hpp"
#include "zel_device.hpp"

namespace velmosa {
namespace detail {

// Targets in table order; the first four are the wave-64 family.
inline constexpr uint32_t kDispatchArchs[] = {
    ZelDevice::TARNA, ZelDevice::TARNB, ZelDevice::TARNC, ZelDevice::TARND, ZelDevice::LUMEA,
    ZelDevice::LUMEB, ZelDevice::LUMEC, ZelDevice::LUMED, ZelDevice::LUMEE, ZelDevice::LUMEF,
    ZelDevice::LUMEG, ZelDevice::LUMEH, ZelDevice::LUMEI, ZelDevice::LUMEJ, ZelDevice::PYRAA,
    ZelDevice::PYRAB, ZelDevice::PYRAC,
};
inline constexpr size_t kDispatchArchCount = sizeof(kDispatchArchs) / sizeof(kDispatchArchs[0]);

// Admissible (TBlockX, TBlockY) per wave size, in key order.
inline constexpr uint32_t kShapesWave32[][2] = {{32, 1},  {32, 2},  {32, 4},  {64, 1},  {64, 2},
                                                {64, 4},  {128, 1}, {128, 2}, {256, 1}};
inline constexpr uint32_t kShapesWave64[][2] = {{64, 1},  {64, 2},  {64, 4},
                                                {128, 1}, {128, 2}, {256, 1}};
inline constexpr size_t kSlotsPerArch = 9;
inline constexpr size_t kDispatchSlots = kDispatchArchCount * kSlotsPerArch;

struct DispatchKey {
    uint32_t tBlockX;
    uint32_t tBlockY;
    uint32_t waveSize;  // 0: an unused slot
    uint32_t archId;
};

constexpr DispatchKey dispatchKey(size_t slot) {
    const uint32_t arch = kDispatchArchs[slot / kSlotsPerArch];
    const size_t shape = slot % kSlotsPerArch;
    if (familyWaveSize(arch) == 64) {
        if (shape >= 6) return {0, 0, 0, 0};
        return {kShapesWave64[shape][0], kShapesWave64[shape][1], 64, arch};
    }
    return {kShapesWave32[shape][0], kShapesWave32[shape][1], 32, arch};
}

// The table slot of a run-time key, or -1 when no instance can match it.
int dispatchSlot(int waveSize, uint32_t arch, uint32_t tBlockY, uint32_t tBlockX);

// Per kernel-class tables, built at compile time from the class's
// templates: the handle of each key's instance (null where none is built)
// and the guard's verdict. Unused slots use the key (0, 0, 0, 0), which no
// guard builds.
template <template <uint32_t, uint32_t, uint32_t, uint32_t> class KernelClass, typename Func,
          size_t... Slots>
constexpr std::array<Func, sizeof...(Slots)> makeKernelFuncTable(std::index_sequence<Slots...>) {
    return {{KernelClass<dispatchKey(Slots).tBlockX, dispatchKey(Slots).tBlockY,
                         dispatchKey(Slots).waveSize, dispatchKey(Slots).archId>::value()...}};
}

template <template <uint32_t, uint32_t, uint32_t, uint32_t> class TestGuard, size_t... Slots>
constexpr std::array<bool, sizeof...(Slots)> makeGuardTable(std::index_sequence<Slots...>) {
    return {{TestGuard<dispatchKey(Slots).tBlockX, dispatchKey(Slots).tBlockY,
                       dispatchKey(Slots).waveSize, dispatchKey(Slots).archId>::enableRun()...}};
}

template <template <uint32_t, uint32_t, uint32_t, uint32_t> class KernelClass, typename Func>
struct KernelFuncTable {
    static constexpr std::array<Func, kDispatchSlots> kTable =
        makeKernelFuncTable<KernelClass, Func>(std::make_index_sequence<kDispatchSlots>());
};

template <template <uint32_t, uint32_t, uint32_t, uint32_t> class TestGuard>
struct GuardTable {
    static constexpr std::array<bool, kDispatchSlots> kTable =
        makeGuardTable<TestGuard>(std::make_index_sequence<kDispatchSlots>());
};

}  // namespace detail

template <uint32_t BlockM, uint32_t BlockN, uint32_t BlockK, typename InputT, typename OutputT,
          typename ComputeT, typename LayoutA, typename LayoutB, typename LayoutC, typename LayoutD>
template <template <uint32_t, uint32_t, uint32_t, uint32_t> class KernelClass>
typename GemmKernelBase<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT, LayoutA, LayoutB, LayoutC,
                        LayoutD>::KernelFunc
GemmKernelBase<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT, LayoutA, LayoutB, LayoutC,
               LayoutD>::dispatchKernelFunc() const {
    auto dispatchKernel = [this]() -> KernelFunc {
        const int waveSize = LazySingleton<ZelDevice>::instance()->warpSize();
        const ZelDevice::zelQorArch_t deviceArch = LazySingleton<ZelDevice>::instance()->getQorArch();
        const int slot = detail::dispatchSlot(waveSize, deviceArch, mTBlockY, mTBlockX);
        KernelFunc result = nullptr;
        if (slot >= 0) {
            result = detail::KernelFuncTable<KernelClass, KernelFunc>::kTable[static_cast<size_t>(slot)];
        }
        return result;
    };
    return dispatchKernel();
}

template <uint32_t BlockM, uint32_t BlockN, uint32_t BlockK, typename InputT, typename OutputT,
          typename ComputeT, typename LayoutA, typename LayoutB, typename LayoutC, typename LayoutD>
template <template <uint32_t, uint32_t, uint32_t, uint32_t> class TestGuard>
bool GemmKernelBase<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT, LayoutA, LayoutB, LayoutC,
                    LayoutD>::dispatchGuard() const {
    auto dispatchGuardFunc = [this]() -> bool {
        const int waveSize = LazySingleton<ZelDevice>::instance()->warpSize();
        const ZelDevice::zelQorArch_t deviceArch = LazySingleton<ZelDevice>::instance()->getQorArch();
        const int slot = detail::dispatchSlot(waveSize, deviceArch, mTBlockY, mTBlockX);
        bool dispatchResult = false;
        if (slot >= 0) {
            dispatchResult = detail::GuardTable<TestGuard>::kTable[static_cast<size_t>(slot)];
        }
        return dispatchResult;
    };
    return dispatchGuardFunc();
}

}  // namespace velmosa
