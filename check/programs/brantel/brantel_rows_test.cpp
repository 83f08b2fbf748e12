// brantel's result rows on a wave-64 and a wave-32 device, for the small
// problem sizes of several suites: each row is the catalogue entry, thread
// block and size of its index, and it runs exactly where an instance
// exists and the tiles and shared memory fit.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "brantel_catalogue.hpp"
#include "brantel_runs.hpp"
#include "cooperative_expectations.hpp"
#include "cooperative_rules.hpp"
#include "results.hpp"

namespace {

using brantel::runBrantel;
using check::ResultLine;
using check::ResultTable;
using check_model::Device;
using check_model::Suite;
using check_model::TestCase;

const std::vector<Suite>& suites() { return brantel::catalogue().suites; }

struct Selected {
    const Suite* suite;
    size_t index;
};

TestCase testAt(const Suite& suite, const Device& d, size_t index) {
    return check_model::testAt(brantel::catalogue(), suite, d, index);
}

std::string filterOf(const std::vector<Selected>& selected) {
    std::string filter = "--gtest_filter=";
    for (const Selected& s : selected) {
        if (&s != &selected.front()) filter += ":";
        filter += check_model::testName(brantel::catalogue(), *s.suite, s.index);
    }
    return filter;
}

// Whether the case of `index` runs on the device, by the instance tables,
// the tile sizes and the shared memory of 65536 bytes per block.
bool expectRuns(const Suite& suite, const Device& d, size_t index) {
    const TestCase test = testAt(suite, d, index);
    const check_model::Entry& entry = test.entry;
    const uint32_t blocks = coop_expect::catalogueBlocksLeft(
        entry.input, entry.blockM, entry.blockK, entry.blocksX, coop_expect::Level::Workgroup,
        entry.layoutA == entry.layoutB, coop_expect::targetOf(d));
    if (!(blocks & coop_expect::catalogueBlockBit(test.c.tBlockX, test.c.tBlockY, d.waveSize))) {
        return false;
    }
    return check_model::cooperativeCaseFits(entry, test.c, d.waveSize);
}

// Compares one row with the entry, thread block and size of its index.
void expectRow(const ResultLine& row, const Suite& suite, const Device& d, size_t index) {
    const TestCase test = testAt(suite, d, index);
    ASSERT_GE(row.fields.size(), 21u);
    EXPECT_EQ(std::vector<std::string>(row.fields.begin(), row.fields.begin() + 12),
              check_model::cooperativeColumns(test.entry, test.c));
    EXPECT_EQ(row.fields[12], "2");  // alpha
    EXPECT_EQ(row.fields[15], "2");  // beta
    EXPECT_EQ(row.fields[18], check_model::layoutColumn(test.entry));
    EXPECT_EQ(row.fields[19], check_model::rowTypes(test.entry.input));
    EXPECT_EQ(row.result(), expectRuns(suite, d, index) ? "BENCH" : "SKIPPED");
}

// Test 0 is the first entry the device keeps with (w, 4) and the first
// size: signed char on a device without 8-bit floats. Test 41 is the same
// entry with (4w, 1) and the largest size; test 42 the second entry with
// the first block and size.
TEST(BrantelRows, EdgeIndicesOfTheFirstSuite) {
    const Suite& suite = suites()[0];
    for (const char* profile : {"tarna", "lumea"}) {
        SCOPED_TRACE(profile);
        const Device& d = check_model::device(profile);
        // Test 41 is the 5120-cube case: only affordable because it skips.
        ASSERT_FALSE(expectRuns(suite, d, 41));
        const std::vector<Selected> selected = {{&suite, 0}, {&suite, 41}, {&suite, 42}};
        const check::RunResult result = runBrantel(profile, {filterOf(selected)});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const ResultTable parsed = check::resultTable(result.out);
        ASSERT_EQ(parsed.rows.size(), 3u) << result.out;
        for (size_t i = 0; i < 3; ++i) expectRow(parsed.rows[i], suite, d, selected[i].index);
        EXPECT_EQ(parsed.rows[0].fields[19], "i8_i32_i32");
        EXPECT_EQ(parsed.rows[0].fields[1], "T");
        EXPECT_EQ(parsed.rows[2].fields[0], "Workgroup_LdsTN");
    }
}

TEST(BrantelRows, SmallSizesRunAsTheInstanceTablesPredict) {
    // Every entry of the Medium suite with A and B column-major; of the
    // F64, 2x2 and 4x4 16x16 suites with NN layouts and of the 32x32 NN 1x1
    // and TT 2x2 suites, the first entry of each type and block (LDS
    // row-major, LdsNT). The first size with every thread block, and for
    // the Medium suite also the one too narrow for four-row blocks, and its
    // test 41 (the largest size, skipped on both devices).
    const std::vector<size_t> suiteIndices = {0, 1, 2, 3, 16, 23};
    for (const char* profile : {"tarnc", "pyraa"}) {
        SCOPED_TRACE(profile);
        const Device& d = check_model::device(profile);
        ASSERT_FALSE(expectRuns(suites()[0], d, 41));
        std::vector<Selected> selected;
        for (size_t s : suiteIndices) {
            const Suite& suite = suites()[s];
            for (size_t k = 0; k < check_model::keptEntries(suite, d).size(); ++k) {
                if (s != 0 && k % 4 != 0) continue;
                for (size_t t = 0; t < 3; ++t) {
                    selected.push_back({&suite, 42 * k + 14 * t});
                    if (s == 0 && k % 4 == 0) selected.push_back({&suite, 42 * k + 14 * t + 2});
                    if (s == 0 && k == 0 && t == 2) selected.push_back({&suite, 41});
                }
            }
        }
        const check::RunResult result = runBrantel(profile, {filterOf(selected)});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const ResultTable parsed = check::resultTable(result.out);
        // One header, before the first row, in the form without reference
        // columns: the first case has an 8-bit-float input.
        ASSERT_EQ(parsed.headers.size(), 1u);
        EXPECT_EQ(parsed.headers[0].text.rfind("GemmConfig, LytLds, BlocksX, BlocksY, TBlkX, ", 0), 0u);
        EXPECT_EQ(parsed.headers[0].text.find("Vantor"), std::string::npos);
        ASSERT_EQ(parsed.rows.size(), selected.size());
        size_t runs = 0;
        std::set<std::string> halfPrecisionBlocks;
        for (size_t i = 0; i < selected.size(); ++i) {
            const ResultLine& row = parsed.rows[i];
            expectRow(row, *selected[i].suite, d, selected[i].index);
            runs += row.result() == "BENCH" ? 1 : 0;
            const check_model::Input input =
                testAt(*selected[i].suite, d, selected[i].index).entry.input;
            const bool half = check_model::infoOf(input).bytes == 2;
            if (selected[i].suite == &suites()[0] && half && row.fields[8] == "16" &&
                row.result() == "BENCH") {
                halfPrecisionBlocks.insert(row.fields[4] + "x" + row.fields[5]);
            }
        }
        EXPECT_GT(runs, selected.size() / 5);
        EXPECT_LT(runs, selected.size());
        // 2-byte 16x16x16 1x1 classes: only (2w, 2) on wave 64, every
        // catalogue block on wave 32.
        const std::set<std::string> expected =
            d.waveSize == 64 ? std::set<std::string>{"128x2"}
                             : std::set<std::string>{"32x4", "64x2", "128x1"};
        EXPECT_EQ(halfPrecisionBlocks, expected);
    }
}

}  // namespace
