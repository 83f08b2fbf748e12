#include "elkvar_catalogue.hpp"

#include <initializer_list>
#include <stdexcept>

namespace elkvar {

namespace {

const std::vector<Input> kAllEleven = {Input::F8,  Input::F8Fnuz, Input::BF8, Input::BF8Fnuz,
                                       Input::I8,  Input::BF16,   Input::F16, Input::H16,
                                       Input::F32, Input::XF32,   Input::F64};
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

bool isFnuz(Input input) { return input == Input::F8Fnuz || input == Input::BF8Fnuz; }
bool isOcp(Input input) { return input == Input::F8 || input == Input::BF8; }

const char* inputName(Input input) {
    switch (input) {
        case Input::F8: return "f8";
        case Input::F8Fnuz: return "f8(fnuz)";
        case Input::BF8: return "bf8";
        case Input::BF8Fnuz: return "bf8(fnuz)";
        case Input::I8: return "i8";
        case Input::BF16: return "bf16";
        case Input::F16: return "f16";
        case Input::H16: return "h16";
        case Input::F32: return "f32";
        case Input::XF32: return "xf32";
        case Input::F64: return "f64";
    }
    return "?";
}

const char* outputName(Input input) {
    if (input == Input::I8) return "i32";
    if (input == Input::F64) return "f64";
    return "f32";
}

bool in(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* candidate : names) {
        if (name == candidate) return true;
    }
    return false;
}

bool oneOf(uint32_t value, std::initializer_list<uint32_t> values) {
    for (uint32_t candidate : values) {
        if (value == candidate) return true;
    }
    return false;
}

}  // namespace

Device device(const std::string& name) {
    const bool tarn = name.rfind("tarn", 0) == 0;
    Device::Fp8 fp8 = Device::Fp8::None;
    if (name == "tarnc") fp8 = Device::Fp8::Fnuz;
    if (in(name, {"tarnd", "lumei", "lumej", "pyraa", "pyrab", "pyrac"})) fp8 = Device::Fp8::Ocp;
    return {name, tarn ? 64u : 32u, fp8};
}

const std::vector<Suite>& suites() {
    static const std::vector<Suite> all = makeSuites();
    return all;
}

const Suite& suite(const std::string& name) {
    for (const Suite& candidate : suites()) {
        if (candidate.name == name) return candidate;
    }
    throw std::invalid_argument("no suite " + name);
}

std::vector<Entry> keptEntries(const Suite& suite, const Device& device) {
    std::vector<Entry> kept;
    for (const Entry& entry : suite.entries) {
        if (isOcp(entry.input) && device.fp8 != Device::Fp8::Ocp) continue;
        if (isFnuz(entry.input) && device.fp8 != Device::Fp8::Fnuz) continue;
        kept.push_back(entry);
    }
    return kept;
}

std::vector<Case> suiteCases(const Suite& suite, const Device& device) {
    const uint32_t ws = device.waveSize;
    if (suite.emulation) return {{2 * ws, 2, 256, 256, 256}};
    const uint32_t sizes[][3] = {{64, 64, 1024},     {32, 64, 1024},     {64, 32, 1024},
                                 {256, 256, 1024},   {2048, 64, 1024},   {64, 2048, 1024},
                                 {512, 512, 512},    {1024, 1024, 1024}, {2048, 2048, 2048},
                                 {2560, 2560, 2560}, {3072, 3072, 3072}, {3584, 3584, 3584},
                                 {4096, 4096, 4096}, {5120, 5120, 5120}};
    const uint32_t blocks[][2] = {{ws, 4}, {2 * ws, 2}, {4 * ws, 1}};
    std::vector<Case> cases;
    for (const auto& block : blocks) {
        for (const auto& size : sizes) {
            cases.push_back({block[0], block[1], size[0], size[1], size[2]});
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
    if (entry.blockM != entry.blockN) return false;
    const std::string& target = device.name;
    const bool tarn = device.waveSize == 64;
    const bool ocpWave32 = in(target, {"lumei", "lumej", "pyraa", "pyrab", "pyrac"});
    const uint32_t edge = entry.blockM;
    const uint32_t k = entry.blockK;
    switch (entry.input) {
        case Input::F8:
        case Input::BF8:
            if (edge == 16 && k == 16) return ocpWave32;
            if (edge == 16 && oneOf(k, {32, 64})) return ocpWave32 || target == "tarnd";
            if (edge == 32 && oneOf(k, {16, 32})) return target == "tarnd";
            return false;
        case Input::F8Fnuz:
        case Input::BF8Fnuz:
            if (edge == 16 && oneOf(k, {32, 64})) return target == "tarnc";
            if (edge == 32 && oneOf(k, {16, 32})) return target == "tarnc";
            return false;
        case Input::I8:
            if (edge == 16 && k == 16) return !in(target, {"tarnc", "tarnd"});
            if (edge == 16 && oneOf(k, {32, 64})) return true;
            if (edge == 32 && oneOf(k, {16, 32})) return tarn;
            return false;
        case Input::BF16:
        case Input::F16:
        case Input::H16:
            if (edge == 16 && oneOf(k, {16, 32, 64})) return true;
            if (edge == 32 && oneOf(k, {16, 32})) return tarn;
            return false;
        case Input::F32:
            if (edge == 16 && oneOf(k, {4, 16, 32, 64})) return tarn;
            if (edge == 32 && oneOf(k, {16, 32})) return tarn;
            return false;
        case Input::XF32:
            if ((edge == 16 && oneOf(k, {16, 32, 64})) || (edge == 32 && oneOf(k, {16, 32}))) {
                return target == "tarnc";
            }
            return false;
        case Input::F64:
            if (edge == 16 && oneOf(k, {4, 16, 32, 64})) {
                return in(target, {"tarnb", "tarnc", "tarnd"});
            }
            return false;
    }
    return false;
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
    std::string line =
        "BlocksX, BlocksY, TBlkX, TBlkY, BlkM, BlkN, BlkK, MatM, MatN, MatK, alpha, lda, ldb, "
        "beta, ldc, ldd, LytA_LytB_LytC_LytD, Ti_To_Tc, elapsedMs, Problem Size(GFlops), "
        "TFlops/s, Efficiency(%), ";
    if (measuredColumns(input) == 7) line += "Vantor TFlops/s(%), Vantor Efficiency(%), ";
    return line + "Result";
}

std::string rowPrefix(const Entry& entry, const Case& c) {
    auto n = [](uint32_t value) { return std::to_string(value) + ", "; };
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
    if (measuredColumns(entry.input) == 7) row += "n/a, n/a, ";
    return row + "SKIPPED";
}

size_t measuredColumns(Input input) { return isOcp(input) || isFnuz(input) ? 5 : 7; }

}  // namespace elkvar
