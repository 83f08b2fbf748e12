// Running fernlow and ivdane on emulated devices and the rows they print.
#pragma once

#include <string>
#include <vector>

#include "catalogue.hpp"
#include "run_program.hpp"

namespace fernlow {

check::RunResult runFernlow(const std::string& device, const std::vector<std::string>& args);
check::RunResult runIvdane(const std::string& device, const std::vector<std::string>& args);

// The same arguments on several devices at once; results in device order.
std::vector<check::RunResult> runFernlowOn(const std::vector<std::string>& devices,
                                           const std::vector<std::string>& args);

extern const std::string kFullHeader;
extern const std::string kFloat8Header;

// The header and row lines of an output.
std::vector<std::string> tableLines(const std::string& out);

// A row from its configuration columns (up to the layouts), measured or
// skipped, in the full or the 8-bit float form of its input type (by short
// name). Measured figures are placeholders: <g> general floating, <f> six
// decimals, <i> integer.
std::string row(const std::string& config, const std::string& type, bool runs,
                const std::string& gflops = "<g>");

// The row of one emulation-suite test: thread block (2 ws, 2), size
// 256 x 256 x 256, alpha and beta 2.
std::string emulationRow(const check_model::Device& device, const check_model::TestCase& test);

}  // namespace fernlow
