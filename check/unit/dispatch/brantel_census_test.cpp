// The guard over all 1024 workgroup-level classes of brantel's catalogue,
// compared with the instance tables: the catalogue thread blocks left on
// every target, guard verdicts that match the built instances, the
// wave-32 terms, and the 144 classes without any instance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brantel_census.hpp"
#include "cooperative_expectations.hpp"

namespace {

using coop_expect::Input;
using dispatch_check::ClassFacts;

const dispatch_check::SuiteFacts& suites() { return dispatch_check::brantelSuites(); }

using dispatch_check::describe;

TEST(BrantelCensus, SuitesHoldTheCataloguedEntries) {
    const std::vector<size_t> expected = {80, 8, 44, 44, 80, 8, 44, 44, 80, 8, 44, 44,
                                          80, 8, 44, 44, 40, 40, 40, 40, 40, 40, 40, 40};
    std::vector<size_t> counts;
    size_t total = 0;
    for (const auto& suite : suites()) {
        counts.push_back(suite.size());
        total += suite.size();
    }
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(total, 1024u);
    // Entry 0 of the first suite: f8, 16x16x16, row-major LDS, then its
    // column-major twin two entries on.
    const ClassFacts& first = suites()[0][0];
    EXPECT_EQ(first.input, Input::F8);
    EXPECT_EQ(first.blockK, 16u);
    EXPECT_TRUE(first.ldsRowMajor);
    EXPECT_FALSE(suites()[0][2].ldsRowMajor);
}

// Per class and target, the catalogue thread blocks with a built instance
// are the ones the tables leave.
TEST(BrantelCensus, CatalogueThreadBlocksLeftOnEveryTarget) {
    int mismatches = 0;
    for (const auto& suite : suites()) {
        for (const ClassFacts& facts : suite) {
            for (int target = 0; target < coop_expect::kTargetCount; ++target) {
                const uint32_t built = dispatch_check::builtCatalogueBlocks(facts, target);
                const uint32_t expected = coop_expect::catalogueBlocksLeft(
                    facts.input, facts.blockMN, facts.blockK, facts.blocksPerWave,
                    facts.level, facts.sameLayoutsAB, target);
                if (built != expected && ++mismatches <= 10) {
                    ADD_FAILURE() << describe(facts) << " on " << coop_expect::targetName(target)
                                  << ": built " << built << ", expected " << expected;
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(BrantelCensus, GuardVerdictMatchesTheBuiltInstanceOnEverySlot) {
    for (const auto& suite : suites()) {
        for (const ClassFacts& facts : suite) {
            EXPECT_EQ(facts.runs, facts.built) << describe(facts);
        }
    }
}

// On wave-32 keys that pass the common rules and the staging rule, the
// accumulator term holds and the tail term fails only for 16x16 blocks
// four by four; Enable is their conjunction. ArchTest marks exactly the
// wave-32 targets.
TEST(BrantelCensus, Wave32TermsOfTheGuard) {
    using namespace dispatch_check;
    for (const auto& suite : suites()) {
        for (const ClassFacts& facts : suite) {
            for (size_t slot = 0; slot < kDispatchSlots; ++slot) {
                const auto key = velmosa::detail::dispatchKey(slot);
                if (key.waveSize == 0) continue;
                const uint8_t bits = facts.lume[slot];
                const bool wave32 = velmosa::detail::isWave32Target(key.archId);
                ASSERT_EQ((bits & kArchTest) != 0, wave32);
                const bool allTerms = (bits & kArchTest) && (bits & kCostAB) &&
                                      (bits & kCostAcc) && (bits & kCostTail);
                ASSERT_EQ((bits & kEnable) != 0, allTerms) << describe(facts);
                if (!wave32 || !(bits & kCommonRules) || !(bits & kCostAB)) continue;
                EXPECT_TRUE(bits & kCostAcc) << describe(facts);
                const bool wideTail = facts.blockMN == 16 && facts.blocksPerWave == 4;
                EXPECT_EQ((bits & kCostTail) != 0, !wideTail) << describe(facts);
            }
        }
    }
}

TEST(BrantelCensus, ClassesWithoutAnyInstance) {
    int without = 0;
    for (const auto& suite : suites()) {
        for (const ClassFacts& facts : suite) {
            if (facts.anyInstance()) continue;
            ++without;
            const bool fnuz16 = coop_expect::isFnuzFloat8(facts.input) && facts.blockMN == 16 &&
                                facts.blockK == 16;
            const bool fourByFour = (coop_expect::isOcpFloat8(facts.input) ||
                                     facts.input == Input::F64) &&
                                    facts.blocksPerWave == 4;
            EXPECT_TRUE(fnuz16 || fourByFour) << describe(facts);
        }
    }
    EXPECT_EQ(without, 144);
}

}  // namespace
