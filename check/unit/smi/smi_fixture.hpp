// Shared fixture of the system-management tests: each test configures the
// library itself and leaves it reset to the defaults.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <korsmi/emulation.h>
#include <korsmi/korsmi.h>

// Gives the tests short ways to configure the library and read its topology. A test calls
// configure, then korsmi_init, and only then the query helpers, which need an initialised library.
// The handle helpers ask twice, first with a null array for the count and then with an array of
// that size. They report failures without stopping, so a test always gets a value back and checks
// sizes itself.
class SmiTest : public ::testing::Test {
protected:
    // Runs after a failed test as well, so overrides and unused faults do not reach the next one.
    void TearDown() override { korsmi_emulation::configure({}); }

    static void configure(const std::map<std::string, std::string>& variables) {
        std::string error;
        // ASSERT_TRUE leaves only this function; the calling test is marked as failed but carries
        // on.
        ASSERT_TRUE(korsmi_emulation::configure(variables, &error)) << error;
    }

    static std::vector<korsmi_socket_handle> sockets() {
        uint32_t count = 0;
        EXPECT_EQ(korsmi_get_socket_handles(&count, nullptr), KORSMI_STATUS_SUCCESS);
        std::vector<korsmi_socket_handle> handles(count, nullptr);
        EXPECT_EQ(korsmi_get_socket_handles(&count, handles.data()), KORSMI_STATUS_SUCCESS);
        handles.resize(count);
        return handles;
    }

    static std::vector<korsmi_processor_handle> processors(korsmi_socket_handle socket) {
        uint32_t count = 0;
        EXPECT_EQ(korsmi_get_processor_handles(socket, &count, nullptr), KORSMI_STATUS_SUCCESS);
        std::vector<korsmi_processor_handle> handles(count, nullptr);
        EXPECT_EQ(korsmi_get_processor_handles(socket, &count, handles.data()),
                  KORSMI_STATUS_SUCCESS);
        handles.resize(count);
        return handles;
    }

    // Every processor, socket by socket.
    static std::vector<korsmi_processor_handle> allProcessors() {
        std::vector<korsmi_processor_handle> all;
        for (korsmi_socket_handle socket : sockets()) {
            for (korsmi_processor_handle processor : processors(socket)) all.push_back(processor);
        }
        return all;
    }

    static korsmi_bdf_t bdfOf(korsmi_processor_handle processor) {
        korsmi_bdf_t bdf{};
        EXPECT_EQ(korsmi_get_gpu_device_bdf(processor, &bdf), KORSMI_STATUS_SUCCESS);
        return bdf;
    }

    static uint64_t currentClockHz(korsmi_processor_handle processor) {
        korsmi_frequencies_t f{};
        EXPECT_EQ(korsmi_get_clk_freq(processor, KORSMI_CLK_TYPE_SYS, &f), KORSMI_STATUS_SUCCESS);
        EXPECT_GE(f.num_supported, 1u);
        EXPECT_LE(f.num_supported, uint32_t(KORSMI_MAX_NUM_FREQUENCIES));
        EXPECT_LT(f.current, f.num_supported);
        // The checks above do not end the function, so an index past the array must be caught
        // here; it yields 0.
        return f.current < KORSMI_MAX_NUM_FREQUENCIES ? f.frequency[f.current] : 0;
    }
};
