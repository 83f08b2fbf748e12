// The shape of a GEMM program's catalogue for the tests: its suites in
// registration order, each a list of kernel entries, which entries a device
// keeps, and the cases and test names that follow. Each program's tests
// hold only their suite tables, written with the products below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "check_model.hpp"

namespace check_model {

// One kernel class of a suite: a BlockM x BlockN x BlockK block, the
// layouts of A and B ('N' column-major, 'T' row-major; C and D are
// column-major) and the blocks per wave. Cooperative kernels also have a
// shared-memory layout ('T' or 'N') and a configuration name as printed
// ("Block_LdsRF"); the others leave them empty.
struct Entry {
    Input input;
    uint32_t blockM, blockN, blockK;
    char layoutA, layoutB;
    uint32_t blocksX, blocksY;
    char lds = 0;
    std::string config;

    bool rowMajorA() const { return layoutA == 'T'; }
    bool rowMajorB() const { return layoutB == 'T'; }
};

struct Suite {
    std::string name;
    bool emulation;  // one case per entry, run without warm-up
    std::vector<Entry> entries;  // in list order, before the 8-bit float rule
};

// A program's suites and the kernel-class prefix of its test names.
struct Catalogue {
    std::string prefix;  // "Gemm_PGR0_LB0_MP0_SB_NC"
    std::vector<Suite> suites;

    const Suite& suite(const std::string& name) const;
};

// A square block: edge x edge x depth.
struct Block {
    uint32_t edge, depth;
};

// The input types in catalogue order, and all of them but f64 (which only
// 16x16 blocks take).
std::vector<Input> everyInput();
std::vector<Input> inputsButF64();
// The A/B layouts "NN", "NT", "TN", "TT".
const std::vector<std::string>& abLayouts();

// One emulation smoke suite of the non-cooperative classes: its type-pair
// name, input type and blocks; both classes run the same nine.
struct SmokeInput {
    const char* pair;
    Input input;
    std::vector<Block> blocks;
};
const std::vector<SmokeInput>& nonCooperativeSmokeInputs();

// Entries in list order, outermost first: types, blocks, A/B layouts.
std::vector<Entry> product(const std::vector<Input>& types, const std::vector<Block>& blocks,
                           const std::vector<std::string>& layouts, uint32_t blocksX,
                           uint32_t blocksY);
// The cooperative form: then the shared-memory layout (row-major first) and
// the configurations, with as many blocks per wave each way.
std::vector<Entry> cooperativeProduct(const std::vector<Input>& types,
                                      const std::vector<Block>& blocks,
                                      const std::vector<std::string>& layouts,
                                      const std::vector<std::string>& configs,
                                      uint32_t blocksPerWave);

// The entries the kernel-list generator keeps on the device: those of an
// 8-bit float kind it lacks go.
std::vector<Entry> keptEntries(const Suite& suite, const Device& device);

// One case of an entry: thread block and problem size.
struct Case {
    uint32_t tBlockX, tBlockY;
    uint32_t m, n, k;
};

// The cases of every entry of the suite, in index order: the standard
// thread blocks times the standard sizes, or for an emulation suite the
// one case (2 w, 2) on 256 x 256 x 256.
std::vector<Case> suiteCases(const Suite& suite, const Device& device);

// "prefix/suite.RunKernel/index", or RunKernelWithoutWarmup for an
// emulation suite.
std::string testName(const Catalogue& catalogue, const Suite& suite, size_t index);

// One test of a program: its name, index in its suite, entry and case.
struct TestCase {
    std::string name;
    size_t index;
    bool emulation;
    Entry entry;
    Case c;
};

// Every test of the suites on the device, in registration and index order:
// entry k's cases take the indices from k times the cases per entry.
std::vector<TestCase> expectedTests(const Catalogue& catalogue, const Suite& suite,
                                    const Device& device);
std::vector<TestCase> expectedTests(const Catalogue& catalogue, const Device& device);
// The test of one index of the suite on the device.
TestCase testAt(const Catalogue& catalogue, const Suite& suite, const Device& device, size_t index);
std::vector<std::string> testNames(const std::vector<TestCase>& tests);

// The device has instances of the entry's block, by the instance table.
bool hasInstances(const Entry& entry, const Device& device);
// The grid of one tile fits the problem: tiles of (x / w) blocks by y
// blocks, each times the blocks per wave, and K holds one block depth.
bool tilesFit(const Entry& entry, const Case& c, uint32_t waveSize);

// "Ti_To_Tc" of the entry's input, and "LytA_LytB_LytC_LytD" of its
// layouts.
std::string rowTypes(Input input);
std::string layoutColumn(const Entry& entry);
// A row's columns from the thread block to the element types, with the
// trailing ", ": alpha and beta 2, the leading dimensions of the layouts.
std::string caseColumns(const Entry& entry, const Case& c);
// The columns of a skipped case after the element types: "n/a" for each
// figure (the BLAS reference's too, but for 8-bit floats) and "SKIPPED".
std::string skippedColumns(Input input);

}  // namespace check_model
