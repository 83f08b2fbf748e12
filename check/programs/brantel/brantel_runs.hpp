// Running brantel and lorvane on emulated devices.
#pragma once

#include <string>
#include <vector>

#include "run_program.hpp"

namespace brantel {

check::RunResult runBrantel(const std::string& device, const std::vector<std::string>& args);
check::RunResult runLorvane(const std::string& device, const std::vector<std::string>& args);

}  // namespace brantel
