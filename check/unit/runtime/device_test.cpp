// Device selection from the environment: profiles, overrides, malformed
// values, and the properties record.
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime_fixture.h"

using zel_emulation::configure;
using zel_emulation::device;

namespace {

using DeviceTest = RuntimeTest;

// Feeds settings to configure as name and value pairs, then compares what device() and the
// properties record of ordinal 0 report. Accepted settings must show up in both views, while a
// refused one must produce a message and leave the earlier device in place. The last tests go
// through the real process environment instead: a variable is set, then read by
// configureFromEnvironment or by the first runtime call. A malformed variable ends the process
// there, so those cases run as death tests.
zelDeviceProp_t properties() {
    zelDeviceProp_t prop;
    EXPECT_EQ(zelGetDeviceProperties(&prop, 0), zelSuccess);
    return prop;
}

TEST_F(DeviceTest, ProfilesAreTheSeventeenTargetsInOrder) {
    const std::vector<std::string> expected = {
        "tarna", "tarnb", "tarnc", "tarnd", "lumea", "lumeb", "lumec", "lumed", "lumee",
        "lumef", "lumeg", "lumeh", "lumei", "lumej", "pyraa", "pyrab", "pyrac"};
    EXPECT_EQ(zel_emulation::profileNames(), expected);
}

TEST_F(DeviceTest, EachProfileReportsItsFamilyThroughTheProperties) {
    const auto names = zel_emulation::profileNames();
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(configure({{"KORZEL_DEVICE", name}}));
        const auto d = device();
        const auto prop = properties();
        EXPECT_EQ(d.profile, name);
        EXPECT_EQ(std::string(prop.name), "Emulated " + name);
        EXPECT_EQ(std::string(prop.qorArchName), d.archName);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: tarnb gives 64, lumeb and pyrab give 32.
        EXPECT_EQ(prop.warpSize, name.rfind("tarn", 0) == 0 ? 64 : 32);
        EXPECT_EQ(prop.sharedMemPerBlock, 65536u);
        EXPECT_GT(prop.multiProcessorCount, 0);
        // The rate is in kHz, so the accepted range is 1 GHz to 3 GHz.
        EXPECT_GE(prop.clockRate, 1000000);
        EXPECT_LE(prop.clockRate, 3000000);
        EXPECT_EQ(prop.maxThreadsPerBlock, 1024);
        // The cast widens before the shift: 16 << 30 does not fit in a 32-bit int.
        EXPECT_GE(prop.totalGlobalMem, size_t(16) << 30);
        EXPECT_TRUE(prop.arch.hasDoubles && prop.arch.hasWarpShuffle);
        // The programs take the first table row found as a substring of the
        // target name: it must be this profile.
        std::string found;
        // Order matters because the first hit wins. For tarnc the reported name is
        // tarnc:sramecc+:xnack-, which contains tarnc but neither tarna nor tarnb, so the feature
        // suffixes do not disturb the lookup.
        for (const auto& candidate : names) {
            if (std::strstr(prop.qorArchName, candidate.c_str())) {
                found = candidate;
                break;
            }
        }
        EXPECT_EQ(found, name);
    }
}

TEST_F(DeviceTest, UnsetMeansTarncWithFeatureSuffixes) {
    const auto d = device();
    EXPECT_EQ(d.profile, "tarnc");
    EXPECT_EQ(d.archName, "tarnc:sramecc+:xnack-");
    EXPECT_EQ(d.warpSize, 64);
    // Starts at -1 so that reading 0 proves the call wrote the ordinal.
    int ordinal = -1;
    EXPECT_EQ(zelGetDevice(&ordinal), zelSuccess);
    EXPECT_EQ(ordinal, 0);
}

