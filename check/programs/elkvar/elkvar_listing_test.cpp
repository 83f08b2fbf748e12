// elkvar's test list on emulated devices of each wave size and 8-bit float
// kind: its suites in registration order, their test counts and indices,
// one kernel object per catalogue entry, and the thread block and problem
// size each test is given.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "elkvar_catalogue.hpp"
#include "program_test_util.hpp"
#include "run_program.hpp"
#include "temp_directory.hpp"

namespace {

using check_model::keptEntries;
using elkvar::Device;
using elkvar::Suite;

// Every name here becomes one ElkvarListing parameter and serves twice: as the emulated device of
// the child process and as the key for the catalogue's prediction.
const char* const kDevices[] = {"tarna", "tarnc", "tarnd", "lumea", "lumei"};

check::RunResult elkvar(const std::string& device, const std::vector<std::string>& args) {
    return check::runOnDevice(ELKVAR_PROGRAM, device, args);
}

const std::vector<Suite>& suites() { return elkvar::catalogue().suites; }
const Suite& suite(const std::string& name) { return elkvar::catalogue().suite(name); }

size_t entries(const std::vector<const Suite*>& suites, const Device& device) {
    size_t total = 0;
    for (const Suite* suite : suites) total += keptEntries(*suite, device).size();
    return total;
}

// The catalogue model itself against the totals the suite tables state.
TEST(ElkvarCatalogue, ModelHoldsTheStatedTotals) {
    std::vector<const Suite*> bench, smoke, regression;
    for (const Suite& suite : suites()) {
        if (!suite.emulation)
            bench.push_back(&suite);
        else if (suite.name.find("Smoke") != std::string::npos)
            smoke.push_back(&suite);
        else
            regression.push_back(&suite);
    }
    ASSERT_EQ(bench.size(), 20u);
    ASSERT_EQ(smoke.size(), 9u);
    ASSERT_EQ(regression.size(), 2u);
    size_t all = 0;
    std::set<std::tuple<int, uint32_t, uint32_t, uint32_t, bool, bool, uint32_t, uint32_t>> classes;
    for (const Suite& suite : suites()) {
        all += suite.entries.size();
        for (const elkvar::Entry& e : suite.entries) {
            classes.insert({int(e.input), e.blockM, e.blockN, e.blockK, e.rowMajorA(), e.rowMajorB(),
                            e.blocksX, e.blocksY});
        }
    }
    EXPECT_EQ(all, 575u);
    EXPECT_EQ(classes.size(), 543u);

    struct Expected {
        const char* device;
        size_t bench, smoke, regression;
    };
    for (const Expected& row : {Expected{"tarna", 247, 36, 80}, Expected{"lumea", 247, 36, 80},
                                Expected{"tarnc", 321, 44, 104}, Expected{"tarnd", 321, 44, 104},
                                Expected{"lumei", 321, 44, 104}}) {
        SCOPED_TRACE(row.device);
        const Device& device = check_model::device(row.device);
        EXPECT_EQ(entries(bench, device), row.bench);
        EXPECT_EQ(entries(smoke, device), row.smoke);
        EXPECT_EQ(entries(regression, device), row.regression);
    }
    EXPECT_EQ(keptEntries(suite("_16x16_NN_1x1"), check_model::device("tarna")).size(),
              21u);
    EXPECT_EQ(keptEntries(suite("_16x16_NN_1x1"), check_model::device("tarnc")).size(),
              27u);
    EXPECT_EQ(
        keptEntries(suite("EmulationRegression_16x16_4x2"), check_model::device("lumea"))
            .size(),
        56u);
    EXPECT_EQ(
        keptEntries(suite("EmulationRegression_32x32_4x2"), check_model::device("lumea"))
            .size(),
        24u);
}

class ElkvarListing : public testing::TestWithParam<const char*> {};

// Every test of all 31 suites, in registration and index order; the 8-bit
// float smoke suites the device lacks list nothing and add no failing check.
TEST_P(ElkvarListing, ListsEverySuiteInOrderWithItsTests) {
    const Device& device = check_model::device(GetParam());
    const check::RunResult run = elkvar(device.name, {"--gtest_list_tests", "--gtest_filter=*"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> expected =
        check_model::testNames(check_model::expectedTests(elkvar::catalogue(), device));
    EXPECT_TRUE(check::sameList(check::listedTests(run.out), expected));
}

INSTANTIATE_TEST_SUITE_P(Devices, ElkvarListing, testing::ValuesIn(kDevices));

// Cuts each test name at its first dot and drops repeats, leaving "prefix/suite". A name without a
// dot is kept whole, since substr accepts npos as a length.
std::set<std::string> suitesOf(const std::vector<std::string>& names) {
    std::set<std::string> result;
    for (const std::string& name : names) result.insert(name.substr(0, name.find('.')));
    return result;
}

// The suites whose names pass `keep` and that have tests on the device.
std::set<std::string> suitesWhere(bool (*keep)(const std::string&), const Device& device) {
    std::set<std::string> result;
    for (const Suite& suite : suites()) {
        if (keep(suite.name) && !keptEntries(suite, device).empty()) {
            result.insert(elkvar::catalogue().prefix + "/" + suite.name);
        }
    }
    return result;
}

// The default filter runs the benchmark suites; the emulation option picks
// the smoke or the regression suites; a --gtest_filter replaces it.
TEST(ElkvarSelection, EmulationOptionSelectsTheSuites) {
    const Device& device = check_model::device("tarnc");
    const auto bench = suitesWhere(
        [](const std::string& s) { return s.find("Emulation") == std::string::npos; }, device);
    const auto smoke = suitesWhere(
        [](const std::string& s) { return s.find("EmulationSmoke") != std::string::npos; }, device);
    const auto regression = suitesWhere(
        [](const std::string& s) { return s.find("EmulationRegression") != std::string::npos; },
        device);
    ASSERT_EQ(bench.size(), 20u);
    ASSERT_EQ(smoke.size(), 7u);  // the two OCP 8-bit float suites are empty
    ASSERT_EQ(regression.size(), 2u);
    const std::set<std::string> oneSuite = {elkvar::catalogue().prefix + "/_32x32_TT_2x2"};
    const std::pair<std::vector<std::string>, std::set<std::string>> cases[] = {
        {{}, bench},
        {{"--emulation", "smoke"}, smoke},
        {{"--emulation", "regression"}, regression},
        {{"--emulation", "extended"}, regression},
        {{"--emulation", "smoke", "--gtest_filter=*_32x32_TT_2x2.*"}, oneSuite},
    };
    for (const auto& [args, expected] : cases) {
        std::vector<std::string> all = args;
        all.push_back("--gtest_list_tests");
        const check::RunResult run = elkvar(device.name, all);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(suitesOf(check::listedTests(run.out)), expected) << testing::PrintToString(args);
    }
}

// Returns the text between "ptr = " (6 characters) and the next comma: "ptr = 0x5581, x" has its
// comma at 12, so 12 - 0 - 6 = 6 characters are taken. Without the marker the result is empty;
// without a comma it reaches to the end of the line.
std::string kernelPointer(const std::string& listedWithParams) {
    const size_t at = listedWithParams.find("ptr = ");
    if (at == std::string::npos) return "";
    return listedWithParams.substr(at + 6, listedWithParams.find(',', at) - at - 6);
}

// Each entry is one kernel object, shared by its 42 (or 1) consecutive
// tests, and no two entries share one.
TEST(ElkvarKernelObjects, OnePerEntry) {
    const Device& device = check_model::device("tarnd");
    const check::RunResult run = elkvar(device.name, {"--gtest_list_tests", "--gtest_filter=*"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> listed = check::listedTests(run.out, true);
    std::set<std::string> seen;
    size_t at = 0;
    for (const Suite& suite : suites()) {
        const size_t perKernel = check_model::suiteCases(suite, device).size();
        const size_t kernels = keptEntries(suite, device).size();
        ASSERT_LE(at + kernels * perKernel, listed.size());
        for (size_t k = 0; k < kernels; ++k) {
            const std::string pointer = kernelPointer(listed[at]);
            ASSERT_FALSE(pointer.empty()) << listed[at];
            EXPECT_TRUE(seen.insert(pointer).second) << listed[at];
            for (size_t t = 0; t < perKernel; ++t, ++at) {
                EXPECT_EQ(kernelPointer(listed[at]), pointer) << listed[at];
            }
        }
    }
    EXPECT_EQ(at, listed.size());
    EXPECT_EQ(seen.size(), 321u + 44u + 104u);
}

// The parameter text of each test of googletest's JSON listing, in order;
// the plain listing cuts it short.
std::vector<std::string> listedValues(const std::string& json) {
    static const std::string key = "\"value_param\": \"";
    std::vector<std::string> values;
    for (size_t at = json.find(key); at != std::string::npos; at = json.find(key, at)) {
        at += key.size();
        values.push_back(json.substr(at, json.find('"', at) - at));
    }
    return values;
}

// The cases of the catalogue, thread block by problem size, follow each
// entry's kernel in the parameters, the same alpha and beta in all.
TEST(ElkvarCases, EachTestHoldsItsThreadBlockAndProblemSize) {
    const Device& device = check_model::device("tarnd");
    const check::TempDirectory scratch;
    const std::string json = scratch.path() + "/list.json";
    const check::RunResult run =
        elkvar(device.name, {"--gtest_list_tests", "--gtest_filter=*", "--gtest_output=json:" + json});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> values = listedValues(check::readFile(json));
    size_t at = 0;
    for (const Suite& suite : suites()) {
        const std::vector<check_model::Case> cases = check_model::suiteCases(suite, device);
        for (size_t k = 0; k < keptEntries(suite, device).size(); ++k) {
            for (const check_model::Case& c : cases) {
                ASSERT_LT(at, values.size());
                const std::string expected = "), (" + std::to_string(c.tBlockX) + ", " +
                                             std::to_string(c.tBlockY) + "), (" +
                                             std::to_string(c.m) + ", " + std::to_string(c.n) +
                                             ", " + std::to_string(c.k) + "), 2, 2)";
                const std::string& value = values[at++];
                ASSERT_EQ(value.substr(value.size() - std::min(value.size(), expected.size())),
                          expected)
                    << suite.name << " " << at - 1 << ": " << value;
            }
        }
    }
    EXPECT_EQ(at, values.size());
}

}  // namespace
