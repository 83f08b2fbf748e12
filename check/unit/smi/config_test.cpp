// Malformed configuration, in-process and from the environment.
#include <cstdlib>

#include "smi_fixture.hpp"

namespace {

using Config = SmiTest;

struct Malformed {
    const char* variable;
    const char* value;
};

// Several rows lie just outside a limit: 65 sockets, or PCI numbers one above what the 8-bit bus
// (256), 5-bit device (32) and 3-bit function (8) can hold. Others test the syntax: signs, leading
// spaces, trailing letters, hex, missing fields, empty list items and unknown call names.
const Malformed kMalformed[] = {
    {"KORSMI_SOCKETS", "two"},
    {"KORSMI_SOCKETS", "-1"},
    {"KORSMI_SOCKETS", "65"},
    {"KORSMI_SOCKETS", "99999999999999999999999"},
    {"KORSMI_PROCESSORS", "3x"},
    {"KORSMI_PROCESSORS", " 3"},
    {"KORSMI_PCI", "3"},
    {"KORSMI_PCI", "0:3:0"},
    {"KORSMI_PCI", "0:256:0.0"},
    {"KORSMI_PCI", "0:3:32.0"},
    {"KORSMI_PCI", "0:3:0.8"},
    {"KORSMI_PCI", "281474976710656:0:0.0"},
    {"KORSMI_PCI", "0x1:3:0.0"},
    {"KORSMI_CLOCK_HZ", "1.5e9"},
    {"KORSMI_CLOCK_HZ", "18446744073709551616"},  // 2^64, in 20 digits
    {"KORSMI_FAIL", "korsmi_status_code_to_string"},
    {"KORSMI_FAIL", "korsmi_init@0"},
    {"KORSMI_FAIL", "korsmi_init@"},
    {"KORSMI_FAIL", "korsmi_init@x"},
    {"KORSMI_FAIL", "korsmi_init,,korsmi_shut_down"},
    {"KORSMI_FAIL", "no_such_call"},
};

TEST_F(Config, MalformedValueIsRejectedAndChangesNothing) {
    configure({{"KORSMI_SOCKETS", "2"}});
    // Initialised once before the bad values, so that a configuration wrongly applied would show
    // as lost state at the end.
    ASSERT_EQ(korsmi_init(KORSMI_INIT_KOR_GPUS), KORSMI_STATUS_SUCCESS);
    for (const Malformed& row : kMalformed) {
        SCOPED_TRACE(std::string(row.variable) + "=" + row.value);
        std::string error;
        EXPECT_FALSE(korsmi_emulation::configure({{row.variable, row.value}}, &error));
        // The message has to name the variable and quote the rejected text, for example
        // KORSMI_SOCKETS and 'two'.
        EXPECT_NE(error.find(row.variable), std::string::npos) << error;
        EXPECT_NE(error.find(std::string("'") + row.value + "'"), std::string::npos) << error;
    }
    // A valid value beside a malformed one is not applied either.
    EXPECT_FALSE(korsmi_emulation::configure(
        {{"KORSMI_PROCESSORS", "4"}, {"KORSMI_SOCKETS", "x"}}));
    // Still initialised, on the earlier topology, with its counters.
    EXPECT_TRUE(korsmi_emulation::initialised());
    // A successful configure would have set this counter back to 0.
    EXPECT_EQ(korsmi_emulation::callCount("korsmi_init"), 1);
    const auto socketHandles = sockets();
    ASSERT_EQ(socketHandles.size(), 2u);
    // Would be 4 had the valid half of the rejected pair been applied.
    EXPECT_EQ(processors(socketHandles[0]).size(), 1u);
}

TEST_F(Config, EmptyTopologyAndEmptyValuesAreAccepted) {
    configure({{"KORSMI_SOCKETS", "0"}, {"KORSMI_FAIL", ""}, {"KORSMI_PCI", ""}});
    // Having no sockets is a valid topology, not an initialisation failure.
    ASSERT_EQ(korsmi_init(KORSMI_INIT_KOR_GPUS), KORSMI_STATUS_SUCCESS);
    EXPECT_TRUE(sockets().empty());

    configure({{"KORSMI_PROCESSORS", "0"}, {"KORSMI_SOCKETS", "3"}});
    ASSERT_EQ(korsmi_init(KORSMI_INIT_KOR_GPUS), KORSMI_STATUS_SUCCESS);
    // The sockets exist although none has a processor, so the two lists are checked separately.
    EXPECT_EQ(sockets().size(), 3u);
    EXPECT_TRUE(allProcessors().empty());

    // Twenty digits, the most a number may have.
    configure({{"KORSMI_SOCKETS", "00000000000000000002"}});
    // The nineteen leading zeros are accepted and the number is read as decimal 2.
    ASSERT_EQ(korsmi_init(KORSMI_INIT_KOR_GPUS), KORSMI_STATUS_SUCCESS);
    EXPECT_EQ(sockets().size(), 2u);
}

TEST_F(Config, ConfigureRestartsCountersAndInitialisation) {
    ASSERT_EQ(korsmi_init(KORSMI_INIT_KOR_GPUS), KORSMI_STATUS_SUCCESS);
    configure({});
    EXPECT_FALSE(korsmi_emulation::initialised());
    EXPECT_EQ(korsmi_emulation::callCount("korsmi_init"), 0);
    // An unknown name counts as 0 calls and is not an error.
    EXPECT_EQ(korsmi_emulation::callCount("not_an_operation"), 0);

    // A forced clock level lasts until the next configuration.
    const auto currentLevel = [] {
        // Initialises on each call because configure drops the initialisation. The checks are
        // EXPECT, since ASSERT cannot be used in a function that returns a value.
        korsmi_frequencies_t f{};
        EXPECT_EQ(korsmi_init(KORSMI_INIT_KOR_GPUS), KORSMI_STATUS_SUCCESS);
        EXPECT_EQ(korsmi_get_clk_freq(allProcessors().back(), KORSMI_CLK_TYPE_SYS, &f),
                  KORSMI_STATUS_SUCCESS);
        return f.current;
    };
    const uint32_t level = currentLevel();
    // An offset from the measured level, so the forced value differs from the default whatever
    // that is.
    korsmi_emulation::reportClockLevel(level + 7);
    // This reading calls korsmi_init again, so it also shows that initialising does not clear the
    // forced level.
    EXPECT_EQ(currentLevel(), level + 7);
    configure({});
    EXPECT_EQ(currentLevel(), level);
}

// The environment is read at the library's first use, which here happens
// in the re-executed child only.
TEST(ConfigDeathTest, MalformedEnvironmentEndsTheProcess) {
    // The threadsafe style starts the program afresh for the statement, so setenv comes before the
    // library's first use there and leaves this process's environment alone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("KORSMI_PCI", "1:2", 1);
            korsmi_init(KORSMI_INIT_KOR_GPUS);
        },
        ::testing::ExitedWithCode(1), "KORSMI_PCI.*'1:2'");
}

}  // namespace
