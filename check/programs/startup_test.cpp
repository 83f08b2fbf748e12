// Start-up of a GPU program on emulated devices: the supported-device
// guard, the device description, the system-management clock walk, fatal
// runtime errors and a clean exit.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "program_test_util.hpp"
#include <korsmi/korsmi.h>

#include "zel_device.hpp"

namespace {

using check::RunOptions;
using check::RunResult;
using velmosa::ZelDevice;

// Compared with the whole of standard error, so any additional output fails the guard test.
const char* const kUnsupported = "Cannot proceed: unsupported host device detected. Exiting.\n";

// Platform variables of the calling shell are dropped by runProgram, so a case sees only the
// KORZEL_* and KORSMI_* settings it passes here.
RunResult runProbe(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
    RunOptions options;
    options.env = env;
    return check::runProgram(PROBE_PROGRAM, args, options);
}

// The filter leaves only the test that prints the device line; the start-up code before main and
// the clean-up at exit still run, which is what most callers examine.
RunResult describe(const std::map<std::string, std::string>& env) {
    return runProbe({"--gtest_filter=ProbeDevice.*"}, env);
}

// Picks the description out of googletest's own output. When the program stopped before printing
// it, the result is empty and the callers' comparisons fail.
std::string deviceLine(const RunResult& result) {
    for (const std::string& line : check::lines(result.out)) {
        if (line.rfind("device: ", 0) == 0) return line;
    }
    return "";
}

struct UnsupportedCase {
    const char* label;
    std::map<std::string, std::string> env;
};

// The cases cover both ways to be refused: a target name that is not known, and a known target
// with a wave size that is not its own. Empty standard output shows that the guard acts before the
// version request is answered.
TEST(StartupGuard, UnsupportedDevicesStopBeforeMain) {
    const std::vector<UnsupportedCase> cases = {
        {"unknown target", {{"KORZEL_DEVICE", "tarnz"}}},
        {"unknown name override", {{"KORZEL_ARCH_NAME", "orbit7:xnack+"}}},
        {"wave 16 on a supported target", {{"KORZEL_WARP_SIZE", "16"}}},
        {"wave 128 on a supported target", {{"KORZEL_DEVICE", "lumea"}, {"KORZEL_WARP_SIZE", "128"}}},
    };
    for (const UnsupportedCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Even a version request needs a supported device.
        const RunResult result = runProbe({"-v"}, c.env);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, kUnsupported);
        EXPECT_EQ(result.out, "");
    }
}

struct ProfileCase {
    const char* profile;
    uint32_t arch;
    int warp;
};

TEST(StartupGuard, EveryProfileIsItsTarget) {
    // Every row of the target table has an emulated profile of its name,
    // with the row's wave size.
    std::vector<ProfileCase> cases;
    // Cases come from the program's own table, so a row added there is tested at once and needs an
    // emulated profile of the same name.
    for (const velmosa::DeviceTarget& target : velmosa::kDeviceTargets) {
        cases.push_back({target.name, target.id, static_cast<int>(target.waveSize)});
    }
    for (const ProfileCase& c : cases) {
        SCOPED_TRACE(c.profile);
        const RunResult result = describe({{"KORZEL_DEVICE", c.profile}});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // Only the start of the line is compared, which leaves compute units and clocks free to
        // differ between profiles. The closing space keeps a longer number such as 655360 from
        // matching.
        const std::string expected = "device: arch=" + std::to_string(c.arch) + " warp=" + std::to_string(c.warp) +
                                     " lds=65536 ";
        EXPECT_EQ(deviceLine(result).rfind(expected, 0), 0u) << deviceLine(result);
        EXPECT_EQ(result.err, "");
    }
}

// The expected peak is 110 units * 256 flops * 1.7 GHz = 47872, so it is computed from the
// truncated 1700 MHz; the untruncated clock would give about 47900.
TEST(StartupGuard, DescribesTheDeviceFromItsProperties) {
    // A name with a prefix and feature suffixes still matches; clock in kHz
    // truncates to MHz; the peak of doubles on TARNB uses 256 flops per clock.
    const RunResult result = describe({{"KORZEL_ARCH_NAME", "xx-tarnb:sramecc-:xnack+"},
                                       {"KORZEL_CU_COUNT", "110"},
                                       {"KORZEL_CLOCK_KHZ", "1700999"},
                                       {"KORZEL_SHARED_MEM_PER_BLOCK", "32768"}});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(deviceLine(result), "device: arch=" + std::to_string(ZelDevice::TARNB) +
                                      " warp=64 lds=32768 cu=110 maxMhz=1700 curMhz=1700 peakF64=47872");
}

// One emulated set-up, the clock it should report, and the complete standard error it should
// leave.
struct ClockCase {
    const char* label;
    std::map<std::string, std::string> env;
    int curMhz;
    std::vector<std::string> errors;  // expected korsmi lines, in order
};

