#include "brantel_runs.hpp"

#include "program_test_util.hpp"

namespace brantel {

check::RunResult runBrantel(const std::string& device, const std::vector<std::string>& args) {
    return check::runOnDevice(BRANTEL_PROGRAM, device, args);
}

check::RunResult runLorvane(const std::string& device, const std::vector<std::string>& args) {
    return check::runOnDevice(LORVANE_PROGRAM, device, args);
}

}  // namespace brantel
