// The run-time dispatch of sample cooperative classes on every emulated
// target: the device-kernel handle, the guard verdict and the quirk check
// agree with each other and with the guard's compile-time table, for the
// admissible shapes and for shapes no instance has; a device whose wave
// size is not its family's matches nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cooperative_expectations.hpp"
#include "cooperative_probe.hpp"
#include "emulated_device.hpp"
#include "guard_facts.hpp"

namespace {

using namespace dispatch_check;

const std::pair<uint32_t, uint32_t> kShapes[] = {
    {32, 1}, {32, 2}, {32, 4}, {64, 1}, {64, 2}, {64, 4}, {128, 1}, {128, 2}, {256, 1},
    // never admissible
    {96, 2}, {64, 3}, {512, 1}, {256, 2}, {128, 4}, {16, 1}};

class CooperativeDispatch : public testing::Test {
protected:
    void TearDown() override { restoreDevice(); }

    // Checks one sample class on the current device against the facts of
    // `target`; `matches` is false for a device that should match no key.
    template <typename Entry>
    void checkClass(int target, bool matches, int* runnable) {
        Probe<Entry> kernel;
        const ClassFacts facts = Facts<Entry>::value();
        for (const auto& [x, y] : kShapes) {
            SCOPED_TRACE(std::to_string(x) + " x " + std::to_string(y));
            kernel.place(x, y);
            const int slot = slotOf(target, x, y);
            const bool expected = matches && slot >= 0 && facts.built[slot];
            EXPECT_EQ(kernel.kernelImpl() != nullptr, expected);
            EXPECT_EQ(kernel.guardVerdict(), expected);
            EXPECT_EQ(kernel.checkQuirks(), expected);
            *runnable += expected ? 1 : 0;
        }
    }

    template <typename... Entries>
    int checkAll(int target, bool matches) {
        int runnable = 0;
        (checkClass<Entries>(target, matches, &runnable), ...);
        return runnable;
    }
};

namespace s = samples;

TEST_F(CooperativeDispatch, FollowsTheGuardTableOnEveryTarget) {
    int runnable = 0;
    for (int target = 0; target < coop_expect::kTargetCount; ++target) {
        SCOPED_TRACE(coop_expect::targetName(target));
        useDevice(coop_expect::targetName(target));
        runnable += checkAll<s::I8x1, s::F16x1, s::BF16x1, s::F32x1, s::F64x4, s::F8fnuz16,
                             s::F8fnuz32, s::F8x2, s::F16Wave2, s::I8RegisterFile, s::Lorvane>(
            target, true);
    }
    // The samples run somewhere: the comparison is not between two empty
    // tables.
    EXPECT_GT(runnable, 100);
}

TEST_F(CooperativeDispatch, AWaveSizeOutsideTheTargetFamilyMatchesNoKey) {
    const std::pair<int, const char*> devices[] = {{0, "32"}, {2, "32"}, {4, "64"}, {14, "64"}};
    for (const auto& [target, waveSize] : devices) {
        SCOPED_TRACE(std::string(coop_expect::targetName(target)) + " with wave " + waveSize);
        useDevice(coop_expect::targetName(target), {{"KORZEL_WARP_SIZE", waveSize}});
        EXPECT_EQ((checkAll<s::I8x1, s::F16x1, s::F32x1, s::Lorvane>(target, false)), 0);
    }
}

// A per-key class table that names one stub for every key of a target and
// nothing for the unused slots.
template <typename Func>
struct StubOf;
template <typename... Args>
struct StubOf<void (*)(Args...)> {
    static void run(Args...) {}
};
template <typename Func>
struct EveryKey {
    template <uint32_t TBlockX, uint32_t TBlockY, uint32_t WaveSize, uint32_t ArchId>
    struct Class {
        static constexpr Func value() { return WaveSize != 0 ? &StubOf<Func>::run : nullptr; }
    };
};

// The generic dispatch reaches the table slot of every admissible key on
// every target, the first target's first shape included, and no slot for
// the other shapes.
TEST_F(CooperativeDispatch, TheGenericDispatchReachesEverySlotOfAClassTable) {
    using Func = Probe<s::F32x1>::Kernel::KernelFunc;
    for (int target = 0; target < coop_expect::kTargetCount; ++target) {
        SCOPED_TRACE(coop_expect::targetName(target));
        useDevice(coop_expect::targetName(target));
        Probe<s::F32x1> kernel;
        for (const auto& [x, y] : kShapes) {
            SCOPED_TRACE(std::to_string(x) + " x " + std::to_string(y));
            kernel.place(x, y);
            const Func expected = slotOf(target, x, y) >= 0 ? &StubOf<Func>::run : nullptr;
            EXPECT_EQ(kernel.tableHandle<EveryKey<Func>::template Class>(), expected);
        }
    }
}

// Rows of the instance tables that the samples stand for, by name.
TEST_F(CooperativeDispatch, SampleRowsOfTheInstanceTables) {
    struct Case {
        const char* device;
        uint32_t x, y;
        bool f16, i8, f32, lorvane, fnuz32;
    };
    const Case cases[] = {
        // 2-byte 1x1 classes run only with (2w, 2) on wave 64, all three on
        // wave 32; signed char 1x1 has no catalogue block on wave 64.
        {"tarna", 64, 4, false, false, true, true, false},
        {"tarna", 128, 2, true, false, true, true, false},
        {"tarna", 256, 1, false, false, true, true, false},
        {"tarna", 64, 1, true, true, true, true, false},
        {"tarnc", 128, 2, true, false, true, true, true},
        {"tarnc", 64, 4, false, false, true, true, false},
        {"lumea", 32, 4, true, false, false, false, false},
        {"lumea", 64, 2, true, true, false, false, false},
        {"lumea", 128, 1, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " " + std::to_string(c.x) + " x " +
                     std::to_string(c.y));
        useDevice(c.device);
        Probe<s::F16x1> f16;
        Probe<s::I8x1> i8;
        Probe<s::F32x1> f32;
        Probe<s::Lorvane> lorvane;
        Probe<s::F8fnuz32> fnuz32;
        f16.place(c.x, c.y);
        i8.place(c.x, c.y);
        f32.place(c.x, c.y);
        lorvane.place(c.x, c.y);
        fnuz32.place(c.x, c.y);
        EXPECT_EQ(f16.checkQuirks(), c.f16);
        EXPECT_EQ(i8.checkQuirks(), c.i8);
        EXPECT_EQ(f32.checkQuirks(), c.f32);
        EXPECT_EQ(lorvane.checkQuirks(), c.lorvane);
        EXPECT_EQ(fnuz32.checkQuirks(), c.fnuz32);
    }
}

}  // namespace