TEST(StartupGuard, CurrentClockComesFromTheSystemManagementWalk) {
    // The needles passed with this path must match the text of the calls in that source file. If a
    // call is respelled there, lineOf returns 0 and the expected line no longer fits.
    const std::string device = "test/zel_device.cpp";
    const std::string failed = "Internal exception";
    const int code = KORSMI_STATUS_INTERNAL_EXCEPTION;
    // The two sources disagree on purpose: the property clock gives 1999 MHz and the
    // system-management clock 2100 MHz, so curMhz reveals which one was used.
    const std::map<std::string, std::string> base = {{"KORZEL_CLOCK_KHZ", "1999999"},
                                                     {"KORSMI_CLOCK_HZ", "2100000000"}};
    // insert does not replace existing keys, so a case's own value wins over the base, as with
    // KORSMI_CLOCK_HZ in the large-clock cases.
    auto with = [&](std::map<std::string, std::string> extra) {
        extra.insert(base.begin(), base.end());
        return extra;
    };
    // Hertz are truncated to MHz: 2147483647999999 gives 2147483647, the largest int, while
    // 2147483648000000 gives one more and falls back to 1999. 4294967301000000 is 2^32 + 5 MHz,
    // which a 32-bit conversion would turn into 5. PCI device numbers have five bits, so 40 has no
    // valid counterpart, though masking would make it 8. Two failed processor-count queries leave
    // two identical lines, because both come from the same call site.
    const std::vector<ClockCase> cases = {
        {"found on the only processor", with({}), 2100, {}},
        {"found as the last of 2 x 3 processors", with({{"KORSMI_SOCKETS", "2"}, {"KORSMI_PROCESSORS", "3"}}), 2100, {}},
        {"not listed", with({{"KORSMI_PCI", "0:99:0.0"}}), 1999, {}},
        {"device number above 31 never matches", with({{"KORZEL_PCI", "0:3:40"}}), 1999, {}},
        {"the largest clock that fits an int", with({{"KORSMI_CLOCK_HZ", "2147483647999999"}}), 2147483647, {}},
        {"a clock of 2^31 MHz keeps the property clock", with({{"KORSMI_CLOCK_HZ", "2147483648000000"}}), 1999, {}},
        {"a clock that would wrap to 5 MHz keeps the property clock",
         with({{"KORSMI_CLOCK_HZ", "4294967301000000"}}), 1999, {}},
        {"init fails", with({{"KORSMI_FAIL", "korsmi_init"}}), 1999,
         {check::korsmiErrorLine(failed, code, device, "korsmi_init(KORSMI_INIT_KOR_GPUS)")}},
        {"socket count fails", with({{"KORSMI_FAIL", "korsmi_get_socket_handles"}}), 1999,
         {check::korsmiErrorLine(failed, code, device, "korsmi_get_socket_handles(&socketCount, nullptr)")}},
        {"a BDF query fails: the walk goes on without comparing",
         with({{"KORSMI_SOCKETS", "2"}, {"KORSMI_PROCESSORS", "3"}, {"KORSMI_FAIL", "korsmi_get_gpu_device_bdf@2"}}),
         1999,
         {check::korsmiErrorLine(failed, code, device, "korsmi_get_gpu_device_bdf(processor, &bdf)")}},
        {"every processor-count query after a failure is still made",
         with({{"KORSMI_SOCKETS", "3"},
               {"KORSMI_FAIL", "korsmi_get_processor_handles@1,korsmi_get_processor_handles@2"}}),
         1999,
         {check::korsmiErrorLine(failed, code, device, "korsmi_get_processor_handles(socket, &processorCount, nullptr)"),
          check::korsmiErrorLine(failed, code, device, "korsmi_get_processor_handles(socket, &processorCount, nullptr)")}},
        {"clock query fails", with({{"KORSMI_FAIL", "korsmi_get_clk_freq"}}), 1999,
         {check::korsmiErrorLine(failed, code, device, "korsmi_get_clk_freq(smiDeviceHandle")}},
        {"shut down fails at exit", with({{"KORSMI_FAIL", "korsmi_init,korsmi_shut_down"}}), 1999,
         {check::korsmiErrorLine(failed, code, device, "korsmi_init(KORSMI_INIT_KOR_GPUS)"),
          check::korsmiErrorLine(failed, code, device, "korsmi_shut_down()")}},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.label);
        const RunResult result = describe(c.env);
        // System-management failures are reported but not fatal: every case exits with 0, even
        // when the shut-down fails.
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // The spaces on both sides make the match exact, so 2100 is not found inside 21000.
        EXPECT_NE(deviceLine(result).find(" maxMhz=1999 curMhz=" + std::to_string(c.curMhz) + " "),
                  std::string::npos)
            << deviceLine(result);
        EXPECT_EQ(check::lines(result.err), c.errors);
    }
}

