// What elkvar's catalogue holds and what each case prints, worked out from
// the suite tables and the built-instance rules alone, for comparison with
// the program's listing and rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "check_model.hpp"

namespace elkvar {

// An emulated device: KORZEL_DEVICE name, wave size and its 8-bit floats.
struct Device {
    enum class Fp8 { None, Ocp, Fnuz };
    std::string name;
    uint32_t waveSize;
    Fp8 fp8;
};
Device device(const std::string& name);

using Input = check_model::Input;

struct Entry {
    Input input;
    uint32_t blockM, blockN, blockK;
    bool rowMajorA, rowMajorB;
    uint32_t blocksX, blocksY;
};

struct Suite {
    std::string name;
    bool emulation;  // one case per kernel, run without warm-up
    std::vector<Entry> entries;
};

// The 31 suites in registration order.
const std::vector<Suite>& suites();
const Suite& suite(const std::string& name);

inline constexpr const char* kPrefix = "Gemm_PGR0_LB0_MP0_MB_NC";

// The entries the device keeps: those of an 8-bit float kind it lacks go.
std::vector<Entry> keptEntries(const Suite& suite, const Device& device);

struct Case {
    uint32_t tBlockX, tBlockY;
    uint32_t m, n, k;
};
// Thread blocks x sizes of a suite on the device, in index order.
std::vector<Case> suiteCases(const Suite& suite, const Device& device);

// "prefix/suite.test/index"
std::string testName(const Suite& suite, size_t index);
// Every test of the suite on the device, in index order.
std::vector<std::string> testNames(const Suite& suite, const Device& device);

// The device kernel of the entry exists on the device (any catalogue
// thread block is an admissible shape).
bool hasInstance(const Entry& entry, const Device& device);
// The case runs: one whole tile fits, K holds a block depth, and the
// device has the instance.
bool admitted(const Entry& entry, const Case& testCase, const Device& device);

// The header line of a kernel of this input, without its line end.
std::string header(Input input);
// The row's columns up to and including the element types, with the
// trailing ", ".
std::string rowPrefix(const Entry& entry, const Case& testCase);
// The whole row of a skipped case.
std::string skippedRow(const Entry& entry, const Case& testCase);
// Columns after the prefix in a row of a case that ran: four measured
// numbers, two more for the BLAS reference, and the result.
size_t measuredColumns(Input input);

}  // namespace elkvar
