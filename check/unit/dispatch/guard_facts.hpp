// Compile-time evaluation of the cooperative guard over every dispatch
// slot of a catalogue entry (a KernelGenerator_PGR1_LB2_MP0_MB_CP parameter
// tuple), as plain data for the tests to compare with the instance tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "cooperative_expectations.hpp"
#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/device/kernel_predicates.hpp"
#include "gemm/gemm_kernel_base_dispatch_impl.hpp"

namespace dispatch_check {

using velmosa::detail::kDispatchSlots;

// Bits of the guard's wave-32 terms.
enum LumeBits : uint8_t {
    kArchTest = 1,
    kCostAB = 2,
    kCostAcc = 4,
    kCostTail = 8,
    kEnable = 16,
    kCommonRules = 32,  // rules shared by every variant (GemmPredicatesBase)
};

struct ClassFacts {
    coop_expect::Input input;
    uint32_t blockMN;
    uint32_t blockK;
    uint32_t blocksPerWave;
    coop_expect::Level level;
    bool sameLayoutsAB;
    bool ldsRowMajor;
    std::array<bool, kDispatchSlots> built;
    std::array<bool, kDispatchSlots> runs;
    std::array<uint8_t, kDispatchSlots> lume;

    bool anyInstance() const {
        for (bool slot : built) {
            if (slot) return true;
        }
        return false;
    }
};

// The wave-32 terms of one guard as bits.
template <typename LumePredicates>
constexpr uint8_t lumeBits(bool commonRules, LumePredicates) {
    return uint8_t((static_cast<bool>(LumePredicates::ArchTest) ? kArchTest : 0) |
                   (static_cast<bool>(LumePredicates::CostABTest) ? kCostAB : 0) |
                   (static_cast<bool>(LumePredicates::CostAccTest) ? kCostAcc : 0) |
                   (static_cast<bool>(LumePredicates::CostTailTest) ? kCostTail : 0) |
                   (static_cast<bool>(LumePredicates::Enable) ? kEnable : 0) |
                   (commonRules ? kCommonRules : 0));
}

template <typename T>
constexpr coop_expect::Input inputOf() {
    using coop_expect::Input;
    if constexpr (std::is_same_v<T, __zel_fp8_e4m3>) return Input::F8;
    else if constexpr (std::is_same_v<T, __zel_fp8_e4m3_fnuz>) return Input::F8Fnuz;
    else if constexpr (std::is_same_v<T, __zel_fp8_e5m2>) return Input::BF8;
    else if constexpr (std::is_same_v<T, __zel_fp8_e5m2_fnuz>) return Input::BF8Fnuz;
    else if constexpr (std::is_same_v<T, signed char>) return Input::I8;
    else if constexpr (std::is_same_v<T, zel_bfloat16>) return Input::BF16;
    else if constexpr (std::is_same_v<T, _Float16>) return Input::F16;
    else if constexpr (std::is_same_v<T, __half>) return Input::H16;
    else if constexpr (std::is_same_v<T, float>) return Input::F32;
    else if constexpr (std::is_same_v<T, velmosa_xfloat32>) return Input::XF32;
    else return Input::F64;
}

template <typename Config>
constexpr coop_expect::Level levelOf() {
    namespace cg = velmosa::CooperativeGemm;
    if constexpr (std::is_same_v<Config, cg::WorkgroupLevel::LdsNT> ||
                  std::is_same_v<Config, cg::WorkgroupLevel::LdsTN>) {
        return coop_expect::Level::Workgroup;
    } else if constexpr (std::is_same_v<Config, cg::WaveLevel::LdsNT> ||
                         std::is_same_v<Config, cg::WaveLevel::LdsTN>) {
        return coop_expect::Level::Wave;
    } else if constexpr (std::is_same_v<Config, cg::BlockLevel::LdsRF>) {
        return coop_expect::Level::BlockRF;
    } else {
        return coop_expect::Level::Block;
    }
}

template <typename Entry>
struct Facts;

template <typename InputT, typename OutputT, typename ComputeT, typename BlockM, typename BlockN,
          typename BlockK, typename LayoutA, typename LayoutB, typename LayoutCD,
          typename LayoutLds, typename Config, typename BlocksX, typename BlocksY>
struct Facts<std::tuple<InputT, OutputT, ComputeT, BlockM, BlockN, BlockK, LayoutA, LayoutB,
                        LayoutCD, LayoutLds, Config, BlocksX, BlocksY>> {
    template <uint32_t X, uint32_t Y, uint32_t W, uint32_t A>
    using Guard = velmosa::gemm_PGR1_LB2_MP0_MB_CP_guard<
        BlockM::value, BlockN::value, BlockK::value, InputT, OutputT, ComputeT, LayoutA, LayoutB,
        LayoutCD, LayoutCD, LayoutLds, Config, BlocksX::value, BlocksY::value, X, Y, W, A>;

    template <size_t Slot>
    using SlotGuard = Guard<velmosa::detail::dispatchKey(Slot).tBlockX,
                            velmosa::detail::dispatchKey(Slot).tBlockY,
                            velmosa::detail::dispatchKey(Slot).waveSize,
                            velmosa::detail::dispatchKey(Slot).archId>;

    template <size_t... Slots>
    static constexpr ClassFacts make(std::index_sequence<Slots...>) {
        return ClassFacts{inputOf<InputT>(),
                          BlockM::value,
                          BlockK::value,
                          BlocksX::value,
                          levelOf<Config>(),
                          std::is_same_v<LayoutA, LayoutB>,
                          std::is_same_v<LayoutLds, velmosa::row_major>,
                          {{SlotGuard<Slots>::enableBuild()...}},
                          {{SlotGuard<Slots>::enableRun()...}},
                          {{lumeBits(SlotGuard<Slots>::Base::enableBuild(),
                                    typename SlotGuard<Slots>::LumePredicates{})...}}};
    }

    // Evaluated while compiling: nothing of the guards reaches the object.
    static constexpr ClassFacts kFacts = make(std::make_index_sequence<kDispatchSlots>());

    static ClassFacts value() { return kFacts; }
};

template <typename Entries>
struct AllFacts;

template <typename... Entries>
struct AllFacts<std::tuple<Entries...>> {
    static std::vector<ClassFacts> value() { return {Facts<Entries>::value()...}; }
};

// The facts of every entry of a kernel list, in list order.
template <typename List>
std::vector<ClassFacts> factsOf() {
    return AllFacts<List>::value();
}

// The dispatch slot of a target (index into check_model::targets()) and
// thread block, or -1 for a shape the target's wave size does not admit.
int slotOf(int target, uint32_t x, uint32_t y);

// The catalogue thread blocks (coop_expect bits) with a built instance on
// a target.
uint32_t builtCatalogueBlocks(const ClassFacts& facts, int target);

// The shapes with a built instance on a target, as "XxY" in slot order,
// separated by spaces.
std::string builtShapes(const ClassFacts& facts, int target);

// "f16_f32_f32 16x16x16 2x2 Wave NN" and the like, for failure messages.
std::string describe(const ClassFacts& facts);

}  // namespace dispatch_check
