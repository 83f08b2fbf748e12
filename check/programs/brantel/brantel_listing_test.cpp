// brantel's test list on emulated devices of both wave sizes and of each
// 8-bit-float kind: suites in registration order, their counts and
// contiguous indices, and the suites the filters select.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "brantel_catalogue.hpp"
#include "brantel_runs.hpp"
#include "program_test_util.hpp"

namespace {

using brantel::runBrantel;
using check_model::Device;
using check_model::Suite;

const char* const kDevices[] = {"tarna", "tarnc", "tarnd", "lumea", "pyraa"};
const std::string kPrefix = brantel::catalogue().prefix + "/";

TEST(BrantelListing, SuitesCountsAndIndicesOnEachKindOfDevice) {
    const std::vector<Suite>& suites = brantel::catalogue().suites;
    // Spot values of the suite table itself.
    EXPECT_EQ(check_model::keptEntries(suites[0], check_model::device("tarna")).size(), 48u);
    EXPECT_EQ(check_model::keptEntries(suites[0], check_model::device("pyraa")).size(), 64u);
    for (const char* profile : kDevices) {
        SCOPED_TRACE(profile);
        const Device& d = check_model::device(profile);
        const bool float8 = d.fp8 != check_model::Fp8Kind::None;
        const check::RunResult result = runBrantel(profile, {"--gtest_list_tests"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const std::vector<std::string> names = check::listedTests(result.out);
        size_t entries = 0;
        for (const Suite& suite : suites) entries += check_model::keptEntries(suite, d).size();
        EXPECT_EQ(entries, float8 ? 832u : 640u);
        ASSERT_EQ(names.size(), float8 ? 34944u : 26880u);
        EXPECT_TRUE(check::sameList(
            names, check_model::testNames(check_model::expectedTests(brantel::catalogue(), d))));
        EXPECT_EQ(names.front(), "Gemm_PGR1_LB2_MP0_MB_CP/WG_16x16_NN_1x1_Medium.RunKernel/0");
        EXPECT_EQ(names.back(), std::string("Gemm_PGR1_LB2_MP0_MB_CP/WG_32x32_TT_2x2.RunKernel/") +
                                    (float8 ? "1343" : "1007"));
    }
}

// The 8-bit-float rule never drops a double entry: the four F64 suites
// hold 32 entries on every device.
TEST(BrantelListing, TheF64FilterSelectsTheFourF64Suites) {
    {
        const check::RunResult result =
            runBrantel("pyraa", {"--gtest_list_tests", "--gtest_filter=*F64*"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const std::vector<std::string> names = check::listedTests(result.out);
        // 32 entries over the four suites together, times 42 tests.
        EXPECT_EQ(names.size(), 1344u);
        std::set<std::string> selected;
        // The part before the dot is the suite name, and the set reduces the tests to distinct
        // suites.
        for (const std::string& name : names) selected.insert(name.substr(0, name.find('.')));
        EXPECT_EQ(selected, (std::set<std::string>{kPrefix + std::string("WG_16x16_NN_1x1_F64"),
                                                   kPrefix + std::string("WG_16x16_NT_1x1_F64"),
                                                   kPrefix + std::string("WG_16x16_TN_1x1_F64"),
                                                   kPrefix + std::string("WG_16x16_TT_1x1_F64")}));
    }
}

TEST(BrantelListing, TheSmokeEmulationSelectsNoTest) {
    const check::RunResult result = runBrantel("tarnc", {"--emulation", "smoke"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The exit status alone would also be 0 if tests had run and passed, so the output has to
    // confirm that none did.
    EXPECT_NE(result.out.find("Running 0 tests"), std::string::npos) << result.out;
}

}  // namespace
