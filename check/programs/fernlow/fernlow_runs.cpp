#include "fernlow_runs.hpp"

#include "check_model.hpp"
#include "program_test_util.hpp"
#include "results.hpp"

namespace fernlow {

namespace {

// The figures after the element types.
std::string figures(check_model::Input input, bool runs, const std::string& gflops) {
    if (!runs) return check_model::skippedColumns(input);
    return "<g>, " + gflops + ", <g>, <i>, " + (check_model::isFloat8(input) ? "" : "<f>, <i>, ") +
           "BENCH";
}

}  // namespace

check::RunResult runFernlow(const std::string& device, const std::vector<std::string>& args) {
    return check::runOnDevice(FERNLOW_PROGRAM, device, args);
}

check::RunResult runIvdane(const std::string& device, const std::vector<std::string>& args) {
    return check::runOnDevice(IVDANE_PROGRAM, device, args);
}

std::vector<check::RunResult> runFernlowOn(const std::vector<std::string>& devices,
                                           const std::vector<std::string>& args) {
    return check::runOnDevices(FERNLOW_PROGRAM, args, devices);
}

const std::string kFullHeader = check_model::gemmHeader("", true);
const std::string kFloat8Header = check_model::gemmHeader("", false);

std::vector<std::string> tableLines(const std::string& out) { return check::resultTable(out).lines; }

std::string row(const std::string& config, const std::string& type, bool runs,
                const std::string& gflops) {
    const check_model::Input input = check_model::inputNamed(type);
    return config + ", " + check_model::rowTypes(input) + ", " + figures(input, runs, gflops);
}

std::string emulationRow(const check_model::Device& device, const check_model::TestCase& test) {
    return check_model::caseColumns(test.entry, test.c) +
           figures(test.entry.input, check_model::hasInstances(test.entry, device), "0.0335544");
}

}  // namespace fernlow
