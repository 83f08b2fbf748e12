// The tables derived from the target table, built from the programs' table
// with one more wave-32 row: a new target is that row alone, and it gets a
// name match, a wave size, an 8-bit float kind, its instance rules and
// dispatch slots of its own without disturbing the targets before it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "device_targets.hpp"
#include "gemm/gemm_kernel_base_dispatch_impl.hpp"

namespace {

using velmosa::DeviceTarget;
using velmosa::Fp8Kind;
using velmosa::TargetFamily;
using velmosa::TargetTable;
using velmosa::detail::InputFamily;
using velmosa::detail::dispatchKeyIn;
using velmosa::detail::dispatchSlotIn;
using velmosa::detail::kSlotsPerArch;

constexpr uint32_t kNewId = 0x020Au;

struct ExtendedTable {
    std::vector<DeviceTarget> rows;
    TargetTable table() const { return {rows.data(), rows.size()}; }
};

ExtendedTable withNewTarget(DeviceTarget added) {
    ExtendedTable extended{{std::begin(velmosa::kDeviceTargets), std::end(velmosa::kDeviceTargets)}};
    extended.rows.push_back(added);
    return extended;
}

const DeviceTarget kLumek{"lumek", kNewId, TargetFamily::Lume, 32u, Fp8Kind::Ocp, true, false, false};

// The (x, y) shapes whose key reaches a slot on a target, in key order.
std::vector<std::pair<uint32_t, uint32_t>> dispatchedShapes(const TargetTable& table, int waveSize,
                                                            uint32_t arch) {
    std::vector<std::pair<uint32_t, uint32_t>> shapes;
    for (uint32_t x : {16u, 32u, 48u, 64u, 128u, 256u, 512u}) {
        for (uint32_t y : {1u, 2u, 3u, 4u, 8u}) {
            if (dispatchSlotIn(table, waveSize, arch, y, x) >= 0) shapes.push_back({x, y});
        }
    }
    return shapes;
}

TEST(TargetTable, TheProgramsTableIsValidAndInSupportedOrder) {
    const TargetTable& targets = velmosa::kTargets;
    EXPECT_TRUE(velmosa::isValidTargetTable(targets));
    ASSERT_EQ(velmosa::detail::kDispatchArchCount, targets.count);
    for (size_t index = 0; index < targets.count; ++index) {
        EXPECT_EQ(velmosa::detail::kDispatchArchs[index], targets.rows[index].id);
    }
    // Suffixes after the name, as the runtime reports them, still match.
    EXPECT_EQ(targets.match("tarnc:sramecc+:xnack-"), velmosa::target_id::TARNC);
    EXPECT_EQ(targets.match("gfx-unknown"), 0u);
}

// Everything else derives the 8-bit float gate from the table, so the table
// is held to the targets that take each kind.
TEST(TargetTable, EightBitFloatKindsAreThoseOfTheListedTargets) {
    std::set<std::string> ocp, fnuz;
    for (const DeviceTarget& target : velmosa::kDeviceTargets) {
        if (target.fp8 == Fp8Kind::Ocp) ocp.insert(target.name);
        if (target.fp8 == Fp8Kind::Fnuz) fnuz.insert(target.name);
    }
    EXPECT_EQ(ocp, (std::set<std::string>{"tarnd", "lumei", "lumej", "pyraa", "pyrab", "pyrac"}));
    EXPECT_EQ(fnuz, (std::set<std::string>{"tarnc"}));
}

// The same for the instance sets that not every target of a wave size has.
TEST(TargetTable, InstanceColumnsAreThoseOfTheListedTargets) {
    std::set<std::string> int8K16, xf32, f64;
    for (const DeviceTarget& target : velmosa::kDeviceTargets) {
        if (target.int8K16) int8K16.insert(target.name);
        if (target.xf32) xf32.insert(target.name);
        if (target.f64) f64.insert(target.name);
    }
    EXPECT_EQ(int8K16, (std::set<std::string>{"tarna", "tarnb", "lumea", "lumeb", "lumec", "lumed",
                                              "lumee", "lumef", "lumeg", "lumeh", "lumei", "lumej",
                                              "pyraa", "pyrab", "pyrac"}));
    EXPECT_EQ(xf32, (std::set<std::string>{"tarnc"}));
    EXPECT_EQ(f64, (std::set<std::string>{"tarnb", "tarnc", "tarnd"}));
}

// A row's instance columns alone decide those instance sets, on either wave
// size; an id that is no target has no instances at all.
TEST(TargetTable, ARowsInstanceColumnsDecideItsInstances) {
    using velmosa::detail::hasInstances;
    struct Case {
        InputFamily family;
        uint32_t block, blockK;
        bool DeviceTarget::*column;
    };
    const Case cases[] = {{InputFamily::Int8, 16, 16, &DeviceTarget::int8K16},
                          {InputFamily::XFloat32, 16, 16, &DeviceTarget::xf32},
                          {InputFamily::XFloat32, 32, 32, &DeviceTarget::xf32},
                          {InputFamily::Float64, 16, 4, &DeviceTarget::f64},
                          {InputFamily::Float64, 16, 64, &DeviceTarget::f64}};
    // Rows with none of the three instance sets.
    const DeviceTarget wave64{"tarne", 0x0104u, TargetFamily::Tarn, 64u, Fp8Kind::None, false, false,
                              false};
    const DeviceTarget wave32{"lumek", kNewId, TargetFamily::Lume, 32u, Fp8Kind::None, false, false,
                              false};
    for (const Case& c : cases) {
        for (const DeviceTarget& bare : {wave64, wave32}) {
            DeviceTarget with = bare;
            with.*c.column = true;
            const auto what = ::testing::Message()
                              << bare.name << " family " << static_cast<int>(c.family) << " "
                              << c.block << "x" << c.blockK;
            EXPECT_TRUE(hasInstances(c.family, c.block, c.blockK, with)) << what;
            EXPECT_FALSE(hasInstances(c.family, c.block, c.blockK, bare)) << what;
        }
    }

    const DeviceTarget absent = velmosa::kTargets.row(kNewId);
    EXPECT_EQ(absent.id, 0u);
    EXPECT_EQ(absent.waveSize, 0u);
    for (InputFamily family : {InputFamily::Int8, InputFamily::Half16, InputFamily::Float32,
                               InputFamily::XFloat32, InputFamily::Float64}) {
        EXPECT_FALSE(hasInstances(family, 16, 16, absent)) << static_cast<int>(family);
        EXPECT_FALSE(hasInstances(family, 16, 32, absent)) << static_cast<int>(family);
    }
}

// A target missing from the table, and a shape in neither list, reach no
// slot. Evaluated by the compiler, which refuses a read past the end of the
// table or of a list.
TEST(TargetTable, ATargetOrShapeOutsideTheTablesHasNoSlot) {
    constexpr int absent = dispatchSlotIn(velmosa::kTargets, 32, kNewId, 1, 64);
    constexpr int wave64 = dispatchSlotIn(velmosa::kTargets, 64, velmosa::target_id::TARNA, 1, 512);
    constexpr int wave32 = dispatchSlotIn(velmosa::kTargets, 32, velmosa::target_id::LUMEA, 1, 512);
    EXPECT_EQ(absent, -1);
    EXPECT_EQ(wave64, -1);
    EXPECT_EQ(wave32, -1);
}

TEST(TargetTable, ANewWave32RowGetsItsOwnMatchWaveAndSlots) {
    const ExtendedTable extended = withNewTarget(kLumek);
    const TargetTable table = extended.table();
    ASSERT_TRUE(velmosa::isValidTargetTable(table));

    EXPECT_EQ(table.match("lumek"), kNewId);
    EXPECT_EQ(table.waveSize(kNewId), 32u);
    EXPECT_EQ(table.fp8Kind(kNewId), Fp8Kind::Ocp);
    EXPECT_TRUE(table.isOfFamily(kNewId, TargetFamily::Lume));

    // The nine wave-32 shapes, and none with the wrong wave size.
    const std::vector<std::pair<uint32_t, uint32_t>> wave32 = {
        {32, 1}, {32, 2}, {32, 4}, {64, 1}, {64, 2}, {64, 4}, {128, 1}, {128, 2}, {256, 1}};
    EXPECT_EQ(dispatchedShapes(table, 32, kNewId), wave32);
    EXPECT_TRUE(dispatchedShapes(table, 64, kNewId).empty());

    // Its slots follow those of every earlier target, and each slot's key
    // is the key that leads to it.
    std::set<int> slots;
    for (const DeviceTarget& target : table) {
        for (const auto& [x, y] : dispatchedShapes(table, static_cast<int>(target.waveSize), target.id)) {
            const int slot = dispatchSlotIn(table, static_cast<int>(target.waveSize), target.id, y, x);
            EXPECT_TRUE(slots.insert(slot).second) << target.name << " " << x << "x" << y;
            EXPECT_LT(static_cast<size_t>(slot), table.count * kSlotsPerArch);
            const velmosa::detail::DispatchKey key = dispatchKeyIn(table, static_cast<size_t>(slot));
            EXPECT_EQ(key.archId, target.id);
            EXPECT_EQ(key.waveSize, target.waveSize);
            EXPECT_EQ(key.tBlockX, x);
            EXPECT_EQ(key.tBlockY, y);
        }
    }
    EXPECT_EQ(slots.size(), 4u * 6u + 14u * 9u);
    EXPECT_EQ(*slots.rbegin(), static_cast<int>(velmosa::kTargets.count * kSlotsPerArch + 8));

    // The earlier targets keep their slots.
    for (const DeviceTarget& target : velmosa::kDeviceTargets) {
        EXPECT_EQ(dispatchSlotIn(table, static_cast<int>(target.waveSize), target.id, 1, 128),
                  dispatchSlotIn(velmosa::kTargets, static_cast<int>(target.waveSize), target.id, 1, 128))
            << target.name;
    }
}

TEST(TargetTable, RowsThatWouldNeverMatchOrClashAreInvalid) {
    // A name holding an earlier name, a taken id, id 0, a wave size of 16.
    for (const DeviceTarget& bad :
         {DeviceTarget{"tarna2", kNewId, TargetFamily::Tarn, 64u, Fp8Kind::None, true, false, false},
          DeviceTarget{"lumek", velmosa::target_id::LUMEA, TargetFamily::Lume, 32u, Fp8Kind::None, true,
                       false, false},
          DeviceTarget{"lumek", 0u, TargetFamily::Lume, 32u, Fp8Kind::None, true, false, false},
          DeviceTarget{"lumek", kNewId, TargetFamily::Lume, 16u, Fp8Kind::None, true, false, false}}) {
        const ExtendedTable extended = withNewTarget(bad);
        EXPECT_FALSE(velmosa::isValidTargetTable(extended.table())) << bad.name << " " << bad.id;
    }
}

}  // namespace
