/*
 * Supplies the built-in device profiles and the traits shared by a family of them. profileTable
 * builds its rows through makeProfile, findProfile searches them by exact name, and familyTraits
 * uses that search to decide whether a name's own prefix counts. The table is not changed once
 * built, so pointers into it stay valid until the process ends.
 */
#include "profiles.h"

namespace zel_runtime {

namespace {

// The suffix only extends archName: "tarna" becomes "tarna:sramecc+:xnack-", while profile keeps
// the bare name that findProfile compares.
zel_emulation::DeviceProfile makeProfile(const char* name, const char* suffix, int warpSize,
                                         int cuCount, int clockKhz, int pciBus) {
    zel_emulation::DeviceProfile p;
    p.profile = name;
    p.archName = std::string(name) + suffix;
    p.warpSize = warpSize;
    p.sharedMemPerBlock = 65536;
    p.cuCount = cuCount;
    p.clockKhz = clockKhz;
    p.pciDomain = 0;
    p.pciBus = pciBus;
    p.pciDevice = 0;
    return p;
}

}  // namespace

const std::vector<zel_emulation::DeviceProfile>& profileTable() {
    // Built on first use and never destroyed: the table is read from static
    // initialisers and destructors of the programs.
    static const auto* table = new std::vector<zel_emulation::DeviceProfile>{
        makeProfile("tarna", ":sramecc+:xnack-", 64, 120, 1502000, 3),
        makeProfile("tarnb", ":sramecc+:xnack-", 64, 110, 1700000, 3),
        makeProfile("tarnc", ":sramecc+:xnack-", 64, 304, 2100000, 3),
        makeProfile("tarnd", ":sramecc+:xnack-", 64, 304, 2100000, 5),
        makeProfile("lumea", "", 32, 40, 2200000, 8),
        makeProfile("lumeb", "", 32, 48, 2250000, 8),
        makeProfile("lumec", "", 32, 56, 2300000, 9),
        makeProfile("lumed", "", 32, 60, 2350000, 9),
        makeProfile("lumee", ":xnack-", 32, 64, 2400000, 10),
        makeProfile("lumef", "", 32, 72, 2450000, 10),
        makeProfile("lumeg", "", 32, 80, 2500000, 11),
        makeProfile("lumeh", "", 32, 84, 2500000, 11),
        makeProfile("lumei", "", 32, 90, 2400000, 12),
        makeProfile("lumej", "", 32, 96, 2300000, 12),
        makeProfile("pyraa", "", 32, 32, 2400000, 13),
        makeProfile("pyrab", "", 32, 48, 2450000, 13),
        makeProfile("pyrac", "", 32, 64, 2500000, 14),
    };
    return *table;
}

const zel_emulation::DeviceProfile* findProfile(const std::string& name) {
    for (const auto& p : profileTable()) {
        if (p.profile == name) return &p;
    }
    return nullptr;
}

// The first four letters of a known profile select the family, so "lumee" gives "lume". A name
// missing from the table, even one like "lumez", takes its family from kDefaultProfile instead.
FamilyTraits familyTraits(const std::string& profileName) {
    const std::string family =
        findProfile(profileName) ? profileName.substr(0, 4) : std::string(kDefaultProfile, 4);
    if (family == "tarn") return {9, 4, 1600000, 8192};
    if (family == "lume") return {10, 3, 1000000, 256};
    return {12, 0, 1250000, 384};
}

}  // namespace zel_runtime
