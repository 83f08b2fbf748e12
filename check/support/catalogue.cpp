#include "catalogue.hpp"

#include <stdexcept>

namespace check_model {

const Suite& Catalogue::suite(const std::string& name) const {
    for (const Suite& candidate : suites) {
        if (candidate.name == name) return candidate;
    }
    throw std::invalid_argument("no suite " + name);
}

std::vector<Input> everyInput() {
    std::vector<Input> all;
    for (const InputInfo& info : inputs()) all.push_back(info.input);
    return all;
}

std::vector<Input> inputsButF64() {
    std::vector<Input> all = everyInput();
    all.pop_back();
    return all;
}

const std::vector<std::string>& abLayouts() {
    static const std::vector<std::string> layouts = {"NN", "NT", "TN", "TT"};
    return layouts;
}

namespace {

// The entries of one type, block and layout pair: one plain entry, or the
// cooperative ones for each shared-memory layout and configuration.
void addEntries(std::vector<Entry>& entries, Input input, const Block& block,
                const std::string& ab, const std::vector<std::string>* configs,
                uint32_t blocksX, uint32_t blocksY) {
    const Entry plain{input, block.edge, block.edge, block.depth, ab[0], ab[1], blocksX, blocksY, 0, {}};
    if (configs == nullptr) {
        entries.push_back(plain);
        return;
    }
    for (char lds : {'T', 'N'}) {
        for (const std::string& config : *configs) {
            Entry entry = plain;
            entry.lds = lds;
            entry.config = config;
            entries.push_back(entry);
        }
    }
}

std::vector<Entry> entriesOf(const std::vector<Input>& types, const std::vector<Block>& blocks,
                             const std::vector<std::string>& layouts,
                             const std::vector<std::string>* configs, uint32_t blocksX,
                             uint32_t blocksY) {
    std::vector<Entry> entries;
    for (Input input : types) {
        for (const Block& block : blocks) {
            for (const std::string& ab : layouts) {
                addEntries(entries, input, block, ab, configs, blocksX, blocksY);
            }
        }
    }
    return entries;
}

}  // namespace

const std::vector<SmokeInput>& nonCooperativeSmokeInputs() {
    static const std::vector<SmokeInput> inputs = {
        {"F16F32", Input::F16, {{16, 16}, {32, 8}}},  {"BF16F32", Input::BF16, {{16, 16}, {32, 8}}},
        {"I8I32", Input::I8, {{32, 16}, {16, 32}}},   {"F32F32", Input::F32, {{16, 4}, {32, 2}}},
        {"F64F64", Input::F64, {{16, 4}}},            {"F8F32", Input::F8, {{16, 32}}},
        {"BF8F32", Input::BF8, {{16, 32}}},           {"F8fnuzF32", Input::F8Fnuz, {{16, 32}}},
        {"BF8fnuzF32", Input::BF8Fnuz, {{16, 32}}},
    };
    return inputs;
}

std::vector<Entry> product(const std::vector<Input>& types, const std::vector<Block>& blocks,
                           const std::vector<std::string>& layouts, uint32_t blocksX,
                           uint32_t blocksY) {
    return entriesOf(types, blocks, layouts, nullptr, blocksX, blocksY);
}

std::vector<Entry> cooperativeProduct(const std::vector<Input>& types,
                                      const std::vector<Block>& blocks,
                                      const std::vector<std::string>& layouts,
                                      const std::vector<std::string>& configs,
                                      uint32_t blocksPerWave) {
    return entriesOf(types, blocks, layouts, &configs, blocksPerWave, blocksPerWave);
}

std::vector<Entry> keptEntries(const Suite& suite, const Device& device) {
    std::vector<Entry> kept;
    for (const Entry& entry : suite.entries) {
        if (keptOn(entry.input, device)) kept.push_back(entry);
    }
    return kept;
}

std::vector<Case> suiteCases(const Suite& suite, const Device& device) {
    const uint32_t w = device.waveSize;
    if (suite.emulation) return {{2 * w, 2, 256, 256, 256}};
    std::vector<Case> cases;
    for (const ThreadBlock& block : threadBlocks(w)) {
        for (const ProblemSize& size : problemSizes()) {
            cases.push_back({block.x, block.y, size.m, size.n, size.k});
        }
    }
    return cases;
}

std::string testName(const Catalogue& catalogue, const Suite& suite, size_t index) {
    return catalogue.prefix + "/" + suite.name + "." +
           (suite.emulation ? "RunKernelWithoutWarmup" : "RunKernel") + "/" +
           std::to_string(index);
}

std::vector<TestCase> expectedTests(const Catalogue& catalogue, const Suite& suite,
                                    const Device& device) {
    const std::vector<Case> cases = suiteCases(suite, device);
    std::vector<TestCase> tests;
    size_t index = 0;
    for (const Entry& entry : keptEntries(suite, device)) {
        for (const Case& c : cases) {
            tests.push_back({testName(catalogue, suite, index), index, suite.emulation, entry, c});
            ++index;
        }
    }
    return tests;
}

std::vector<TestCase> expectedTests(const Catalogue& catalogue, const Device& device) {
    std::vector<TestCase> tests;
    for (const Suite& suite : catalogue.suites) {
        for (TestCase& test : expectedTests(catalogue, suite, device)) {
            tests.push_back(std::move(test));
        }
    }
    return tests;
}

TestCase testAt(const Catalogue& catalogue, const Suite& suite, const Device& device, size_t index) {
    const std::vector<Case> cases = suiteCases(suite, device);
    const Entry entry = keptEntries(suite, device).at(index / cases.size());
    return {testName(catalogue, suite, index), index, suite.emulation, entry, cases[index % cases.size()]};
}

std::vector<std::string> testNames(const std::vector<TestCase>& tests) {
    std::vector<std::string> names;
    names.reserve(tests.size());
    for (const TestCase& test : tests) names.push_back(test.name);
    return names;
}

bool hasInstances(const Entry& entry, const Device& device) {
    return entry.blockM == entry.blockN &&
           hasInstances(entry.input, entry.blockM, entry.blockK, device);
}

bool tilesFit(const Entry& entry, const Case& c, uint32_t waveSize) {
    const uint32_t tileX = c.tBlockX * entry.blockM * entry.blocksX / waveSize;
    const uint32_t tileY = c.tBlockY * entry.blockN * entry.blocksY;
    return tileX <= c.m && tileY <= c.n && c.k >= entry.blockK;
}

std::string rowTypes(Input input) { return infoOf(input).rowTypes; }

std::string layoutColumn(const Entry& entry) {
    return std::string(1, entry.layoutA) + "_" + entry.layoutB + "_N_N";
}

std::string caseColumns(const Entry& entry, const Case& c) {
    auto n = [](uint32_t value) { return std::to_string(value) + ", "; };
    const uint32_t lda = entry.rowMajorA() ? c.k : c.m;
    const uint32_t ldb = entry.rowMajorB() ? c.n : c.k;
    return n(c.tBlockX) + n(c.tBlockY) + n(entry.blockM) + n(entry.blockN) + n(entry.blockK) +
           n(c.m) + n(c.n) + n(c.k) + "2, " + n(lda) + n(ldb) + "2, " + n(c.m) + n(c.m) +
           layoutColumn(entry) + ", " + rowTypes(entry.input) + ", ";
}

std::string skippedColumns(Input input) {
    return std::string("n/a, n/a, n/a, n/a, ") + (isFloat8(input) ? "" : "n/a, n/a, ") + "SKIPPED";
}

}  // namespace check_model
