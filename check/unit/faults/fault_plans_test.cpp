// The runtime, BLAS and system-management libraries read operation[@n]
// alike: one rule for the entries and the call number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <korsmi/emulation.h>
#include <vantor/emulation.h>
#include <zel/emulation.h>

namespace {

struct SpecCase {
    std::string suffix;  // appended to a known operation
    bool accepted;
};

class FaultPlans : public ::testing::Test {
protected:
    // The plans are set through free functions and outlive a test, so each library gets an empty
    // one back; a plan left armed could fail calls of a later test.
    void TearDown() override {
        zel_emulation::setFaults("");
        vantor_emulation::setFaults("");
        korsmi_emulation::configure({});
    }
};

TEST_F(FaultPlans, TheThreeLibrariesAgree) {
    // 18446744073709551615 is 2^64 - 1, the largest call number; one more must be rejected, not
    // wrapped to 0. Calls count from 1, so "@0" names none.
    const std::vector<SpecCase> cases = {
        {"", true},
        {"@1", true},
        {"@3000000000", true},
        {"@18446744073709551615", true},
        {"@18446744073709551616", false},
        {"@99999999999999999999999", false},
        {"@0", false},
        {"@", false},
        {"@+1", false},
        {"@-1", false},
        {"@ 1", false},
        {"@1x", false},
        {"@2,", false},
        {",", false},
        {"x", false},
    };
    for (const SpecCase& c : cases) {
        SCOPED_TRACE(c.suffix);
        std::string error;
        EXPECT_EQ(zel_emulation::setFaults("zelMalloc" + c.suffix, &error), c.accepted) << error;
        EXPECT_EQ(vantor_emulation::setFaults("vantor_gemm_ex" + c.suffix, &error), c.accepted) << error;
        // This library takes its plan as the value of a KORSMI_FAIL setting, the other two as a
        // plain string.
        EXPECT_EQ(korsmi_emulation::configure({{"KORSMI_FAIL", "korsmi_init" + c.suffix}}, &error),
                  c.accepted)
            << error;
    }
}

}  // namespace
