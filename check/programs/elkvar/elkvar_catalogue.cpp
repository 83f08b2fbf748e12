/*
 * Works out the expected tests and printed rows from suite tables that are built once and do not
 * depend on a device. keptEntries then drops what a device lacks and suiteCases supplies thread
 * blocks and sizes, so the test names follow from the product of the two counts. For an entry and
 * a case, admitted tells whether it should run, and header, rowPrefix and skippedRow give the text
 * to compare with. Order matters throughout, since a test is named by its suite and index alone.
 */
#include "elkvar_catalogue.hpp"

#include <stdexcept>

namespace elkvar {

namespace {

const std::vector<Input> kAllEleven = [] {
    std::vector<Input> all;
    for (const check_model::InputInfo& info : check_model::inputs()) all.push_back(info.input);
    return all;
}();
// Drops the last input of the shared table for the 32x32 suites, so the order of that table
// matters. It copies from kAllEleven and must stay defined after it.
const std::vector<Input> kFirstTen(kAllEleven.begin(), kAllEleven.end() - 1);

struct Ab {
    bool rowMajorA, rowMajorB;
};
const Ab kNN{false, false}, kNT{false, true}, kTN{true, false}, kTT{true, true};
const std::vector<Ab> kAllAb = {kNN, kNT, kTN, kTT};

struct Tile {
    uint32_t edge, depth;
};

// Types outermost, then tiles, then A/B layouts.
std::vector<Entry> product(const std::vector<Input>& types, const std::vector<Tile>& tiles,
                           const std::vector<Ab>& layouts, uint32_t blocksX, uint32_t blocksY) {
    std::vector<Entry> entries;
    for (Input input : types) {
        for (const Tile& tile : tiles) {
            for (const Ab& ab : layouts) {
                entries.push_back({input, tile.edge, tile.edge, tile.depth, ab.rowMajorA,
                                   ab.rowMajorB, blocksX, blocksY});
            }
        }
    }
    return entries;
}

std::vector<Suite> makeSuites() {
    std::vector<Suite> all;
    const std::pair<const char*, Ab> layouts[] = {
        {"NN", kNN}, {"NT", kNT}, {"TN", kTN}, {"TT", kTT}};
    // Registration order is part of the result: 1x1, 2x2 and 4x4 for each layout pair give 12
    // suites, the 32x32 loop adds 8, then come 9 smoke and 2 regression suites, 31 in all.
    for (const auto& [letters, ab] : layouts) {
        const std::string name = std::string("_16x16_") + letters + "_";
        const bool nn = std::string(letters) == "NN";
        all.push_back(
            {name + "1x1", false, product(kAllEleven, {{16, 16}, {16, 32}, {16, 64}}, {ab}, 1, 1)});
        // Only the NN 2x2 suite carries depth 64.
        const std::vector<Tile> twoByTwo = nn ? std::vector<Tile>{{16, 16}, {16, 32}, {16, 64}}
                                              : std::vector<Tile>{{16, 16}, {16, 32}};
        all.push_back({name + "2x2", false, product(kAllEleven, twoByTwo, {ab}, 2, 2)});
        all.push_back({name + "4x4", false, product(kAllEleven, {{16, 16}}, {ab}, 4, 4)});
    }
    for (const auto& [letters, ab] : layouts) {
        const std::string name = std::string("_32x32_") + letters + "_";
        all.push_back({name + "1x1", false, product(kFirstTen, {{32, 16}, {32, 32}}, {ab}, 1, 1)});
        all.push_back({name + "2x2", false, product(kFirstTen, {{32, 16}}, {ab}, 2, 2)});
    }
    const std::string smoke = "_EmulationSmoke_16x16_4x2_";
    // Each call appends one suite, so the order of the calls below is the registration order. F16
    // with two tiles and four layout pairs gives 8 entries.
    auto smokeSuite = [&](const char* pair, Input input, std::vector<Tile> tiles) {
        all.push_back({smoke + pair, true, product({input}, tiles, kAllAb, 4, 2)});
    };
    smokeSuite("F16F32", Input::F16, {{16, 16}, {32, 8}});
    smokeSuite("BF16F32", Input::BF16, {{16, 16}, {32, 8}});
    smokeSuite("I8I32", Input::I8, {{32, 16}, {16, 32}});
    smokeSuite("F32F32", Input::F32, {{16, 4}, {32, 2}});
    smokeSuite("F64F64", Input::F64, {{16, 4}});
    smokeSuite("F8F32", Input::F8, {{16, 32}});
    smokeSuite("BF8F32", Input::BF8, {{16, 32}});
    smokeSuite("F8fnuzF32", Input::F8Fnuz, {{16, 32}});
    smokeSuite("BF8fnuzF32", Input::BF8Fnuz, {{16, 32}});
    all.push_back({"EmulationRegression_16x16_4x2", true,
                   product(kAllEleven, {{16, 16}, {16, 32}}, kAllAb, 4, 2)});
    all.push_back(
        {"EmulationRegression_32x32_4x2", true, product(kFirstTen, {{32, 16}}, kAllAb, 4, 2)});
    return all;
}

const char* inputName(Input input) { return check_model::infoOf(input).name; }
const char* outputName(Input input) { return check_model::infoOf(input).output; }

}  // namespace

Device device(const std::string& name) {
    const check_model::Target& target = check_model::target(name);
    const Device::Fp8 fp8 = target.fp8 == check_model::Fp8Kind::Ocp    ? Device::Fp8::Ocp
                            : target.fp8 == check_model::Fp8Kind::Fnuz ? Device::Fp8::Fnuz
                                                                       : Device::Fp8::None;
    return {target.name, target.waveSize, fp8};
}

const std::vector<Suite>& suites() {
    static const std::vector<Suite> all = makeSuites();
    return all;
}

// The returned reference points into the static table and stays valid; an unknown name throws
// instead of giving an empty suite.
const Suite& suite(const std::string& name) {
    for (const Suite& candidate : suites()) {
        if (candidate.name == name) return candidate;
    }
    throw std::invalid_argument("no suite " + name);
}

std::vector<Entry> keptEntries(const Suite& suite, const Device& device) {
    std::vector<Entry> kept;
    const check_model::Target& target = check_model::target(device.name);
    // Order is kept but gaps close up, so a kernel's test index can differ between devices.
    for (const Entry& entry : suite.entries) {
        if (check_model::keptOn(entry.input, target)) kept.push_back(entry);
    }
    return kept;
}

std::vector<Case> suiteCases(const Suite& suite, const Device& device) {
    const uint32_t ws = device.waveSize;
    // An emulation suite has one case, so the test index equals the position among the kept
    // entries. The thread block is 128x2 on wave 64 and 64x2 on wave 32.
    if (suite.emulation) return {{2 * ws, 2, 256, 256, 256}};
    std::vector<Case> cases;
    // Sizes vary fastest: all sizes of one thread block come before the next block.
    for (const check_model::ThreadBlock& block : check_model::threadBlocks(ws)) {
        for (const check_model::ProblemSize& size : check_model::problemSizes()) {
            cases.push_back({block.x, block.y, size.m, size.n, size.k});
        }
    }
    return cases;
}

std::string testName(const Suite& suite, size_t index) {
    return std::string(kPrefix) + "/" + suite.name + "." +
           (suite.emulation ? "RunKernelWithoutWarmup" : "RunKernel") + "/" + std::to_string(index);
}

std::vector<std::string> testNames(const Suite& suite, const Device& device) {
    const size_t count = keptEntries(suite, device).size() * suiteCases(suite, device).size();
    std::vector<std::string> names;
    for (size_t index = 0; index < count; ++index) names.push_back(testName(suite, index));
    return names;
}

bool hasInstance(const Entry& entry, const Device& device) {
    // hasInstances receives one block edge only, so unequal edges are turned down here first.
    return entry.blockM == entry.blockN &&
           check_model::hasInstances(entry.input, entry.blockM, entry.blockK,
                                     check_model::target(device.name));
}

bool admitted(const Entry& entry, const Case& testCase, const Device& device) {
    // The catalogue's thread blocks are whole waves, so the tiles do not
    // depend on the wave size.
    const uint32_t tileX = testCase.tBlockX / device.waveSize * entry.blockM * entry.blocksX;
    const uint32_t tileY = testCase.tBlockY * entry.blockN * entry.blocksY;
    const bool sizesFit = tileX <= testCase.m && tileY <= testCase.n && testCase.k >= entry.blockK;
    return sizesFit && hasInstance(entry, device);
}

std::string header(Input input) {
    // Seven columns mean the BLAS reference pair is printed, so the same count picks the header
    // form.
    return check_model::gemmHeader("BlocksX, BlocksY, ", measuredColumns(input) == 7);
}

std::string rowPrefix(const Entry& entry, const Case& c) {
    auto n = [](uint32_t value) { return std::to_string(value) + ", "; };
    // A is m by k and B is k by n, so the stride is the row length when row-major and the column
    // length otherwise. For size (64, 32, 1024), N_N gives 64 and 1024, T_T gives 1024 and 32.
    const uint32_t lda = entry.rowMajorA ? c.k : c.m;
    const uint32_t ldb = entry.rowMajorB ? c.n : c.k;
    return n(entry.blocksX) + n(entry.blocksY) + n(c.tBlockX) + n(c.tBlockY) + n(entry.blockM) +
           n(entry.blockN) + n(entry.blockK) + n(c.m) + n(c.n) + n(c.k) + "2, " + n(lda) + n(ldb) +
           "2, " + n(c.m) + n(c.m) + (entry.rowMajorA ? "T" : "N") + "_" +
           (entry.rowMajorB ? "T" : "N") + "_N_N, " + inputName(entry.input) + "_" +
           outputName(entry.input) + "_" + outputName(entry.input) + ", ";
}

std::string skippedRow(const Entry& entry, const Case& testCase) {
    std::string row = rowPrefix(entry, testCase) + "n/a, n/a, n/a, n/a, ";
    // With the result this makes 4 + 2 + 1 = 7 columns, or 5 for 8-bit floats, the same numbers
    // measuredColumns returns.
    if (measuredColumns(entry.input) == 7) row += "n/a, n/a, ";
    return row + "SKIPPED";
}

size_t measuredColumns(Input input) { return check_model::isFloat8(input) ? 5 : 7; }

}  // namespace elkvar
