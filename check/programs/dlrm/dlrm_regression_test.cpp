// The regression suites of glenmar and junmar: the whole catalogue, once
// per program on a wave-64 and a wave-32 device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dlrm_runs.hpp"

namespace {

using check_model::Device;
using dlrm_runs::Program;

bool noneSkipped(int) { return false; }
// Dividing the index by 8 gives the kernel, so 16 to 23 are the eight cases of kernel 2, (16,
// f16).
bool wave32Skipped(int index) { return index < 16 || index > 23; }

TEST(DlrmRegression, WholeCatalogueUnderOneHeader) {
    for (const Program& program : dlrm_runs::programs()) {
        for (const Device& device : dlrm_runs::devices()) {
            SCOPED_TRACE(std::string(program.name) + " on " + device.name);
            const check::RunResult result =
                dlrm_runs::run(program, {"--emulation", "regression"}, {{"KORZEL_DEVICE", device.name}});
            ASSERT_EQ(result.exitCode, 0) << result.err;
            // An empty index list selects all 32 cases. The rows come without a header, so it is
            // inserted below; comparing whole vectors then also catches a repeated header or a row
            // out of order.
            std::vector<std::string> expected =
                dlrm_runs::suiteRows({}, device.waveSize == 32 ? wave32Skipped : noneSkipped);
            expected.insert(expected.begin(), dlrm_runs::kHeader);
            EXPECT_EQ(dlrm_runs::table(result.out), expected);
            EXPECT_NE(
                result.out.find(std::string("DlrmKernelTests/") + program.regressionSuite + ".RunKernel/31"),
                std::string::npos);
            // Skipped cases count as passed too: the wave-32 device expects 24 SKIPPED rows and
            // still 32 passes.
            EXPECT_NE(result.out.find("[  PASSED  ] 32 tests."), std::string::npos);
        }
    }
}

}  // namespace