TEST_F(DeviceTest, UnknownDeviceKeepsItsNameVerbatimWithWave64AndDefaultValues) {
    // Settings left out of a call fall back to their defaults, so an empty set yields the
    // reference values for the comparison below.
    ASSERT_TRUE(configure({}));
    const auto defaults = device();
    ASSERT_TRUE(configure({{"KORZEL_DEVICE", "Mystery-9:feat+"}}));
    const auto d = device();
    EXPECT_EQ(d.archName, "Mystery-9:feat+");
    EXPECT_EQ(d.warpSize, 64);
    EXPECT_EQ(d.cuCount, defaults.cuCount);
    EXPECT_EQ(d.clockKhz, defaults.clockKhz);
    EXPECT_EQ(std::string(properties().qorArchName), "Mystery-9:feat+");
}

TEST_F(DeviceTest, OverridesReachTheProperties) {
    // The architecture name is overridden apart from the profile: qorArchName becomes tarna:xnack+
    // while name still says lumeb. The other values sit at edges: no shared memory at all, a warp
    // size neither family uses, and the largest 32-bit signed clock rate. The PCI text is read as
    // domain, bus and device, in that order.
    ASSERT_TRUE(configure({{"KORZEL_DEVICE", "lumeb"},
                           {"KORZEL_ARCH_NAME", "tarna:xnack+"},
                           {"KORZEL_WARP_SIZE", "128"},
                           {"KORZEL_SHARED_MEM_PER_BLOCK", "0"},
                           {"KORZEL_CU_COUNT", "7"},
                           {"KORZEL_CLOCK_KHZ", "2147483647"},
                           {"KORZEL_PCI", "0:195:40"}}));
    const auto prop = properties();
    EXPECT_EQ(std::string(prop.qorArchName), "tarna:xnack+");
    EXPECT_EQ(std::string(prop.name), "Emulated lumeb");
    EXPECT_EQ(prop.warpSize, 128);
    EXPECT_EQ(prop.sharedMemPerBlock, 0u);
    EXPECT_EQ(prop.multiProcessorCount, 7);
    EXPECT_EQ(prop.clockRate, 2147483647);
    EXPECT_EQ(prop.pciDomainID, 0);
    EXPECT_EQ(prop.pciBusID, 195);
    EXPECT_EQ(prop.pciDeviceID, 40);
}

TEST_F(DeviceTest, LongTargetNameIsTruncatedAndTerminated) {
    // Of the 400 characters 255 survive, and the comparison also proves the terminator, since the
    // string is built by reading up to it.
    ASSERT_TRUE(configure({{"KORZEL_ARCH_NAME", std::string(400, 'x')}}));
    const auto prop = properties();
    EXPECT_EQ(std::string(prop.qorArchName), std::string(255, 'x'));
}

TEST_F(DeviceTest, PropertiesRejectOtherOrdinalsAndNull) {
    zelDeviceProp_t prop;
    EXPECT_EQ(zelGetDeviceProperties(&prop, 1), zelErrorInvalidDevice);
    EXPECT_EQ(zelGetDeviceProperties(&prop, -1), zelErrorInvalidDevice);
    // The ordinal is valid here, so the null pointer alone decides the status.
    EXPECT_EQ(zelGetDeviceProperties(nullptr, 0), zelErrorInvalidValue);
    EXPECT_EQ(zelGetDevice(nullptr), zelErrorInvalidValue);
}

// A variable with a text that configure must refuse.
struct Malformed {
    const char* variable;
    std::string value;
};

