// Topology walk, PCI addresses and clock levels of the emulated processors.
#include <set>
#include <string>

#include <zel/emulation.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "c_calls.h"
#include "smi_fixture.hpp"

namespace {

using Topology = SmiTest;

// Packs domain, bus and device into one comparable number: 3:17:5 gives 3 * 65536 + 17 * 256 + 5 =
// 200965. The function number is left out, so two addresses that differ only in it give the same
// key and count as duplicates.
uint64_t pciKey(const korsmi_bdf_t& bdf) {
    return (uint64_t(bdf.domain_number) << 16) | (uint64_t(bdf.bus_number) << 8) |
           uint64_t(bdf.device_number);
}

TEST_F(Topology, GpuIsLastProcessorOfLastSocketAndOthersDiffer) {
    configure({{"KORSMI_SOCKETS", "2"}, {"KORSMI_PROCESSORS", "3"}});
    ASSERT_EQ(korsmi_init(KORSMI_INIT_KOR_GPUS), KORSMI_STATUS_SUCCESS);

    const auto socketHandles = sockets();
    ASSERT_EQ(socketHandles.size(), 2u);
    EXPECT_NE(socketHandles[0], socketHandles[1]);
    // Filled socket by socket in the order of the handles, so the back is the last processor of
    // the last socket, which is where the GPU is expected.
    std::vector<korsmi_processor_handle> all;
    for (korsmi_socket_handle socket : socketHandles) {
        const auto list = processors(socket);
        EXPECT_EQ(list.size(), 3u);
        all.insert(all.end(), list.begin(), list.end());
    }
    // An assertion rather than an expectation, because the code below takes the back of the list
    // and would have none if it were empty.
    ASSERT_EQ(all.size(), 6u);

    const zel_emulation::DeviceProfile device = zel_emulation::device();
    const korsmi_bdf_t gpu = bdfOf(all.back());
    EXPECT_EQ(gpu.domain_number, uint64_t(device.pciDomain));
    EXPECT_EQ(gpu.bus_number, uint64_t(device.pciBus));
    EXPECT_EQ(gpu.device_number, uint64_t(device.pciDevice));
    EXPECT_EQ(gpu.function_number, 0u);
    EXPECT_EQ(currentClockHz(all.back()), uint64_t(device.clockKhz) * 1000);

    // Both sets start with the GPU's own entry, so a failed insertion below means a clash with the
    // GPU or with a processor visited earlier.
    std::set<uint64_t> keys{pciKey(gpu)};
    std::set<korsmi_processor_handle> handles{all.back()};
    // The bound i + 1 < size stops before the last entry, the GPU; with six processors i runs from
    // 0 to 4.
    for (size_t i = 0; i + 1 < all.size(); ++i) {
        EXPECT_TRUE(keys.insert(pciKey(bdfOf(all[i]))).second) << "processor " << i;
        EXPECT_TRUE(handles.insert(all[i]).second) << "processor " << i;
        EXPECT_NE(currentClockHz(all[i]), uint64_t(device.clockKhz) * 1000) << "processor " << i;
    }
}

TEST_F(Topology, OthersDifferFromTheGpuAtAClockOfZero) {
    std::string error;
    // This sets the clock of the emulated runtime device; the unqualified configure below takes
    // the KORSMI settings. Both come before korsmi_init.
    ASSERT_TRUE(zel_emulation::configure({{"KORZEL_CLOCK_KHZ", "0"}}, &error)) << error;
    configure({{"KORSMI_PROCESSORS", "2"}});
    ASSERT_EQ(korsmi_init(KORSMI_INIT_KOR_GPUS), KORSMI_STATUS_SUCCESS);
    const auto all = allProcessors();
    const uint64_t gpu = currentClockHz(all.back());
    const uint64_t other = currentClockHz(all.front());
    // Drops the zero clock once both values are copied out and before the checks, since a failing
    // assertion below returns at once and would otherwise leave the setting in place for later
    // tests.
    zel_emulation::configure({});
    ASSERT_GT(all.size(), 1u);
    EXPECT_EQ(gpu, 0u);
    // Zero is the awkward case: a clock derived by scaling the GPU's, say half of it, would be 0
    // as well and no longer tell the two apart.
    EXPECT_NE(other, gpu);
}

TEST_F(Topology, DefaultsFollowTheRuntimeDevice) {
    std::string error;
    // No KORSMI setting is given in this test, so the address and clock read below have to come
    // from the runtime device.
    ASSERT_TRUE(zel_emulation::configure(
        {{"KORZEL_PCI", "2:41:40"}, {"KORZEL_CLOCK_KHZ", "1999999"}}, &error))
        << error;
    ASSERT_EQ(korsmi_init(KORSMI_INIT_KOR_GPUS), KORSMI_STATUS_SUCCESS);
    const korsmi_processor_handle gpu = allProcessors().back();
    const korsmi_bdf_t bdf = bdfOf(gpu);
    const uint64_t clock = currentClockHz(gpu);
    zel_emulation::configure({});
    EXPECT_EQ(bdf.domain_number, 2u);
    EXPECT_EQ(bdf.bus_number, 41u);
    // The record's device field has 5 bits: 40 does not fit and reads as 8.
    EXPECT_EQ(bdf.device_number, 8u);
    // The runtime setting is in kHz and the reported level in Hz: 1999999 * 1000.
    EXPECT_EQ(clock, 1999999000u);
}

TEST_F(Topology, HandleListsAreCutToTheGivenCountAndTheCountIsSet) {
    configure({{"KORSMI_SOCKETS", "2"}, {"KORSMI_PROCESSORS", "3"}});
    ASSERT_EQ(korsmi_init(KORSMI_INIT_KOR_GPUS), KORSMI_STATUS_SUCCESS);
    const auto all = sockets();

    korsmi_socket_handle one[2] = {nullptr, nullptr};
    // The count goes in as the room in the array and comes back as the number of handles written.
    // The array has one slot more than announced, to show a write past the count.
    uint32_t count = 1;
    ASSERT_EQ(korsmi_get_socket_handles(&count, one), KORSMI_STATUS_SUCCESS);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(one[0], all[0]);
    EXPECT_EQ(one[1], nullptr);

    // With more room than sockets, the count drops from 5 to 2 and the slots after the second
    // handle keep their null.
    korsmi_socket_handle many[5] = {};
    count = 5;
    ASSERT_EQ(korsmi_get_socket_handles(&count, many), KORSMI_STATUS_SUCCESS);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(many[1], all[1]);
    EXPECT_EQ(many[2], nullptr);

    // The same contract for processors: room for two of the three gives the first two, in the
    // order of the full list.
    korsmi_processor_handle procs[2] = {nullptr, nullptr};
    count = 2;
    ASSERT_EQ(korsmi_get_processor_handles(all[1], &count, procs), KORSMI_STATUS_SUCCESS);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(procs[1], processors(all[1])[1]);

    korsmi_processor_handle room[5] = {};
    count = 5;
    ASSERT_EQ(korsmi_get_processor_handles(all[1], &count, room), KORSMI_STATUS_SUCCESS);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(room[2], processors(all[1])[2]);
    EXPECT_EQ(room[3], nullptr);
}

TEST_F(Topology, InvalidArgumentsAreRejected) {
    ASSERT_EQ(korsmi_init(KORSMI_INIT_KOR_GPUS), KORSMI_STATUS_SUCCESS);
    const auto socket = sockets().at(0);
    const auto processor = processors(socket).at(0);
    uint32_t count = 0;
    korsmi_bdf_t bdf{};
    korsmi_frequencies_t f{};
    // Its address is a non-null pointer that the library never handed out, so a null check alone
    // would not reject it.
    int notAHandle = 0;

    EXPECT_EQ(korsmi_get_socket_handles(nullptr, nullptr), KORSMI_STATUS_INVAL);
    EXPECT_EQ(korsmi_get_processor_handles(&notAHandle, &count, nullptr), KORSMI_STATUS_INVAL);
    // A genuine handle of the wrong kind must fail too: here a processor stands in for a socket,
    // and in the address query below a socket for a processor.
    EXPECT_EQ(korsmi_get_processor_handles(processor, &count, nullptr), KORSMI_STATUS_INVAL);
    EXPECT_EQ(korsmi_get_processor_handles(socket, nullptr, nullptr), KORSMI_STATUS_INVAL);
    EXPECT_EQ(korsmi_get_gpu_device_bdf(processor, nullptr), KORSMI_STATUS_INVAL);
    EXPECT_EQ(korsmi_get_gpu_device_bdf(socket, &bdf), KORSMI_STATUS_INVAL);
    EXPECT_EQ(korsmi_get_clk_freq(processor, KORSMI_CLK_TYPE_SYS, nullptr), KORSMI_STATUS_INVAL);
    EXPECT_EQ(korsmi_get_clk_freq(&notAHandle, KORSMI_CLK_TYPE_SYS, &f), KORSMI_STATUS_INVAL);
    // Handle and output are valid here, so the clock type alone decides the result, and it has a
    // status of its own, distinct from INVAL.
    for (korsmi_clk_type_t type : {KORSMI_CLK_TYPE_DF, KORSMI_CLK_TYPE_DCEF, KORSMI_CLK_TYPE_SOC,
                                   KORSMI_CLK_TYPE_MEM}) {
        EXPECT_EQ(korsmi_get_clk_freq(processor, type, &f), KORSMI_STATUS_NOT_SUPPORTED) << type;
    }
    // From C, a type outside the enumeration's range.
    EXPECT_EQ(cKorsmiGetClkFreq(processor, 1000, &f), KORSMI_STATUS_NOT_SUPPORTED);
}

TEST_F(Topology, HandlesOfAnEarlierConfigurationAreRejected) {
    ASSERT_EQ(korsmi_init(KORSMI_INIT_KOR_GPUS), KORSMI_STATUS_SUCCESS);
    const auto oldSocket = sockets().at(0);
    const auto oldProcessor = processors(oldSocket).at(0);
    // Even a configuration without settings replaces the topology: handles taken before it stay
    // invalid after the next korsmi_init.
    configure({});
    ASSERT_EQ(korsmi_init(KORSMI_INIT_KOR_GPUS), KORSMI_STATUS_SUCCESS);
    uint32_t count = 0;
    korsmi_bdf_t bdf{};
    EXPECT_EQ(korsmi_get_processor_handles(oldSocket, &count, nullptr), KORSMI_STATUS_INVAL);
    EXPECT_EQ(korsmi_get_gpu_device_bdf(oldProcessor, &bdf), KORSMI_STATUS_INVAL);

    // Still rejected configurations later, when the old topology's memory
    // may long have been reused.
    for (int i = 0; i < 4; ++i) configure({{"KORSMI_SOCKETS", "2"}});
    ASSERT_EQ(korsmi_init(KORSMI_INIT_KOR_GPUS), KORSMI_STATUS_SUCCESS);
    EXPECT_EQ(korsmi_get_processor_handles(oldSocket, &count, nullptr), KORSMI_STATUS_INVAL);
    EXPECT_EQ(korsmi_get_gpu_device_bdf(oldProcessor, &bdf), KORSMI_STATUS_INVAL);
}

// The platform libraries are not instrumented, but their allocations go
// through the sanitizer's allocator all the same; a topology that nothing
// points at any more is a leak the checker finds here, in this test.
TEST_F(Topology, ReconfigurationReleasesTheOldTopology) {
#if defined(__SANITIZE_ADDRESS__)
    // The socket count both grows and shrinks between rounds; the largest round builds 64 * 5 =
    // 320 processors.
    for (const char* sockets : {"1", "3", "64", "2"}) {
        configure({{"KORSMI_SOCKETS", sockets}, {"KORSMI_PROCESSORS", "5"}});
        ASSERT_EQ(korsmi_init(KORSMI_INIT_KOR_GPUS), KORSMI_STATUS_SUCCESS);
        ASSERT_EQ(allProcessors().size(), 5u * std::stoul(sockets));
    }
    // Replaces the last topology of the loop as well, so that it is also among those the leak
    // check covers.
    configure({});
    // The recoverable check returns nonzero when it finds leaks and lets the process go on, so a
    // leak fails this test alone.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "see the leak report on standard error";
#else
    GTEST_SKIP() << "needs the address sanitizer's leak checker";
#endif
}

TEST_F(Topology, PciOverrideMovesTheGpuOnly) {
    configure({{"KORSMI_SOCKETS", "1"}, {"KORSMI_PROCESSORS", "4"}, {"KORSMI_PCI", "3:17:5.2"}});
    ASSERT_EQ(korsmi_init(KORSMI_INIT_KOR_GPUS), KORSMI_STATUS_SUCCESS);
    const auto all = allProcessors();
    ASSERT_EQ(all.size(), 4u);
    const korsmi_bdf_t gpu = bdfOf(all.back());
    EXPECT_EQ(gpu.domain_number, 3u);
    EXPECT_EQ(gpu.bus_number, 17u);
    EXPECT_EQ(gpu.device_number, 5u);
    EXPECT_EQ(gpu.function_number, 2u);
    // The packed form holds the function in the low 3 bits, the device in the next 5, the bus in 8
    // and the domain from bit 16: 196608 + 4352 + 40 + 2 = 201002. Unlike pciKey, it shifts the
    // device by 3.
    EXPECT_EQ(gpu.as_uint, (uint64_t(3) << 16) | (17u << 8) | (5u << 3) | 2u);
    for (size_t i = 0; i + 1 < all.size(); ++i) {
        EXPECT_NE(pciKey(bdfOf(all[i])), pciKey(gpu)) << "processor " << i;
    }
}

TEST_F(Topology, LargestPciOverrideFitsTheRecord) {
    // Each part is the largest its field holds: 2^48 - 1, 2^8 - 1, 2^5 - 1 and 2^3 - 1. The widths
    // add up to 64, so every bit of the record is set.
    configure({{"KORSMI_PCI", "281474976710655:255:31.7"}});
    ASSERT_EQ(korsmi_init(KORSMI_INIT_KOR_GPUS), KORSMI_STATUS_SUCCESS);
    EXPECT_EQ(bdfOf(allProcessors().back()).as_uint, ~uint64_t(0));
}

TEST_F(Topology, ClockOverrideSetsTheCurrentGpuLevel) {
    configure({{"KORSMI_PROCESSORS", "2"}, {"KORSMI_CLOCK_HZ", "1234567890"}});
    ASSERT_EQ(korsmi_init(KORSMI_INIT_KOR_GPUS), KORSMI_STATUS_SUCCESS);
    const auto all = allProcessors();
    ASSERT_EQ(all.size(), 2u);

    korsmi_frequencies_t f{};
    ASSERT_EQ(korsmi_get_clk_freq(all.back(), KORSMI_CLK_TYPE_SYS, &f), KORSMI_STATUS_SUCCESS);
    // At least two levels, so the ordering loop below compares at least one pair.
    ASSERT_GT(f.num_supported, 1u);
    ASSERT_LE(f.num_supported, uint32_t(KORSMI_MAX_NUM_FREQUENCIES));
    // The current level is an index into the frequency table, so it is checked against the count
    // before it is used.
    ASSERT_LT(f.current, f.num_supported);
    EXPECT_EQ(f.frequency[f.current], 1234567890u);
    // Levels must rise strictly, so a repeated frequency fails as well.
    for (uint32_t i = 1; i < f.num_supported; ++i) EXPECT_LT(f.frequency[i - 1], f.frequency[i]);
    EXPECT_NE(currentClockHz(all.front()), 1234567890u);
}

}  // namespace
