// The system-management KORSMI_* variables, one NAME=value a line of the
// input, read as the library's first use and korsmi_emulation::configure
// read them.
//
// Rejected: "kor_smi: malformed NAME value 'V': expected ..." for a variable
// whose value breaks its documented form, and the configuration given is
// kept. Accepted: every value in its documented range (sockets and
// processors 0 to 64, the PCI address domain:bus:device.function with
// domain < 2^48, bus < 256, device < 32, function < 8, the clock at most
// 2^63 - 1 Hz, numbers of at most twenty digits; an empty value is unset),
// and the configuration printed back as variables reads the same.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fault_list/fault_list.hpp>

#include "config.hpp"
#include "fuzz_support.hpp"

namespace {

using velmosa_fuzz::firstMalformed;
using velmosa_fuzz::require;
using Variables = std::map<std::string, std::string>;

constexpr size_t kDigits = 20;
constexpr uint64_t kMaxClockHz = UINT64_MAX / 2;

std::optional<uint64_t> documented(const std::string& text, uint64_t max) {
    return velmosa_fuzz::documentedDecimal(text, max, kDigits);
}

std::optional<korsmi_impl::PciAddress> documentedPci(const std::string& text) {
    const size_t dot = text.rfind('.');
    if (dot == std::string::npos) return std::nullopt;
    const std::vector<std::string> parts = velmosa_fuzz::split(text.substr(0, dot), ':');
    if (parts.size() != 3) return std::nullopt;
    const auto domain = documented(parts[0], (uint64_t(1) << 48) - 1);
    const auto bus = documented(parts[1], 255);
    const auto device = documented(parts[2], 31);
    const auto function = documented(text.substr(dot + 1), 7);
    if (!domain || !bus || !device || !function) return std::nullopt;
    return korsmi_impl::PciAddress{*domain, uint32_t(*bus), uint32_t(*device), uint32_t(*function)};
}

// The expected-form text of a variable's message; empty when its value is
// in the documented form (or the variable is not the library's).
std::string malformed(const std::string& name, const std::string& value) {
    if (value.empty()) return "";
    if (name == "KORSMI_SOCKETS") return documented(value, 64) ? "" : "a socket count from 0 to 64";
    if (name == "KORSMI_PROCESSORS") return documented(value, 64) ? "" : "a processor count from 0 to 64";
    if (name == "KORSMI_PCI") {
        return documentedPci(value) ? ""
                                    : "domain:bus:device.function in decimal (bus < 256, device < 32, function < 8)";
    }
    if (name == "KORSMI_CLOCK_HZ") return documented(value, kMaxClockHz) ? "" : "a clock frequency in Hz";
    if (name == "KORSMI_FAIL") {
        // The list syntax is the fault-list target's; here only its outcome.
        std::vector<fault_list::Entry> entries;
        std::string reason;
        if (fault_list::parse(value, korsmi_impl::isOperation, &entries, &reason)) return "";
        return "a comma-separated list of operation[@n] with n >= 1 (" + reason + ")";
    }
    return "";
}

bool samePci(const std::optional<korsmi_impl::PciAddress>& a,
             const std::optional<korsmi_impl::PciAddress>& b) {
    if (!a || !b) return !a && !b;
    return a->domain == b->domain && a->bus == b->bus && a->device == b->device &&
           a->function == b->function;
}

bool sameConfig(const korsmi_impl::Config& a, const korsmi_impl::Config& b) {
    return a.sockets == b.sockets && a.processorsPerSocket == b.processorsPerSocket &&
           samePci(a.gpuPci, b.gpuPci) && a.gpuClockHz == b.gpuClockHz && a.faults == b.faults;
}

// The configuration as variables in their documented forms.
Variables printed(const korsmi_impl::Config& config) {
    Variables variables = {
        {"KORSMI_SOCKETS", std::to_string(config.sockets)},
        {"KORSMI_PROCESSORS", std::to_string(config.processorsPerSocket)},
    };
    if (const auto& pci = config.gpuPci) {
        variables["KORSMI_PCI"] = std::to_string(pci->domain) + ":" + std::to_string(pci->bus) + ":" +
                                  std::to_string(pci->device) + "." + std::to_string(pci->function);
    }
    if (config.gpuClockHz) variables["KORSMI_CLOCK_HZ"] = std::to_string(*config.gpuClockHz);
    std::string faults;
    for (const auto& [operation, calls] : config.faults) {
        for (const uint64_t call : calls) {
            faults += (faults.empty() ? "" : ",") + operation + "@" + std::to_string(call);
        }
    }
    if (!faults.empty()) variables["KORSMI_FAIL"] = faults;
    return variables;
}

void checkAccepted(const Variables& variables, const korsmi_impl::Config& config) {
    const auto given = [&variables](const char* name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        if (found == variables.end() || found->second.empty()) return std::nullopt;
        return found->second;
    };
    const auto sockets = given("KORSMI_SOCKETS");
    require(config.sockets == (sockets ? *documented(*sockets, 64) : 1), "KORSMI_SOCKETS reads wrongly");
    const auto processors = given("KORSMI_PROCESSORS");
    require(config.processorsPerSocket == (processors ? *documented(*processors, 64) : 1),
            "KORSMI_PROCESSORS reads wrongly");
    const auto pci = given("KORSMI_PCI");
    require(samePci(config.gpuPci, pci ? documentedPci(*pci) : std::nullopt), "KORSMI_PCI reads wrongly");
    const auto clock = given("KORSMI_CLOCK_HZ");
    require(config.gpuClockHz == (clock ? documented(*clock, kMaxClockHz) : std::nullopt),
            "KORSMI_CLOCK_HZ reads wrongly");
    require(given("KORSMI_FAIL") || config.faults.empty(), "faults without KORSMI_FAIL");

    korsmi_impl::Config again;
    std::string error;
    require(korsmi_impl::parseConfig(printed(config), &again, &error),
            "the printed configuration is rejected: " + error);
    require(sameConfig(again, config), "the printed configuration reads differently");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (velmosa_fuzz::hasNul(data, size)) return 0;
    const Variables variables = velmosa_fuzz::variables(data, size);

    // A configuration in force, which a rejected one must leave as it is.
    korsmi_impl::Config config;
    config.sockets = 3;
    config.processorsPerSocket = 5;
    config.gpuPci = korsmi_impl::PciAddress{1, 2, 3, 4};
    config.gpuClockHz = 123;
    config.faults["korsmi_init"] = {2};
    const korsmi_impl::Config kept = config;

    std::string error;
    const bool accepted = korsmi_impl::parseConfig(variables, &config, &error);

    // The first malformed variable in name order, as the library reads them.
    std::vector<std::string> names;
    for (const auto& variable : variables) names.push_back(variable.first);
    const auto [blamed, expected] = firstMalformed(names, variables, malformed);
    require(accepted == blamed.empty(),
            accepted ? "accepted a malformed " + blamed : "rejected a documented configuration: " + error);
    if (!accepted) {
        const std::string message =
            "kor_smi: malformed " + blamed + " value '" + variables.at(blamed) + "': expected " + expected;
        require(error == message, "message '" + error + "', documented '" + message + "'");
        require(sameConfig(config, kept), "a rejected configuration changed the one in force");
        return 0;
    }
    checkAccepted(variables, config);
    return 0;
}
