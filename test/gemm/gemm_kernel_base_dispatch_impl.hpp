// Run-time choice of the device-kernel instance of a GEMM kernel class:
// one compile-time table per class over the admissible keys (target, wave
// size, thread-block height and width), read with the installed device and
// the case's thread block.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "gemm/gemm_kernel_base.hpp"
#include "gemm/gemm_predicates_base.hpp"
#include "device_targets.hpp"
#include "singleton.hpp"
#include "zel_device.hpp"

namespace velmosa {
namespace detail {

// Admissible (TBlockX, TBlockY) per wave size, in key order.
inline constexpr uint32_t kShapesWave32[][2] = {{32, 1},  {32, 2},  {32, 4},  {64, 1},  {64, 2},
                                                {64, 4},  {128, 1}, {128, 2}, {256, 1}};
inline constexpr uint32_t kShapesWave64[][2] = {{64, 1},  {64, 2},  {64, 4},
                                                {128, 1}, {128, 2}, {256, 1}};

// The number of admissible shapes of a wave size.
constexpr size_t admissibleShapeCount(uint32_t waveSize) {
    size_t count = 0;
    for (uint32_t tBlockX = 32; tBlockX <= 256; tBlockX *= 2) {
        for (uint32_t tBlockY = 1; tBlockY <= 4; tBlockY *= 2) {
            count += isAdmissibleShape(tBlockX, tBlockY, waveSize) ? 1 : 0;
        }
    }
    return count;
}

template <size_t N>
constexpr bool allAdmissible(const uint32_t (&shapes)[N][2], uint32_t waveSize) {
    for (const auto& shape : shapes) {
        if (!isAdmissibleShape(shape[0], shape[1], waveSize)) return false;
    }
    return true;
}

static_assert(std::size(kShapesWave32) == admissibleShapeCount(32) && allAdmissible(kShapesWave32, 32),
              "the wave-32 shapes are the admissible ones");
static_assert(std::size(kShapesWave64) == admissibleShapeCount(64) && allAdmissible(kShapesWave64, 64),
              "the wave-64 shapes are the admissible ones");

// Every target has room for the longer shape list; a wave-64 target leaves
// the slots past its shapes unused.
inline constexpr size_t kSlotsPerArch = std::max(std::size(kShapesWave32), std::size(kShapesWave64));

// The dispatch targets, in target-table order.
template <size_t... Index>
constexpr std::array<uint32_t, sizeof...(Index)> dispatchArchs(std::index_sequence<Index...>) {
    return {{kDeviceTargets[Index].id...}};
}
inline constexpr std::array<uint32_t, kTargets.count> kDispatchArchs =
    dispatchArchs(std::make_index_sequence<kTargets.count>());
inline constexpr size_t kDispatchArchCount = kDispatchArchs.size();
inline constexpr size_t kDispatchSlots = kDispatchArchCount * kSlotsPerArch;

struct DispatchKey {
    uint32_t tBlockX;
    uint32_t tBlockY;
    uint32_t waveSize;  // 0: an unused slot
    uint32_t archId;
};

// The key of a slot of the tables over `targets`: target by target, the
// shapes of the target's wave size.
constexpr DispatchKey dispatchKeyIn(const TargetTable& targets, size_t slot) {
    const DeviceTarget& target = targets.rows[slot / kSlotsPerArch];
    const size_t shape = slot % kSlotsPerArch;
    if (target.waveSize == 64) {
        if (shape >= std::size(kShapesWave64)) return {0, 0, 0, 0};
        return {kShapesWave64[shape][0], kShapesWave64[shape][1], 64, target.id};
    }
    return {kShapesWave32[shape][0], kShapesWave32[shape][1], 32, target.id};
}

constexpr DispatchKey dispatchKey(size_t slot) { return dispatchKeyIn(kTargets, slot); }

// The slot of a run-time key in the tables over `targets`, or -1 when no
// instance can match it: only the target's family wave size and its
// admissible shapes match.
constexpr int dispatchSlotIn(const TargetTable& targets, int waveSize, uint32_t arch,
                             uint32_t tBlockY, uint32_t tBlockX) {
    const size_t archIndex = targets.indexOf(arch);
    if (archIndex == targets.count) return -1;
    const uint32_t familyWave = targets.rows[archIndex].waveSize;
    if (waveSize < 0 || static_cast<uint32_t>(waveSize) != familyWave) return -1;
    if (tBlockY != 1 && tBlockY != 2 && tBlockY != 4) return -1;
    const bool wave64 = familyWave == 64;
    const size_t shapes = wave64 ? std::size(kShapesWave64) : std::size(kShapesWave32);
    for (size_t shape = 0; shape < shapes; ++shape) {
        const uint32_t* key = wave64 ? kShapesWave64[shape] : kShapesWave32[shape];
        if (key[0] == tBlockX && key[1] == tBlockY) {
            return static_cast<int>(archIndex * kSlotsPerArch + shape);
        }
    }
    return -1;
}

// dispatchSlotIn over the programs' target table.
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

// Tables of a class whose rules are a constexpr function of the key,
// Rules::builds(const DispatchKey&): one evaluation per slot and no
// template instance per key, and a handle template instantiated only for
// the keys that build an instance. An instance that exists may run.
template <typename Rules>
constexpr std::array<bool, kDispatchSlots> makeRuleTable() {
    std::array<bool, kDispatchSlots> table{};
    for (size_t slot = 0; slot < kDispatchSlots; ++slot) table[slot] = Rules::builds(dispatchKey(slot));
    return table;
}

template <size_t N>
constexpr size_t countSet(const std::array<bool, N>& bits) {
    size_t count = 0;
    for (bool bit : bits) count += bit ? 1 : 0;
    return count;
}

template <size_t Count, size_t N>
constexpr std::array<uint16_t, Count> setIndices(const std::array<bool, N>& bits) {
    std::array<uint16_t, Count> indices{};
    size_t next = 0;
    for (size_t index = 0; index < N; ++index) {
        if (bits[index]) indices[next++] = static_cast<uint16_t>(index);
    }
    return indices;
}

template <typename Rules>
struct RuleTable {
    static constexpr std::array<bool, kDispatchSlots> kTable = makeRuleTable<Rules>();
    static constexpr size_t kBuilt = countSet(kTable);
    // The slots that build an instance, in slot order.
    static constexpr std::array<uint16_t, kBuilt> kBuiltSlots = setIndices<kBuilt>(kTable);
};

template <template <uint32_t, uint32_t, uint32_t, uint32_t> class KernelClass, typename Rules,
          typename Func, size_t... Index>
constexpr std::array<Func, kDispatchSlots> makeRuleKernelFuncTable(std::index_sequence<Index...>) {
    using Built = RuleTable<Rules>;
    std::array<Func, kDispatchSlots> table{};
    ((table[Built::kBuiltSlots[Index]] =
          KernelClass<dispatchKey(Built::kBuiltSlots[Index]).tBlockX,
                      dispatchKey(Built::kBuiltSlots[Index]).tBlockY,
                      dispatchKey(Built::kBuiltSlots[Index]).waveSize,
                      dispatchKey(Built::kBuiltSlots[Index]).archId>::value()),
     ...);
    return table;
}

template <template <uint32_t, uint32_t, uint32_t, uint32_t> class KernelClass, typename Rules,
          typename Func>
struct RuleKernelFuncTable {
    static constexpr std::array<Func, kDispatchSlots> kTable =
        makeRuleKernelFuncTable<KernelClass, Rules, Func>(
            std::make_index_sequence<RuleTable<Rules>::kBuilt>());
};

// The slot of the installed device and a thread block, or -1.
inline int deviceDispatchSlot(uint32_t tBlockY, uint32_t tBlockX) {
    const int waveSize = LazySingleton<ZelDevice>::instance()->warpSize();
    const ZelDevice::zelQorArch_t deviceArch = LazySingleton<ZelDevice>::instance()->getQorArch();
    return dispatchSlot(waveSize, deviceArch, tBlockY, tBlockX);
}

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

template <uint32_t BlockM, uint32_t BlockN, uint32_t BlockK, typename InputT, typename OutputT,
          typename ComputeT, typename LayoutA, typename LayoutB, typename LayoutC, typename LayoutD>
template <template <uint32_t, uint32_t, uint32_t, uint32_t> class KernelClass, typename Rules>
typename GemmKernelBase<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT, LayoutA, LayoutB, LayoutC,
                        LayoutD>::KernelFunc
GemmKernelBase<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT, LayoutA, LayoutB, LayoutC,
               LayoutD>::dispatchRuleKernelFunc() const {
    const int slot = detail::deviceDispatchSlot(mTBlockY, mTBlockX);
    if (slot < 0) return nullptr;
    return detail::RuleKernelFuncTable<KernelClass, Rules, KernelFunc>::kTable[static_cast<size_t>(slot)];
}

template <uint32_t BlockM, uint32_t BlockN, uint32_t BlockK, typename InputT, typename OutputT,
          typename ComputeT, typename LayoutA, typename LayoutB, typename LayoutC, typename LayoutD>
template <typename Rules>
bool GemmKernelBase<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT, LayoutA, LayoutB, LayoutC,
                    LayoutD>::dispatchRule() const {
    const int slot = detail::deviceDispatchSlot(mTBlockY, mTBlockX);
    return slot >= 0 && detail::RuleTable<Rules>::kTable[static_cast<size_t>(slot)];
}

}  // namespace velmosa
