// fernlow's test list on emulated devices of both wave sizes and each 8-bit
// float kind: the suites in registration order, their test counts and
// indices, and what the emulation option selects.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "fernlow_catalogue.hpp"
#include "fernlow_runs.hpp"
#include "program_test_util.hpp"

namespace {

using check_model::Suite;

// The slash joins prefix and suite name in a listed test; suiteCounts cuts this many characters
// off each name.
const std::string kPrefix = fernlow::catalogue().prefix + "/";

// Every test name of the suites `keep` selects, in order; empty suites list
// nothing.
std::vector<std::string> expectedNames(const std::string& device, bool (*keep)(const Suite&)) {
    std::vector<std::string> names;
    for (const Suite& suite : fernlow::catalogue().suites) {
        if (!keep(suite)) continue;
        for (const check_model::TestCase& test :
             check_model::expectedTests(fernlow::catalogue(), suite, check_model::device(device))) {
            names.push_back(test.name);
        }
    }
    return names;
}

bool anySuite(const Suite&) { return true; }

// Tests per suite, in listing order.
std::vector<std::pair<std::string, size_t>> suiteCounts(const std::vector<std::string>& names) {
    // Merges neighbouring names only, so a suite interrupted by another one's tests would appear
    // twice and fail the count comparison.
    std::vector<std::pair<std::string, size_t>> counts;
    for (const std::string& name : names) {
        // The name must start with kPrefix; the suite is the text from there to the first dot.
        const std::string suite = name.substr(kPrefix.size(), name.find('.') - kPrefix.size());
        if (counts.empty() || counts.back().first != suite) counts.push_back({suite, 0});
        ++counts.back().second;
    }
    return counts;
}

// Both sides of the name comparison follow the catalogue; the written-out counts of the next test
// also catch a mistaken catalogue.
TEST(FernlowListing, EverySuiteWithItsTestsInOrderOnEachDeviceKind) {
    const std::vector<std::string> devices = {"tarna", "tarnc", "tarnd", "lumea", "lumei"};
    // The filter * is needed because without it the program lists only the suites the emulation
    // option selects, by default the benchmark ones.
    const std::vector<check::RunResult> results =
        fernlow::runFernlowOn(devices, {"--gtest_list_tests", "--gtest_filter=*"});
    for (size_t d = 0; d < devices.size(); ++d) {
        SCOPED_TRACE(devices[d]);
        ASSERT_EQ(results[d].exitCode, 0) << results[d].err;
        const std::vector<std::string> listed = check::listedTests(results[d].out);
        EXPECT_TRUE(check::sameList(listed, expectedNames(devices[d], anySuite)));
        // Empty smoke suites add no failing check of their own.
        EXPECT_EQ(results[d].out.find("GoogleTestVerification"), std::string::npos);
    }
}

// Counts are kernels times cases. _16x16_NN without 8-bit floats has 7 types by 3 blocks, so 21
// kernels of 42 cases, 882 tests. Emulation suites have one case per kernel:
// EmulationRegression_16x16 has 7 x 3 x 4 layouts, 84.
TEST(FernlowListing, SuiteCountsOfEachDeviceKind) {
    // Tests per suite, as the catalogue gives them for each kind of device.
    const std::vector<std::pair<std::string, size_t>> none = {
        {"_16x16_NN", 882},
        {"_16x16_NT", 882},
        {"_16x16_TN", 882},
        {"_16x16_TT", 882},
        {"_32x32_NN", 504},
        {"_32x32_NT", 504},
        {"_32x32_TN", 504},
        {"_32x32_TT", 504},
        {"EmulationSmoke_16x16_2x2_F16F32", 8},
        {"EmulationSmoke_16x16_2x2_BF16F32", 8},
        {"EmulationSmoke_16x16_2x2_I8I32", 8},
        {"EmulationSmoke_16x16_2x2_F32F32", 8},
        {"EmulationSmoke_16x16_2x2_F64F64", 4},
        {"EmulationRegression_16x16", 84},
        {"EmulationRegression_32x32", 48},
    };
    auto withKind = [&](const std::string& first, const std::string& second) {
        std::vector<std::pair<std::string, size_t>> counts = none;
        // Two more types by 3 blocks make 6 kernels, 6 x 42 = 252, so _16x16_NN rises from 882 to
        // 1134. The 32x32 suites have 2 blocks: 4 x 42 = 168 takes 504 to 672.
        for (size_t i = 0; i < 8; ++i) counts[i].second += i < 4 ? 252 : 168;  // 6 and 4 kernels
        // Index 13 is the first regression suite, so the new smoke suites land after F64F64 and
        // push the regression suites to 15 and 16, the indices used next.
        counts.insert(counts.begin() + 13, {{"EmulationSmoke_16x16_2x2_" + first, 4},
                                            {"EmulationSmoke_16x16_2x2_" + second, 4}});
        // Nine types now: 9 x 3 x 4 = 108. The 32x32 suite leaves out F64, so 8 x 2 x 4 = 64.
        counts[15].second = 108;
        counts[16].second = 64;
        return counts;
    };
    const std::map<std::string, std::vector<std::pair<std::string, size_t>>> expected = {
        {"tarna", none},
        {"lumea", none},
        {"tarnc", withKind("F8fnuzF32", "BF8fnuzF32")},
        {"tarnd", withKind("F8F32", "BF8F32")},
        {"pyrab", withKind("F8F32", "BF8F32")},
    };
    std::vector<std::string> devices;
    // The map yields its keys sorted, so runs go in name order; results are matched back by the
    // same index.
    for (const auto& entry : expected) devices.push_back(entry.first);
    const std::vector<check::RunResult> results =
        fernlow::runFernlowOn(devices, {"--gtest_list_tests", "--gtest_filter=*"});
    for (size_t d = 0; d < devices.size(); ++d) {
        SCOPED_TRACE(devices[d]);
        ASSERT_EQ(results[d].exitCode, 0) << results[d].err;
        EXPECT_EQ(suiteCounts(check::listedTests(results[d].out)), expected.at(devices[d]));
    }
}

TEST(FernlowListing, EmulationOptionSelectsTheSuites) {
    // These lambdas must capture nothing, since expectedNames takes a plain function pointer.
    const auto isBenchmark = [](const Suite& suite) { return !suite.emulation; };
    const auto isSmoke = [](const Suite& suite) {
        return suite.name.rfind("EmulationSmoke", 0) == 0;
    };
    const auto isRegression = [](const Suite& suite) {
        return suite.name.rfind("EmulationRegression", 0) == 0;
    };
    // No option means the benchmark suites, and extended selects the same suites as regression.
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
        {{}, expectedNames("tarnc", isBenchmark)},
        {{"--emulation", "smoke"}, expectedNames("tarnc", isSmoke)},
        {{"--emulation", "regression"}, expectedNames("tarnc", isRegression)},
        {{"--emulation", "extended"}, expectedNames("tarnc", isRegression)},
    };
    for (const auto& [options, selected] : cases) {
        SCOPED_TRACE(testing::PrintToString(options));
        std::vector<std::string> args = options;
        args.push_back("--gtest_list_tests");
        const check::RunResult result = fernlow::runFernlow("tarnc", args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(check::sameList(check::listedTests(result.out), selected));
    }
}

}  // namespace
