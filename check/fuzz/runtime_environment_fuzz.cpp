// The runtime's KORZEL_* variables, one NAME=value a line of the input, read
// as the runtime's first use and zel_emulation::configure read them.
//
// Rejected: "korzel64: invalid NAME value 'V' (expected ...)" for a variable
// whose value breaks its documented form, and the configuration given is
// kept. Accepted: every value in its documented form and range (numbers are
// digits only, within int; the PCI address domain:bus:device; the fixed
// clock kernel_ns,library_ns), the device the documented profile or an
// unknown target of wave size 64, and the configuration printed back as
// variables reads the same.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fault_list/fault_list.hpp>

#include "environment.h"
#include "fuzz_support.hpp"

namespace {

using velmosa_fuzz::firstMalformed;
using velmosa_fuzz::require;
using Variables = std::map<std::string, std::string>;

// The documented profiles and their wave sizes.
const std::map<std::string, int> kProfiles = {
    {"tarna", 64}, {"tarnb", 64}, {"tarnc", 64}, {"tarnd", 64}, {"lumea", 32}, {"lumeb", 32},
    {"lumec", 32}, {"lumed", 32}, {"lumee", 32}, {"lumef", 32}, {"lumeg", 32}, {"lumeh", 32},
    {"lumei", 32}, {"lumej", 32}, {"pyraa", 32}, {"pyrab", 32}, {"pyrac", 32},
};

// The variables whose whole value is a single number; `malformed` gives them one shared message.
const char* const kNumbers[] = {"KORZEL_WARP_SIZE", "KORZEL_SHARED_MEM_PER_BLOCK",
                                "KORZEL_CU_COUNT", "KORZEL_CLOCK_KHZ"};

// The limit is that of int: 2147483647 is accepted and 2147483648 is not. Leading zeros are
// allowed, so "0064" reads as 64.
std::optional<uint64_t> documentedInt(const std::string& text) {
    return velmosa_fuzz::documentedDecimal(text, INT_MAX);
}

// Two or more documented ints separated by `separator`, exactly `count` of them.
std::optional<std::vector<uint64_t>> documentedInts(const std::string& text, char separator,
                                                    size_t count) {
    const std::vector<std::string> parts = velmosa_fuzz::split(text, separator);
    // split keeps empty parts, so the count alone refuses "0:3" (two parts) and "0:3:0:" (four),
    // while "0::0" has three parts and fails on the empty one.
    if (parts.size() != count) return std::nullopt;
    std::vector<uint64_t> values;
    for (const std::string& part : parts) {
        const auto value = documentedInt(part);
        if (!value) return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

// The expected-form text of each variable's message; empty when its value
// is in the documented form.
std::string malformed(const std::string& name, const std::string& value) {
    for (const char* number : kNumbers) {
        if (name == number) return documentedInt(value) ? "" : "expected a non-negative decimal integer";
    }
    if (name == "KORZEL_PCI") {
        return documentedInts(value, ':', 3) ? ""
                                             : "expected domain:bus:device as non-negative decimal integers";
    }
    if (name == "KORZEL_FIXED_CLOCK") {
        // Only the first comma separates. In "5,6,7" the second half is "6,7", which is not a
        // number, so extra fields are refused without counting them.
        const size_t comma = value.find(',');
        const bool valid = comma != std::string::npos && documentedInt(value.substr(0, comma)) &&
                           documentedInt(value.substr(comma + 1));
        return valid ? "" : "expected kernel_ns,library_ns as non-negative decimal integers";
    }
    if (name == "KORZEL_FAIL") {
        // The list syntax is the fault-list target's; here only its outcome.
        zel_runtime::FaultPlan plan;
        // The plan's own reason becomes the expected text. This target therefore checks how the
        // reason is wrapped in the runtime's message, not its wording.
        std::string reason;
        return plan.parse(value, &reason) ? "" : reason;
    }
    return "";
}

// The order in which the runtime checks its variables.
const char* const kChecked[] = {"KORZEL_WARP_SIZE", "KORZEL_SHARED_MEM_PER_BLOCK",
                                "KORZEL_CU_COUNT",  "KORZEL_CLOCK_KHZ",
                                "KORZEL_PCI",       "KORZEL_FAIL",
                                "KORZEL_FIXED_CLOCK"};

bool sameDevice(const zel_emulation::DeviceProfile& a, const zel_emulation::DeviceProfile& b) {
    return a.profile == b.profile && a.archName == b.archName && a.warpSize == b.warpSize &&
           a.sharedMemPerBlock == b.sharedMemPerBlock && a.cuCount == b.cuCount &&
           a.clockKhz == b.clockKhz && a.pciDomain == b.pciDomain && a.pciBus == b.pciBus &&
           a.pciDevice == b.pciDevice;
}

bool sameClock(const zel_emulation::FixedClock& a, const zel_emulation::FixedClock& b) {
    return a.enabled == b.enabled && a.kernelNs == b.kernelNs && a.libraryNs == b.libraryNs;
}

// The returned function refers to `variables` and does not copy it, so the map must outlive it. A
// variable that is set but empty is returned as an empty string, distinct from an unset one.
zel_runtime::VariableSource sourceOf(const Variables& variables) {
    return [&variables](const char* name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        if (found == variables.end()) return std::nullopt;
        return found->second;
    };
}

// The configuration as variables in their documented forms.
Variables printed(const zel_runtime::Configuration& config) {
    const auto& d = config.device;
    // Each device property is written out, including those that came from the profile, so reading
    // this back goes through the override of each variable. The fault plan is not among the
    // variables.
    Variables variables = {
        {"KORZEL_DEVICE", d.profile},
        {"KORZEL_ARCH_NAME", d.archName},
        {"KORZEL_WARP_SIZE", std::to_string(d.warpSize)},
        {"KORZEL_SHARED_MEM_PER_BLOCK", std::to_string(d.sharedMemPerBlock)},
        {"KORZEL_CU_COUNT", std::to_string(d.cuCount)},
        {"KORZEL_CLOCK_KHZ", std::to_string(d.clockKhz)},
        {"KORZEL_PCI", std::to_string(d.pciDomain) + ":" + std::to_string(d.pciBus) + ":" +
                           std::to_string(d.pciDevice)},
    };
    // Setting the variable is what turns the fixed clock on, so a disabled clock must be left out;
    // writing "0,0" would enable it.
    if (config.clock.enabled) {
        variables["KORZEL_FIXED_CLOCK"] =
            std::to_string(config.clock.kernelNs) + "," + std::to_string(config.clock.libraryNs);
    }
    return variables;
}

// Call this only after `malformed` has accepted each checked variable: the optionals below are
// dereferenced without a test. It compares the configuration with what the variables and the
// profile table call for, then reads it back from its printed form.
void checkAccepted(const Variables& variables, const zel_runtime::Configuration& config) {
    const auto& d = config.device;
    // Null means unset. Otherwise the pointer leads into `variables`, so a value is seen exactly
    // as it was given.
    const auto given = [&variables](const char* name) -> const std::string* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : &found->second;
    };

    const std::string* device = given("KORZEL_DEVICE");
    // Without KORZEL_DEVICE the default profile is tarnc. The profile name must be kept even when
    // it is not in the table, in which case `profile` is the end iterator and the rules for an
    // unknown device apply.
    const std::string name = device ? *device : "tarnc";
    const auto profile = kProfiles.find(name);
    require(d.profile == name, "profile '" + d.profile + "' for KORZEL_DEVICE '" + name + "'");
    if (const std::string* arch = given("KORZEL_ARCH_NAME")) {
        require(d.archName == *arch, "the target name is not KORZEL_ARCH_NAME verbatim");
    } else if (profile == kProfiles.end()) {
        require(d.archName == name, "an unknown device's target name is not its KORZEL_DEVICE");
    } else {
        // Only the beginning is compared, so a known profile's target name may carry a suffix: for
        // "tarnc", any name starting with "tarnc" passes.
        require(d.archName.compare(0, name.size(), name) == 0, "a profile's target name is another's");
    }

    // A variable that is set decides the property, whatever the device; `otherwise` counts only
    // when it is unset. With KORZEL_WARP_SIZE "0032" on tarnc, the expected size is 32 and not the
    // profile's 64.
    const auto overridden = [&](const char* variable, uint64_t field, uint64_t otherwise) {
        const std::string* value = given(variable);
        const uint64_t expected = value ? *documentedInt(*value) : otherwise;
        require(field == expected, std::string(variable) + " reads as " + std::to_string(field) +
                                       ", expected " + std::to_string(expected));
    };
    overridden("KORZEL_WARP_SIZE", uint64_t(d.warpSize),
               profile == kProfiles.end() ? 64 : uint64_t(profile->second));
    // An unknown device has the default profile's other properties.
    const struct {
        const char* variable;
        uint64_t field;
        uint64_t unknownDevice;
    } others[] = {{"KORZEL_SHARED_MEM_PER_BLOCK", d.sharedMemPerBlock, 65536},
                  {"KORZEL_CU_COUNT", uint64_t(d.cuCount), 304},
                  {"KORZEL_CLOCK_KHZ", uint64_t(d.clockKhz), 2100000}};
    for (const auto& other : others) {
        // kProfiles records wave sizes only, so for a known profile with the variable unset there
        // is no expected value to compare, and the property is merely required not to be negative
        // below. `unknownDevice` is ignored when the variable is set.
        if (given(other.variable) || profile == kProfiles.end()) {
            overridden(other.variable, other.field, other.unknownDevice);
        }
    }
    require(d.warpSize >= 0 && d.cuCount >= 0 && d.clockKhz >= 0 && d.pciDomain >= 0 &&
                d.pciBus >= 0 && d.pciDevice >= 0,
            "a negative property");
    if (const std::string* pci = given("KORZEL_PCI")) {
        const auto parts = *documentedInts(*pci, ':', 3);
        require(uint64_t(d.pciDomain) == parts[0] && uint64_t(d.pciBus) == parts[1] &&
                    uint64_t(d.pciDevice) == parts[2],
                "KORZEL_PCI reads as another address");
    }
    if (const std::string* clock = given("KORZEL_FIXED_CLOCK")) {
        // The comma is certain to be found, since a value without one is malformed and does not
        // get this far.
        const size_t comma = clock->find(',');
        require(config.clock.enabled && config.clock.kernelNs == *documentedInt(clock->substr(0, comma)) &&
                    config.clock.libraryNs == *documentedInt(clock->substr(comma + 1)),
                "KORZEL_FIXED_CLOCK reads as another clock");
    } else {
        require(!config.clock.enabled, "a fixed clock without KORZEL_FIXED_CLOCK");
    }

    // Starts from a fresh configuration, so what matches afterwards must have come from the
    // printed variables and not from a leftover value.
    zel_runtime::Configuration again;
    std::string error;
    const Variables printedVariables = printed(config);
    require(zel_runtime::readConfiguration(sourceOf(printedVariables), &again, &error),
            "the printed configuration is rejected: " + error);
    require(sameDevice(again.device, config.device) && sameClock(again.clock, config.clock),
            "the printed configuration reads differently");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (velmosa_fuzz::hasNul(data, size)) return 0;
    const Variables variables = velmosa_fuzz::variables(data, size);

    // A configuration in force, which a rejected one must leave as it is.
    zel_runtime::Configuration config;
    // The values are recognisable and differ from the defaults checked above, so a rejected read
    // that resets or partly fills the configuration shows up in the comparison.
    config.device.profile = "kept";
    config.device.archName = "kept:arch";
    config.device.warpSize = 7;
    config.device.cuCount = 11;
    config.device.pciBus = 13;
    config.clock = {true, 17, 19};
    std::string unused;
    // Fails the second zelFree only. The plan is later tested by counting calls on `config`
    // itself, not by comparing it with `kept`.
    require(config.faults.parse("zelFree@2", &unused), "the kept plan is rejected");
    const zel_runtime::Configuration kept = config;

    std::string error;
    const bool accepted = zel_runtime::readConfiguration(sourceOf(variables), &config, &error);

    // The first malformed variable in the runtime's order of checking.
    const auto [blamed, expected] = firstMalformed(kChecked, variables, malformed);
    // An empty name means that no checked variable is malformed. Variables outside kChecked, such
    // as KORZEL_DEVICE or a misspelt name, can therefore never justify a rejection.
    require(accepted == blamed.empty(),
            accepted ? "accepted a malformed " + blamed : "rejected a documented configuration: " + error);
    if (!accepted) {
        // `blamed` is not empty here, because the check above tied rejection to it, and
        // firstMalformed names only variables that are set, so `at` finds the value.
        const std::string message =
            "korzel64: invalid " + blamed + " value '" + variables.at(blamed) + "' (" + expected + ")";
        require(error == message, "message '" + error + "', documented '" + message + "'");
        require(sameDevice(config.device, kept.device) && sameClock(config.clock, kept.clock),
                "a rejected configuration changed the one in force");
        // The two calls are evaluated left to right and each advances the counter: the first
        // zelFree must succeed and the second must fail, as "zelFree@2" asks. Counting changes the
        // plan, so this test works only once.
        require(!config.faults.countCall(zel_runtime::Operation::Free) &&
                    config.faults.countCall(zel_runtime::Operation::Free),
                "a rejected configuration changed the fault plan in force");
        return 0;
    }
    // Reached only when both sides accept the variables, which is the precondition of
    // checkAccepted.
    checkAccepted(variables, config);
    return 0;
}
