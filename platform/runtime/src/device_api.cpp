// Device query and the emulation's device configuration.
#include <algorithm>
#include <cstring>

#include "profiles.h"
#include "runtime_state.h"
#include "zel/emulation.h"

using zel_runtime::Operation;
using zel_runtime::runtime;

namespace {

// Taking the array by reference keeps its size in the type, so sizeof yields 256 and not a
// pointer's size. Longer names are cut: 300 characters become 255 plus the terminator.
void copyName(char (&destination)[256], const std::string& source) {
    const size_t n = std::min(source.size(), sizeof destination - 1);
    std::memcpy(destination, source.data(), n);
    destination[n] = '\0';
}

// Value initialization clears the whole record, so flags not set below read as 0: hasSurfaceFuncs,
// hasDynamicParallelism and the reserved bits. The result does not depend on the configured
// device.
zelDeviceArch_t archFeatures() {
    zelDeviceArch_t arch{};
    arch.hasGlobalInt32Atomics = 1;
    arch.hasGlobalFloatAtomicExch = 1;
    arch.hasSharedInt32Atomics = 1;
    arch.hasSharedFloatAtomicExch = 1;
    arch.hasFloatAtomicAdd = 1;
    arch.hasGlobalInt64Atomics = 1;
    arch.hasSharedInt64Atomics = 1;
    arch.hasDoubles = 1;
    arch.hasWarpVote = 1;
    arch.hasWarpBallot = 1;
    arch.hasWarpShuffle = 1;
    arch.hasFunnelShift = 1;
    arch.hasThreadFenceSystem = 1;
    arch.hasSyncThreadsExt = 1;
    arch.has3dGrid = 1;
    return arch;
}

// Combines three sources: the configured profile, the traits of its family, and limits that are
// the same for every profile.
void fillProperties(const zel_emulation::DeviceProfile& d, zelDeviceProp_t* prop) {
    std::memset(prop, 0, sizeof *prop);
    // Looked up by profile name, not archName, so overriding the architecture name alone leaves
    // the version numbers and memory figures as they were.
    const auto family = zel_runtime::familyTraits(d.profile);
    copyName(prop->name, "Emulated " + d.profile);
    copyName(prop->qorArchName, d.archName);
    prop->totalGlobalMem = zel_runtime::kTotalGlobalMem;
    prop->sharedMemPerBlock = d.sharedMemPerBlock;
    prop->regsPerBlock = 65536;
    prop->warpSize = d.warpSize;
    prop->maxThreadsPerBlock = zel_runtime::kMaxThreadsPerBlock;
    for (int i = 0; i < 3; ++i) {
        prop->maxThreadsDim[i] = zel_runtime::kMaxThreadsPerBlock;
        prop->maxGridSize[i] = zel_runtime::kMaxGridSize;
    }
    prop->clockRate = d.clockKhz;
    prop->memoryClockRate = family.memoryClockKhz;
    prop->memoryBusWidth = family.memoryBusWidth;
    prop->multiProcessorCount = d.cuCount;
    prop->major = family.major;
    prop->minor = family.minor;
    prop->pciDomainID = d.pciDomain;
    prop->pciBusID = d.pciBus;
    prop->pciDeviceID = d.pciDevice;
    prop->arch = archFeatures();
}

}  // namespace

extern "C" {

zelError_t zelGetDevice(int* device) {
    auto& rt = runtime();
    std::lock_guard<std::mutex> lock(rt.mutex);
    // The fault plan is consulted before the arguments, so an injected status is returned even
    // when the pointer is null.
    if (rt.faultHit(Operation::GetDevice)) return zel_runtime::injectedStatus(Operation::GetDevice);
    if (!device) return zelErrorInvalidValue;
    *device = 0;
    return zelSuccess;
}

zelError_t zelGetDevicePropertiesR0600(zelDeviceProp_t* prop, int device) {
    auto& rt = runtime();
    std::lock_guard<std::mutex> lock(rt.mutex);
    if (rt.faultHit(Operation::GetDeviceProperties)) {
        return zel_runtime::injectedStatus(Operation::GetDeviceProperties);
    }
    if (!prop) return zelErrorInvalidValue;
    if (device != 0) return zelErrorInvalidDevice;
    fillProperties(rt.config.device, prop);
    return zelSuccess;
}

}  // extern "C"

namespace zel_emulation {

std::vector<std::string> profileNames() {
    std::vector<std::string> names;
    for (const auto& p : zel_runtime::profileTable()) names.push_back(p.profile);
    return names;
}

// Returns a copy made under the lock, so a later configure() does not change what the caller
// holds.
DeviceProfile device() {
    auto& rt = runtime();
    std::lock_guard<std::mutex> lock(rt.mutex);
    return rt.config.device;
}

// Absent keys count as unset and take their defaults; the process environment is not consulted.
// Everything is parsed into a local before the lock is taken, so a malformed value leaves the
// running configuration as it was.
bool configure(const std::map<std::string, std::string>& variables, std::string* error) {
    zel_runtime::Configuration config;
    const auto source = [&variables](const char* name) -> std::optional<std::string> {
        const auto it = variables.find(name);
        if (it == variables.end()) return std::nullopt;
        return it->second;
    };
    if (!zel_runtime::readConfiguration(source, &config, error)) return false;
    auto& rt = runtime();
    std::lock_guard<std::mutex> lock(rt.mutex);
    rt.config = std::move(config);
    // A memory fault noted under the previous configuration must not be reported under the new
    // one.
    rt.memoryFault.clear();
    return true;
}

void configureFromEnvironment() { zel_runtime::configureFromEnvironmentOrExit(runtime()); }

// Replaces only the fault plan; device and clock settings stay. The spec is parsed into a local
// plan first, so a malformed one leaves the active plan in force.
bool setFaults(const std::string& spec, std::string* error) {
    zel_runtime::FaultPlan plan;
    std::string reason;
    if (!plan.parse(spec, &reason)) {
        if (error) *error = "korzel64: invalid KORZEL_FAIL value '" + spec + "' (" + reason + ")";
        return false;
    }
    auto& rt = runtime();
    std::lock_guard<std::mutex> lock(rt.mutex);
    rt.config.faults = plan;
    return true;
}

}  // namespace zel_emulation
