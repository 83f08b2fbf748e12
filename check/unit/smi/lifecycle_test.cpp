// Initialisation, injected faults and status texts.
#include <cstring>
#include <set>
#include <utility>

#include "c_calls.h"
#include "smi_fixture.hpp"

namespace {

using Lifecycle = SmiTest;

// One call of every operation on the default topology, with handles taken
// while initialised; returns each call's status.
struct Calls {
    // Both handles stay null until a test fills them in, which is enough for the rounds that
    // expect a refusal.
    korsmi_socket_handle socket = nullptr;
    korsmi_processor_handle processor = nullptr;

    // A braced list is evaluated in the order written, so the shut down runs after the four
    // queries and cannot make them fail. The calls all happen while the map is built, before a
    // caller looks at any status. A caller that wants a second successful round has to initialise
    // again.
    std::map<std::string, korsmi_status_t> all() const {
        uint32_t count = 0;
        korsmi_bdf_t bdf{};
        korsmi_frequencies_t f{};
        return {
            {"korsmi_get_socket_handles", korsmi_get_socket_handles(&count, nullptr)},
            {"korsmi_get_processor_handles", korsmi_get_processor_handles(socket, &count, nullptr)},
            {"korsmi_get_gpu_device_bdf", korsmi_get_gpu_device_bdf(processor, &bdf)},
            {"korsmi_get_clk_freq", korsmi_get_clk_freq(processor, KORSMI_CLK_TYPE_SYS, &f)},
            {"korsmi_shut_down", korsmi_shut_down()},
        };
    }
};

TEST_F(Lifecycle, CallsNeedInitialisation) {
    const char* text = nullptr;
    // Status texts are available without initialisation, and asking for one does not initialise
    // the library.
    EXPECT_EQ(korsmi_status_code_to_string(KORSMI_STATUS_SUCCESS, &text), KORSMI_STATUS_SUCCESS);
    EXPECT_FALSE(korsmi_emulation::initialised());

    // Shutting down an uninitialised library is harmless (a program shuts
    // down also after a failed init); every other call is refused.
    const auto expectRefused = [](const std::map<std::string, korsmi_status_t>& statuses,
                                  const char* when) {
        for (const auto& [operation, status] : statuses) {
            EXPECT_EQ(status, operation == "korsmi_shut_down" ? KORSMI_STATUS_SUCCESS
                                                              : KORSMI_STATUS_NOT_INIT)
                << operation << " " << when;
        }
    };
    // The handles are still null here, so the queries must report the missing initialisation and
    // not a bad argument.
    Calls calls;
    expectRefused(calls.all(), "before init");

    ASSERT_EQ(korsmi_init(KORSMI_INIT_KOR_GPUS), KORSMI_STATUS_SUCCESS);
    EXPECT_TRUE(korsmi_emulation::initialised());
    calls.socket = sockets().at(0);
    calls.processor = processors(calls.socket).at(0);
    // The last call of all() shuts the library down.
    for (const auto& [operation, status] : calls.all()) {
        EXPECT_EQ(status, KORSMI_STATUS_SUCCESS) << operation << " while initialised";
    }
    EXPECT_FALSE(korsmi_emulation::initialised());
    // The handles are now left over from the ended session; the queries must still answer
    // NOT_INIT, and the repeated shut down must succeed.
    expectRefused(calls.all(), "after shut down");
    EXPECT_FALSE(korsmi_emulation::initialised());
}

TEST_F(Lifecycle, InitAcceptsProcessorFlagsOnly) {
    EXPECT_EQ(korsmi_init(KORSMI_INIT_ALL_PROCESSORS), KORSMI_STATUS_SUCCESS);
    EXPECT_EQ(korsmi_init(KORSMI_INIT_KOR_CPUS | KORSMI_INIT_KOR_GPUS), KORSMI_STATUS_SUCCESS);
    // Two inits have succeeded by now, yet this single shut down ends the session: inits are not
    // counted, as the last check of the test relies on.
    ASSERT_EQ(korsmi_shut_down(), KORSMI_STATUS_SUCCESS);
    EXPECT_EQ(korsmi_init(uint64_t(1) << 40), KORSMI_STATUS_INVAL);
    EXPECT_FALSE(korsmi_emulation::initialised());
}

TEST_F(Lifecycle, InjectedFaultHitsTheNthCallOnlyAndChangesNothing) {
    // Entries are separated by commas, and name@n fails the nth call of that operation. Without a
    // number the first call fails, so korsmi_init fails once and then works.
    configure({{"KORSMI_FAIL", "korsmi_get_gpu_device_bdf@2,korsmi_get_gpu_device_bdf@4,korsmi_init"}});
    EXPECT_EQ(korsmi_init(KORSMI_INIT_KOR_GPUS), korsmi_emulation::kInjectedFault);
    EXPECT_FALSE(korsmi_emulation::initialised());
    ASSERT_EQ(korsmi_init(KORSMI_INIT_KOR_GPUS), KORSMI_STATUS_SUCCESS);
    // A call that was made to fail is counted too: one fault and one success give 2.
    EXPECT_EQ(korsmi_emulation::callCount("korsmi_init"), 2);

    const korsmi_processor_handle gpu = allProcessors().back();
    const korsmi_status_t expected[] = {KORSMI_STATUS_SUCCESS, korsmi_emulation::kInjectedFault,
                                        KORSMI_STATUS_SUCCESS, korsmi_emulation::kInjectedFault,
                                        KORSMI_STATUS_SUCCESS};
    for (int call = 0; call < 5; ++call) {
        korsmi_bdf_t bdf;
        // A marker value that a failing call must leave in place, which shows that the fault
        // strikes before any output is written.
        bdf.as_uint = 0x5A5A5A5A;
        EXPECT_EQ(korsmi_get_gpu_device_bdf(gpu, &bdf), expected[call]) << "call " << call + 1;
        if (expected[call] != KORSMI_STATUS_SUCCESS) {
            EXPECT_EQ(bdf.as_uint, 0x5A5A5A5Au);
        }
    }
    // The two faulted calls are included in the five, and collecting the handles added none.
    EXPECT_EQ(korsmi_emulation::callCount("korsmi_get_gpu_device_bdf"), 5);
    EXPECT_EQ(korsmi_emulation::callCount("korsmi_get_clk_freq"), 0);
}

TEST_F(Lifecycle, EveryOperationCanBeMadeToFail) {
    // Taking the handles makes two calls of each handle query, so those
    // fail at their third call.
    const std::pair<const char*, int> rows[] = {
        {"korsmi_get_socket_handles", 3}, {"korsmi_get_processor_handles", 3},
        {"korsmi_get_gpu_device_bdf", 1}, {"korsmi_get_clk_freq", 1}, {"korsmi_shut_down", 1},
    };
    // Each round relies on configure restarting the call counts. The first round already makes
    // three korsmi_get_processor_handles calls, so with running counts the second round's @3 would
    // never match.
    for (const auto& [operation, failingCall] : rows) {
        SCOPED_TRACE(operation);
        configure({{"KORSMI_FAIL", std::string(operation) + "@" + std::to_string(failingCall)}});
        ASSERT_EQ(korsmi_init(KORSMI_INIT_KOR_GPUS), KORSMI_STATUS_SUCCESS);
        Calls calls;
        calls.socket = sockets().at(0);
        calls.processor = processors(calls.socket).at(0);
        // The calls do not depend on each other's status, so one pass shows the chosen operation
        // failing and the other four succeeding.
        const auto first = calls.all();
        for (const auto& [name, status] : first) {
            EXPECT_EQ(status, name == operation ? korsmi_emulation::kInjectedFault
                                                : KORSMI_STATUS_SUCCESS)
                << name;
        }
        // Only the shut down of the first round succeeded when it was not
        // the failing call.
        EXPECT_EQ(korsmi_emulation::initialised(), std::string(operation) == "korsmi_shut_down");
    }
}

TEST_F(Lifecycle, FailedShutDownKeepsTheLibraryInitialised) {
    configure({{"KORSMI_FAIL", "korsmi_shut_down"}});
    ASSERT_EQ(korsmi_init(KORSMI_INIT_KOR_GPUS), KORSMI_STATUS_SUCCESS);
    // An injected fault replaces the operation's work, so the library stays initialised. The fault
    // is used up by this call, and the next shut down goes through.
    EXPECT_EQ(korsmi_shut_down(), korsmi_emulation::kInjectedFault);
    EXPECT_TRUE(korsmi_emulation::initialised());
    EXPECT_EQ(korsmi_shut_down(), KORSMI_STATUS_SUCCESS);
    EXPECT_FALSE(korsmi_emulation::initialised());
}

TEST_F(Lifecycle, InjectedFaultsApplyBeforeInitialisation) {
    configure({{"KORSMI_FAIL", "korsmi_shut_down,korsmi_get_socket_handles"}});
    uint32_t count = 0;
    // The fault is looked up before the initialisation check; otherwise this call would already
    // return NOT_INIT, as the next one does.
    EXPECT_EQ(korsmi_get_socket_handles(&count, nullptr), korsmi_emulation::kInjectedFault);
    EXPECT_EQ(korsmi_get_socket_handles(&count, nullptr), KORSMI_STATUS_NOT_INIT);
    EXPECT_EQ(korsmi_shut_down(), korsmi_emulation::kInjectedFault);
    EXPECT_EQ(korsmi_shut_down(), KORSMI_STATUS_SUCCESS);
    EXPECT_EQ(korsmi_emulation::callCount("korsmi_shut_down"), 2);
}

TEST_F(Lifecycle, EveryStatusHasItsOwnText) {
    const korsmi_status_t statuses[] = {
        KORSMI_STATUS_SUCCESS,          KORSMI_STATUS_INVAL,
        KORSMI_STATUS_NOT_SUPPORTED,    KORSMI_STATUS_FILE_ERROR,
        KORSMI_STATUS_PERMISSION,       KORSMI_STATUS_OUT_OF_RESOURCES,
        KORSMI_STATUS_INTERNAL_EXCEPTION, KORSMI_STATUS_INPUT_OUT_OF_BOUNDS,
        KORSMI_STATUS_INIT_ERROR,       KORSMI_STATUS_NOT_INIT,
        KORSMI_STATUS_UNKNOWN_ERROR,    korsmi_status_t(12345),
    };
    // Insertion reports whether the text was new, so a duplicate is caught at the status that
    // repeats it. The unlisted 12345 takes part as well, which keeps the fallback text apart from
    // the named ones.
    std::set<std::string> texts;
    for (korsmi_status_t status : statuses) {
        const char* text = nullptr;
        ASSERT_EQ(korsmi_status_code_to_string(status, &text), KORSMI_STATUS_SUCCESS) << status;
        ASSERT_NE(text, nullptr) << status;
        EXPECT_NE(std::strlen(text), 0u) << status;
        EXPECT_TRUE(texts.insert(text).second) << "duplicate text for " << status << ": " << text;
    }
    const char* text = nullptr;
    korsmi_status_code_to_string(KORSMI_STATUS_SUCCESS, &text);
    EXPECT_STREQ(text, "Success");
    korsmi_status_code_to_string(KORSMI_STATUS_INVAL, &text);
    EXPECT_STREQ(text, "Invalid parameters");
    // A null output pointer is refused with INVAL, whatever status is asked about.
    EXPECT_EQ(korsmi_status_code_to_string(KORSMI_STATUS_INVAL, nullptr), KORSMI_STATUS_INVAL);
    // From C, a status outside the enumeration's range.
    text = nullptr;
    // An unknown status is not an error of the lookup: it returns success and hands back the
    // fallback text.
    EXPECT_EQ(cKorsmiStatusCodeToString(0x80000000u, &text), KORSMI_STATUS_SUCCESS);
    EXPECT_STREQ(text, "Unrecognised status code");
}

}  // namespace
