// Switches the emulated device inside one test process: the emulation is
// reconfigured and the process-wide device object is made again, so that
// everything reading the device (dispatch, wave size, shared memory) sees
// the new one.
#pragma once

#include <map>
#include <string>

namespace dispatch_check {

// Selects the device of `profile`, with extra emulation variables (for
// example KORZEL_WARP_SIZE) on top. Fails the current test on a rejected
// configuration.
void useDevice(const std::string& profile, const std::map<std::string, std::string>& extra = {});

// Selects the device the process started on again.
void restoreDevice();

}  // namespace dispatch_check