// smiFault has a default so that cases without a system-management fault can leave it out. args is
// empty where the fault strikes before main, since no test is reached then.
struct FatalCase {
    const char* label;
    std::string fault;
    std::vector<std::string> args;
    std::vector<std::string> expected;  // standard error, by line
    std::string smiFault = "";
};

TEST(FatalRuntimeErrors, EndTheProgramWithTheFailingCallsSite) {
    // Shared by the two allocation cases, which fail at the same call and differ only in what
    // follows during exit.
    const std::string allocation = check::zelErrorLine("out of memory", zelErrorOutOfMemory,
                                                       "test/zel_resource_impl.hpp", "CHECK_ZEL_ERROR(zelMalloc");
    // The allocation and release cases run RunKernel/0 because that test grows the device buffer,
    // while RunKernelWithoutWarmup allocates nothing. In the release case the test body has
    // already finished when the buffer is freed, yet the program must still end with 1.
    const std::vector<FatalCase> cases = {
        {"device query before main", "zelGetDevice", {},
         {check::zelErrorLine("invalid argument", zelErrorInvalidValue, "test/zel_device.cpp", "zelGetDevice(&mHandle)")}},
        {"properties query before main", "zelGetDeviceProperties", {},
         {check::zelErrorLine("invalid argument", zelErrorInvalidValue, "test/zel_device.cpp",
                              "zelGetDeviceProperties(&mProps")}},
        {"device allocation", "zelMalloc", {"--gtest_filter=ProbeTests/ProbeTest.RunKernel/0"},
         {allocation}},
        // The error ends the run through exit, whose destructors still shut
        // the system-management library down.
        {"device allocation, then a failing shut-down", "zelMalloc",
         {"--gtest_filter=ProbeTests/ProbeTest.RunKernel/0"},
         {allocation, check::korsmiErrorLine("Internal exception", KORSMI_STATUS_INTERNAL_EXCEPTION,
                                             "test/zel_device.cpp", "korsmi_shut_down()")},
         "korsmi_shut_down"},
        {"device release at exit", "zelFree", {"--gtest_filter=ProbeTests/ProbeTest.RunKernel/0"},
         {check::zelErrorLine("invalid argument", zelErrorInvalidValue, "test/zel_resource_impl.hpp", "CHECK_ZEL_ERROR(zelFree")}},
    };
    for (const FatalCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::map<std::string, std::string> env = {{"KORZEL_FAIL", c.fault}};
        if (!c.smiFault.empty()) env["KORSMI_FAIL"] = c.smiFault;
        const RunResult result = runProbe(c.args, env);
        EXPECT_EQ(result.exitCode, 1);
        // Order matters here: the allocation error has to come before the shut-down error that
        // exit triggers.
        EXPECT_EQ(check::lines(result.err), c.expected);
    }
}

// No arguments and no settings, so all of the probe's tests run on the default emulated device,
// including those that allocate and launch.
TEST(ProgramExit, NormalRunReleasesEverything) {
    // Under address-sanitizer instrumentation a leak would be reported on
    // standard error and change the exit status.
    const RunResult result = runProbe({}, {});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err.find("LeakSanitizer"), std::string::npos) << result.err;
    EXPECT_NE(result.out.find("[  PASSED  ]"), std::string::npos);
}

// Parameters are kept as text because they are compared with the form googletest prints in its
// listing.
struct GateCase {
    const char* profile;
    std::vector<std::string> params;  // generated entries of the probe's list, in order
};

// The number in a test name is the position in the filtered list, not the entry's value. On tarnc
// entry 1 is dropped, so the names are RunKernel/0 = 0, RunKernel/1 = 2 and RunKernel/2 = 3.
TEST(KernelListGate, EightBitFloatEntriesFollowTheTarget) {
    // The probe's list: float 0, e4m3 1, e5m2-fnuz 2, signed char 3, e5m2 4.
    const std::vector<GateCase> cases = {
        {"tarna", {"0", "3"}},           {"tarnc", {"0", "2", "3"}},
        {"tarnd", {"0", "1", "3", "4"}}, {"lumea", {"0", "3"}},
        {"lumei", {"0", "1", "3", "4"}}, {"pyrac", {"0", "1", "3", "4"}},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.profile);
        // Listing is enough, since the list is generated when the suites are registered. The slash
        // after RunKernel in the filter keeps RunKernelWithoutWarmup out.
        const RunResult result = runProbe({"--gtest_list_tests", "--gtest_filter=ProbeTests/ProbeTest.RunKernel/*"},
                                          {{"KORZEL_DEVICE", c.profile}});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        std::vector<std::string> expected;
        for (size_t i = 0; i < c.params.size(); ++i) {
            expected.push_back("ProbeTests/ProbeTest.RunKernel/" + std::to_string(i) + " = " + c.params[i]);
        }
        EXPECT_EQ(check::listedTests(result.out, true), expected);
    }
}

}  // namespace
