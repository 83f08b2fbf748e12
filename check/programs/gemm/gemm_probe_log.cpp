// With GEMM_PROBE_LOG set, the probe writes one line per test to standard
// error: the launches and BLAS calls the test made and the device memory
// left allocated after it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <vantor/emulation.h>
#include <zel/emulation.h>

namespace {

// Logs what each probe test did, as a googletest listener that a static initialiser attaches when
// GEMM_PROBE_LOG is set. The start hook clears the launch records and notes the BLAS call count;
// the end hook sorts the launches by kernel name and prints one line, so both hooks must run
// around the same test.
class LaunchLogListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        zel_emulation::clearLaunches();
        mVantorCalls = vantor_emulation::callCount("vantor_gemm_ex");
    }

    void OnTestEnd(const testing::TestInfo& info) override {
        int gemm = 0, fill = 0, fillVal = 0;
        std::string geometry = " grid=- block=-";
        for (const zel_emulation::LaunchRecord& launch : zel_emulation::launches()) {
            if (launch.kernel == "fillKernel") {
                ++fill;
            } else if (launch.kernel == "fillValKernel") {
                ++fillVal;
            } else if (launch.kernel.rfind("gemm_", 0) == 0) {
                // The geometry comes from the first benchmarked launch; with none, as for a
                // skipped case, the dashes stay.
                if (gemm++ == 0) {
                    geometry = " grid=" + std::to_string(launch.grid.x) + "," +
                               std::to_string(launch.grid.y) + "," + std::to_string(launch.grid.z) +
                               " block=" + std::to_string(launch.block.x) + "," +
                               std::to_string(launch.block.y) + "," +
                               std::to_string(launch.block.z);
                }
            }
        }
        // The counter is not cleared between tests, so the count at the start is subtracted.
        const uint64_t vantor = vantor_emulation::callCount("vantor_gemm_ex") - mVantorCalls;
        std::fprintf(stderr, "case %s.%s: gemm=%d fill=%d fillVal=%d vantor=%llu live=%zu%s\n",
                     info.test_suite_name(), info.name(), gemm, fill, fillVal,
                     static_cast<unsigned long long>(vantor), zel_emulation::liveBytes(),
                     geometry.c_str());
    }

    uint64_t mVantorCalls = 0;
};

const bool sInstalled = [] {
    if (std::getenv("GEMM_PROBE_LOG") != nullptr) {
        // Append hands ownership of the listener to googletest, which deletes it.
        testing::UnitTest::GetInstance()->listeners().Append(new LaunchLogListener);
    }
    return true;
}();

}  // namespace
