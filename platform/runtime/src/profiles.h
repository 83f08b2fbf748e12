// The table of emulated device profiles and the fixed properties of each
// device family that the environment cannot override.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "zel/emulation.h"

namespace zel_runtime {

// Properties that follow from the device family rather than the profile.
struct FamilyTraits {
    int major = 0;
    int minor = 0;
    int memoryClockKhz = 0;
    int memoryBusWidth = 0;
};

inline constexpr size_t kTotalGlobalMem = size_t(64) << 30;
inline constexpr int kMaxThreadsPerBlock = 1024;
inline constexpr int kMaxGridSize = 2147483647;
inline constexpr const char* kDefaultProfile = "tarnc";

const std::vector<zel_emulation::DeviceProfile>& profileTable();

// The named profile, or null for a name outside the table.
const zel_emulation::DeviceProfile* findProfile(const std::string& name);

// Family traits of a profile name; unknown names get the default profile's.
FamilyTraits familyTraits(const std::string& profileName);

}  // namespace zel_runtime