TEST_F(DeviceTest, MalformedValuesAreRejectedByNameAndChangeNothing) {
    // Numbers must be plain decimal digits: a sign, a leading space, a suffix, a hex prefix or a
    // fraction is refused, as is 2147483648, one past the largest 32-bit signed value. PCI needs
    // exactly three non-empty fields. In a fault plan calls count from 1, the operation must be
    // known, and neither an empty entry nor a space after the comma is allowed.
    const Malformed cases[] = {
        {"KORZEL_WARP_SIZE", "abc"},        {"KORZEL_WARP_SIZE", ""},
        {"KORZEL_WARP_SIZE", "-1"},         {"KORZEL_WARP_SIZE", "+64"},
        {"KORZEL_WARP_SIZE", " 64"},        {"KORZEL_WARP_SIZE", "64k"},
        {"KORZEL_CU_COUNT", "2147483648"},  {"KORZEL_CLOCK_KHZ", "1.5e6"},
        {"KORZEL_SHARED_MEM_PER_BLOCK", "0x100"},
        {"KORZEL_PCI", "3"},                {"KORZEL_PCI", "0:3"},
        {"KORZEL_PCI", "0:3:0:1"},
        {"KORZEL_PCI", "0::0"},             {"KORZEL_PCI", "a:b:c"},
        {"KORZEL_PCI", "0:-3:0"},           {"KORZEL_FAIL", "zelMalloc@0"},
        {"KORZEL_FAIL", "zelMalloc@"},      {"KORZEL_FAIL", "zelMalloc@two"},
        {"KORZEL_FAIL", "zelFrobnicate"},   {"KORZEL_FAIL", "zelMalloc,"},
        {"KORZEL_FAIL", "zelMalloc, zelFree"},
    };
    // Starts from a profile that is neither the default nor the one requested below, so a partly
    // applied configuration would show.
    ASSERT_TRUE(configure({{"KORZEL_DEVICE", "pyrab"}}));
    const auto before = device();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
        std::string error;
        // The valid device setting travels with the bad one to show that configure takes all or
        // nothing: tarna must not become active.
        EXPECT_FALSE(configure({{"KORZEL_DEVICE", "tarna"}, {c.variable, c.value}}, &error));
        EXPECT_NE(error.find(std::string(c.variable) + " value '" + c.value + "'"),
                  std::string::npos)
            << error;
        EXPECT_EQ(device().profile, before.profile);
        EXPECT_EQ(device().archName, before.archName);
    }
}

// Sets a variable for the scope of a test and restores it afterwards.
class ScopedEnv {
public:
    // Keeps only the pointer to the name, which must outlive this object; the callers pass
    // literals. The old value is copied because setenv may invalidate the text getenv returned.
    ScopedEnv(const char* name, const char* value) : mName(name) {
        if (const char* old = std::getenv(name)) mOld = old, mHadOld = true;
        setenv(name, value, 1);
    }
    // A variable that was absent is removed, not set to an empty text, because an empty value is
    // itself a setting and can be refused.
    ~ScopedEnv() { mHadOld ? setenv(mName, mOld.c_str(), 1) : unsetenv(mName); }

private:
    const char* mName;
    std::string mOld;
    bool mHadOld = false;
};

// The variable is set inside the death test statement, so only the child process sees it. The
// expected text is a regular expression, hence the escaped parenthesis.
TEST(DeviceDeathTest, MalformedEnvironmentExitsWithMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("KORZEL_WARP_SIZE", "abc", 1);
            zel_emulation::configureFromEnvironment();
        },
        ::testing::ExitedWithCode(1),
        "korzel64: invalid KORZEL_WARP_SIZE value 'abc' \\(expected a");
}

TEST(DeviceDeathTest, FirstUseInAFreshProcessExitsOnMalformedEnvironment) {
    // The threadsafe style runs the child as a new process, whose first
    // runtime call (a kernel registration before main) reads this variable.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Set in the parent, before the child starts, so that the child inherits it and finds it at
    // its very first runtime call.
    ScopedEnv env("KORZEL_FAIL", "zelMalloc@x");
    EXPECT_EXIT(zel_emulation::device(), ::testing::ExitedWithCode(1),
                "korzel64: invalid KORZEL_FAIL value 'zelMalloc@x'");
}

TEST_F(DeviceTest, EnvironmentIsReadAgainOnRequest) {
    {
        // The inner scope restores the variable at its end, but the configuration already read
        // from it is not read again there.
        ScopedEnv env("KORZEL_DEVICE", "lumej");
        zel_emulation::configureFromEnvironment();
        EXPECT_EQ(device().profile, "lumej");
    }
}

}  // namespace
