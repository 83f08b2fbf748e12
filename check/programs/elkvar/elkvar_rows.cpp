#include "elkvar_catalogue.hpp"

namespace elkvar {

bool admitted(const Entry& entry, const Case& testCase, const Device& device) {
    // The catalogue's thread blocks are whole waves, so the tiles do not
    // depend on the wave size.
    return check_model::tilesFit(entry, testCase, device.waveSize) &&
           check_model::hasInstances(entry, device);
}

std::string header(Input input) {
    return check_model::gemmHeader("BlocksX, BlocksY, ", measuredColumns(input) == 7);
}

std::string rowPrefix(const Entry& entry, const Case& c) {
    return std::to_string(entry.blocksX) + ", " + std::to_string(entry.blocksY) + ", " +
           check_model::caseColumns(entry, c);
}

std::string skippedRow(const Entry& entry, const Case& testCase) {
    return rowPrefix(entry, testCase) + check_model::skippedColumns(entry.input);
}

size_t measuredColumns(Input input) { return check_model::isFloat8(input) ? 5 : 7; }

}  // namespace elkvar
