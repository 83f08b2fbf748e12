// Device description: target matching, clocks and peak throughput.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <korsmi/emulation.h>
#include <zel/emulation.h>

#include "performance.hpp"
#include "zel_device.hpp"

namespace {

using velmosa::ZelDevice;

struct MatchCase {
    const char* name;
    ZelDevice::zelQorArch_t expected;
};

TEST(ZelDevice, TargetMatchesTheFirstNameFoundAnywhere) {
    const std::vector<MatchCase> cases = {
        {"tarnc:sramecc+:xnack-", ZelDevice::TARNC},
        {"lumej", ZelDevice::LUMEJ},
        {"prefix-pyrab-suffix", ZelDevice::PYRAB},
        // Table order decides when two names occur.
        {"lumeb+tarnd", ZelDevice::TARND},
        {"TARNA", ZelDevice::UNSUPPORTED_ARCH},
        {"tarn", ZelDevice::UNSUPPORTED_ARCH},
        {"", ZelDevice::UNSUPPORTED_ARCH},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(ZelDevice::matchQorArch(c.name), c.expected) << c.name;
    }
}

// Builds a device object on an emulated device configured in-process.
class EmulatedDevice : public testing::Test {
protected:
    ZelDevice makeDevice(const std::map<std::string, std::string>& variables) {
        std::string error;
        EXPECT_TRUE(zel_emulation::configure(variables, &error)) << error;
        return ZelDevice();
    }
    void TearDown() override { zel_emulation::configure({}); }
};

TEST_F(EmulatedDevice, PeakThroughputWorkedFigures) {
    const ZelDevice tarnb = makeDevice({{"KORZEL_DEVICE", "tarnb"}, {"KORZEL_CU_COUNT", "110"},
                                        {"KORZEL_CLOCK_KHZ", "1700000"}});
    EXPECT_EQ(tarnb.getQorArch(), ZelDevice::TARNB);
    EXPECT_DOUBLE_EQ(tarnb.peakGFlopsPerSec<double>(), 47872.0);
    EXPECT_DOUBLE_EQ(tarnb.peakGFlopsPerSec<zel_bfloat16>(), 110 * 1024 * 1700 * 0.001);

    const ZelDevice tarna = makeDevice({{"KORZEL_DEVICE", "tarna"}, {"KORZEL_CU_COUNT", "100"},
                                        {"KORZEL_CLOCK_KHZ", "1000000"}});
    EXPECT_EQ(tarna.peakGFlopsPerSec<double>(), 0.0);
    EXPECT_DOUBLE_EQ(tarna.peakGFlopsPerSec<zel_bfloat16>(), 100 * 512 * 1000 * 0.001);
    EXPECT_DOUBLE_EQ(tarna.peakGFlopsPerSec<__half>(), tarna.peakGFlopsPerSec<_Float16>());
    EXPECT_EQ(tarna.peakGFlopsPerSec<__zel_fp8_e4m3>(), 0.0);
    EXPECT_EQ(tarna.peakGFlopsPerSec<velmosa_xfloat32>(), 0.0);

    const ZelDevice lumea = makeDevice({{"KORZEL_DEVICE", "lumea"}, {"KORZEL_CU_COUNT", "10"},
                                        {"KORZEL_CLOCK_KHZ", "2000000"}});
    EXPECT_DOUBLE_EQ(lumea.peakGFlopsPerSec<zel_bfloat16>(), 10 * 1024 * 2000 * 0.001);
    EXPECT_DOUBLE_EQ(lumea.peakGFlopsPerSec<signed char>(), 10 * 1024 * 2000 * 0.001);
}

TEST_F(EmulatedDevice, FieldsComeFromTheProperties) {
    const ZelDevice device = makeDevice({{"KORZEL_DEVICE", "lumee"}, {"KORZEL_CLOCK_KHZ", "1999999"},
                                         {"KORZEL_SHARED_MEM_PER_BLOCK", "98304"}, {"KORZEL_CU_COUNT", "7"}});
    EXPECT_EQ(device.getDeviceHandle(), 0);
    EXPECT_EQ(device.getQorArch(), ZelDevice::LUMEE);
    EXPECT_EQ(device.warpSize(), 32);
    EXPECT_EQ(device.sharedMemSize(), 98304);
    EXPECT_EQ(device.cuCount(), 7);
    EXPECT_EQ(device.maxFreqMhz(), 1999);

    const ZelDevice odd = makeDevice({{"KORZEL_DEVICE", "tarna"}, {"KORZEL_WARP_SIZE", "128"}});
    EXPECT_EQ(odd.getQorArch(), ZelDevice::TARNA);
    EXPECT_EQ(odd.warpSize(), 0);
}

struct PciCase {
    int domain, bus, device;
    uint64_t expected;
};

TEST(ZelDevice, RuntimePciIdentityBits) {
    const std::vector<PciCase> cases = {
        {0, 3, 0, 0x300},
        {0x7fff, 0xab, 0x1f, 0x7fffab1f},
        // Bus and device are cut to their 8 bits.
        {1, 0x1ff, 0x1ab, 0x1ffab},
        // Domains from 0x8000 set bit 31, which is sign-extended.
        {0x8000, 0, 0, 0xffffffff80000000},
        {0xffff, 1, 2, 0xffffffffffff0102},
        // Domains from 65536 keep their low 16 bits.
        {0x10000, 3, 0, 0x300},
        {0x12345, 0, 7, 0x23450007},
    };
    for (const PciCase& c : cases) {
        EXPECT_EQ(ZelDevice::runtimePciId(c.domain, c.bus, c.device), c.expected)
            << c.domain << ":" << c.bus << ":" << c.device;
    }
}

// The constructor forms the identity of domains that do not fit 16 bits;
// the sanitized build of this test checks that it does so without an
// undefined shift.
TEST_F(EmulatedDevice, LargePciDomainsAreQueried) {
    for (const char* pci : {"65536:3:0", "2147483647:255:31"}) {
        SCOPED_TRACE(pci);
        const ZelDevice device = makeDevice({{"KORZEL_PCI", pci}, {"KORZEL_CLOCK_KHZ", "1999999"}});
        EXPECT_EQ(device.maxFreqMhz(), 1999);
        EXPECT_EQ(device.curFreqMhz(), 1999);
    }
}

struct LevelCase {
    int level;  // reported as current; -1: the library's own (2)
    int curMhz;
};

// The current level picks the clock only when it is one of the levels the
// library reports (4 here: 1050, 1575, 2100 and 2625 MHz); any other keeps
// the property clock, as a failed query does, however large the record.
TEST_F(EmulatedDevice, CurrentClockLevelMustBeOneReported) {
    const std::vector<LevelCase> cases = {
        {-1, 2100}, {0, 1050}, {3, 2625}, {4, 1999}, {32, 1999}, {33, 1999}, {-2, 1999},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.level);
        std::string error;
        ASSERT_TRUE(korsmi_emulation::configure({{"KORSMI_CLOCK_HZ", "2100000000"}}, &error)) << error;
        if (c.level != -1) korsmi_emulation::reportClockLevel(static_cast<uint32_t>(c.level));
        const ZelDevice device = makeDevice({{"KORZEL_CLOCK_KHZ", "1999999"}});
        EXPECT_EQ(device.maxFreqMhz(), 1999);
        EXPECT_EQ(device.curFreqMhz(), c.curMhz);
    }
    korsmi_emulation::configure({});
}

TEST(Performance, TeraFlopsPerSecond) {
    EXPECT_DOUBLE_EQ(velmosa::calculateTFlopsPerSec(1024, 1024, 1024, 1.0), 2.0 * 1024 * 1024 * 1024 * 1e-9);
    // 5120^3 does not overflow: the product is formed in double.
    EXPECT_DOUBLE_EQ(velmosa::calculateTFlopsPerSec(5120, 5120, 5120, 2.0), 134.217728);
}

}  // namespace
