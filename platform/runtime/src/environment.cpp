/*
 * Turns KORZEL_* variables into a Configuration, reading them through a callable so that the
 * process environment and a caller's map share one path. A device profile is chosen first, single
 * fields are then overridden, and the PCI address, fault plan and fixed clock are parsed last. The
 * first malformed value ends the work with a message that names the variable. Results build up in
 * a local and reach the caller only when everything parsed.
 */
#include "environment.h"

#include <cstdlib>

#include "event_clock.h"
#include "parse_number.h"
#include "profiles.h"

namespace zel_runtime {

namespace {

std::string invalid(const char* name, const std::string& value, const std::string& expected) {
    return std::string("korzel64: invalid ") + name + " value '" + value + "' (" + expected + ")";
}

// Applies an optional integer override; false (with `error` set) if malformed.
template <typename T>
bool overrideInt(const VariableSource& source, const char* name, T* field, std::string* error) {
    const auto value = source(name);
    // Unset is a success: the field keeps the value the profile gave it.
    if (!value) return true;
    int parsed = 0;
    if (!parseNonNegativeInt(*value, &parsed)) {
        *error = invalid(name, *value, "expected a non-negative decimal integer");
        return false;
    }
    *field = T(parsed);
    return true;
}

// "domain:bus:device", each a non-negative decimal int.
bool parsePci(const std::string& text, int* domain, int* bus, int* device) {
    // Requires exactly two colons: "0:3:1" gives domain 0, bus 3, device 1, while "0:3" and
    // "0:3:1:0" are rejected.
    const size_t first = text.find(':');
    if (first == std::string::npos) return false;
    const size_t second = text.find(':', first + 1);
    if (second == std::string::npos || text.find(':', second + 1) != std::string::npos) {
        return false;
    }
    // Parsed into locals so that the outputs change only if all three parts are valid.
    int d, b, v;
    if (!parseNonNegativeInt(text.substr(0, first), &d) ||
        !parseNonNegativeInt(text.substr(first + 1, second - first - 1), &b) ||
        !parseNonNegativeInt(text.substr(second + 1), &v)) {
        return false;
    }
    *domain = d;
    *bus = b;
    *device = v;
    return true;
}

}  // namespace

bool readConfiguration(const VariableSource& source, Configuration* out, std::string* error) {
    // The helpers write their message unconditionally, while the caller's error pointer may be
    // null, so the text is collected here and copied at the end.
    std::string message;
    Configuration config;

    const auto deviceName = source("KORZEL_DEVICE");
    const std::string name = deviceName ? *deviceName : kDefaultProfile;
    if (const auto* known = findProfile(name)) {
        config.device = *known;
    } else {
        // An unknown device: the default profile under the given target name.
        config.device = *findProfile(kDefaultProfile);
        // The given name serves as both profile and architecture name. The warp size of 64 set
        // here can still be overridden by KORZEL_WARP_SIZE.
        config.device.profile = name;
        config.device.archName = name;
        config.device.warpSize = 64;
    }

    // Applied after the profile is chosen, so it wins over both a known profile's name and the one
    // taken from KORZEL_DEVICE.
    if (const auto arch = source("KORZEL_ARCH_NAME")) config.device.archName = *arch;
    auto& d = config.device;
    // The && chain stops at the first malformed override, so the message describes that variable
    // and later ones are not read.
    bool ok = overrideInt(source, "KORZEL_WARP_SIZE", &d.warpSize, &message) &&
              overrideInt(source, "KORZEL_SHARED_MEM_PER_BLOCK", &d.sharedMemPerBlock, &message) &&
              overrideInt(source, "KORZEL_CU_COUNT", &d.cuCount, &message) &&
              overrideInt(source, "KORZEL_CLOCK_KHZ", &d.clockKhz, &message);

    if (ok) {
        if (const auto pci = source("KORZEL_PCI")) {
            if (!parsePci(*pci, &d.pciDomain, &d.pciBus, &d.pciDevice)) {
                message = invalid("KORZEL_PCI", *pci,
                                  "expected domain:bus:device as non-negative decimal integers");
                ok = false;
            }
        }
    }
    if (ok) {
        if (const auto spec = source("KORZEL_FAIL")) {
            std::string reason;
            if (!config.faults.parse(*spec, &reason)) {
                message = invalid("KORZEL_FAIL", *spec, reason);
                ok = false;
            }
        }
    }
    if (ok) {
        if (const auto clock = source("KORZEL_FIXED_CLOCK")) {
            std::string reason;
            if (!parseFixedClock(*clock, &config.clock, &reason)) {
                message = invalid("KORZEL_FIXED_CLOCK", *clock, reason);
                ok = false;
            }
        }
    }
    if (!ok) {
        if (error) *error = message;
        return false;
    }
    *out = std::move(config);
    return true;
}

// A variable that is set but empty yields an empty string, not nullopt. The value is copied
// because a later change to the environment may invalidate getenv's pointer.
VariableSource processEnvironment() {
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (!value) return std::nullopt;
        return std::string(value);
    };
}

}  // namespace zel_runtime
