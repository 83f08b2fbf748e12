#include "emulated_device.hpp"

#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>
#include <zel/emulation.h>

#include "singleton.hpp"
#include "zel_device.hpp"

namespace dispatch_check {

namespace {

void remakeDevice() {
    // The singleton is an ordinary static handed out as const; replacing it
    // stands in for a process that started on the new device.
    auto& device = const_cast<std::unique_ptr<velmosa::ZelDevice>&>(
        velmosa::LazySingleton<velmosa::ZelDevice>::instance());
    device.reset();
    device = std::make_unique<velmosa::ZelDevice>();
}

}  // namespace

void useDevice(const std::string& profile, const std::map<std::string, std::string>& extra) {
    std::map<std::string, std::string> variables = extra;
    variables["KORZEL_DEVICE"] = profile;
    std::string error;
    ASSERT_TRUE(zel_emulation::configure(variables, &error)) << error;
    remakeDevice();
}

void restoreDevice() {
    const char* profile = std::getenv("KORZEL_DEVICE");
    std::map<std::string, std::string> variables;
    if (profile != nullptr) variables["KORZEL_DEVICE"] = profile;
    ASSERT_TRUE(zel_emulation::configure(variables));
    remakeDevice();
}

}  // namespace dispatch_check
