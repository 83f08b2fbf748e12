// The cooperative guard against the instance tables beyond brantel: the
// shapes tile staging keeps per input size, the catalogue thread blocks
// left at the wave and block levels, register-file staging, and
// lorvane's configuration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brantel_census.hpp"
#include "cooperative_expectations.hpp"
#include "cooperative_probe.hpp"
#include "level_facts.hpp"
#include "zel_device.hpp"

namespace {

using coop_expect::Input;
using coop_expect::Level;
using dispatch_check::ClassFacts;
using dispatch_check::describe;

const std::vector<ClassFacts>& levelFacts() {
    static const std::vector<ClassFacts> kFacts = dispatch_check::waveAndBlockLevelFacts();
    return kFacts;
}

const std::vector<ClassFacts>& registerFileFacts() {
    static const std::vector<ClassFacts> kFacts = dispatch_check::registerFileFacts();
    return kFacts;
}

TEST(GuardTables, TargetsInDispatchOrder) {
    for (int target = 0; target < coop_expect::kTargetCount; ++target) {
        EXPECT_EQ(velmosa::ZelDevice::matchQorArch(coop_expect::targetName(target)),
                  velmosa::detail::kDispatchArchs[target]);
    }
}

// Tile staging of 16x16x16 classes: the shapes kept per input size and
// wave size, on every target that holds the type at all.
TEST(GuardTables, StagingKeepsTheShapesOfEachInputSize) {
    const std::string w64All = "64x1 64x2 64x4 128x1 128x2 256x1";
    const std::string w32All = "32x1 32x2 32x4 64x1 64x2 64x4 128x1 128x2 256x1";
    const std::string w64Byte = "64x1", w32Byte = "32x1 32x2 64x1 64x2";
    const std::string w64Half = "64x1 64x2 128x1 128x2";
    const std::string w32Half = "32x1 32x2 32x4 64x1 64x2 64x4 128x1 128x2";

    std::vector<ClassFacts> facts = levelFacts();
    for (const auto& suite : dispatch_check::brantelSuites()) {
        facts.insert(facts.end(), suite.begin(), suite.end());
    }
    int checked = 0;
    for (const ClassFacts& f : facts) {
        if (f.blockMN != 16 || f.blockK != 16) continue;
        const uint32_t bytes = coop_expect::infoOf(f.input).bytes;
        const bool blockLevel = f.level == Level::Block;
        // The staging sets of a 1x1 class; the block level stages one block
        // whatever the blocks per wave.
        const bool asOneByOne = f.blocksPerWave == 1 || blockLevel;
        std::string w64, w32;
        if (asOneByOne) {
            w64 = bytes == 1 ? w64Byte : bytes == 2 ? w64Half : w64All;
            w32 = bytes == 1 ? w32Byte : bytes == 2 ? w32Half : w32All;
        } else if (f.blocksPerWave == 2 && bytes <= 2) {
            w64 = bytes == 1 ? w64Half : w64All;
            w32 = bytes == 1 ? w32Half : w32All;
        } else {
            continue;  // no stated row
        }
        if (f.blocksPerWave == 4) {
            if (bytes == 8) w64.clear();
            w32.clear();  // the tail leaves 4x4 16x16 classes no wave-32 instance
        }
        for (int target = 0; target < coop_expect::kTargetCount; ++target) {
            const bool held = coop_expect::targetHasInstances(f.input, 16, 16, target);
            const std::string expected =
                !held ? "" : coop_expect::isWave32(target) ? w32 : w64;
            EXPECT_EQ(dispatch_check::builtShapes(f, target), expected)
                << describe(f) << " on " << coop_expect::targetName(target);
        }
        ++checked;
    }
    EXPECT_GT(checked, 300);
}

TEST(GuardTables, CatalogueThreadBlocksLeftAtTheWaveAndBlockLevels) {
    for (const auto* facts : {&levelFacts(), &registerFileFacts()}) {
        for (const ClassFacts& f : *facts) {
            for (int target = 0; target < coop_expect::kTargetCount; ++target) {
                EXPECT_EQ(dispatch_check::builtCatalogueBlocks(f, target),
                          coop_expect::catalogueBlocksLeft(f.input, f.blockMN, f.blockK,
                                                           f.blocksPerWave, f.level,
                                                           f.sameLayoutsAB, target))
                    << describe(f) << " on " << coop_expect::targetName(target);
            }
        }
    }
}

// Register-file staging exists only on wave-32 targets, for tiles at least
// 32 deep with A and B in one layout: of these samples, the NN 16x16x32
// classes of the types those targets hold with 16x16x32 tiles.
TEST(GuardTables, RegisterFileStagingOnlyOnWave32WithDeepTilesAndEqualLayouts) {
    int withInstances = 0;
    for (const ClassFacts& f : registerFileFacts()) {
        const bool expected = f.blockK == 32 && f.sameLayoutsAB &&
                              (f.input == Input::I8 || f.input == Input::F8 ||
                               f.input == Input::BF8 || f.input == Input::BF16 ||
                               f.input == Input::F16 || f.input == Input::H16);
        EXPECT_EQ(f.anyInstance(), expected) << describe(f);
        for (int target = 0; target < 4; ++target) {
            EXPECT_EQ(dispatch_check::builtShapes(f, target), "") << describe(f);
        }
        withInstances += f.anyInstance() ? 1 : 0;
    }
    EXPECT_EQ(withInstances, 12);  // six types, 1x1 and 2x2
}

TEST(GuardTables, LorvaneRunsOnEveryShapeOfTheWave64TargetsOnly) {
    const ClassFacts facts = dispatch_check::Facts<dispatch_check::samples::Lorvane>::value();
    for (int target = 0; target < coop_expect::kTargetCount; ++target) {
        EXPECT_EQ(dispatch_check::builtShapes(facts, target),
                  coop_expect::isWave32(target) ? "" : "64x1 64x2 64x4 128x1 128x2 256x1")
            << coop_expect::targetName(target);
    }
}

}  // namespace
