/*
 * Builds the expected suite lists of the two kernel catalogues. dunmereSuites() and
 * corvaneSuites() choose types, blocks, layouts and configurations for each suite, and product()
 * expands them into kernel entries through nested loops. The type list is read once from
 * check_model::inputs() and shared. Order matters throughout, because test indices are later
 * assigned by position, so moving a suite, a loop or a list element changes the expected names.
 * The lists do not depend on a device until keptEntries() filters one suite for it.
 */
#include "catalogue_model.hpp"

#include <array>

namespace catalogue_model {

namespace {

struct Block {
    unsigned m, n, k;
};

// The list is built on the first call and then reused, so the returned reference stays valid. The
// output type is entered twice, as output and as compute type.
const std::vector<TypeTriple>& allEleven() {
    static const std::vector<TypeTriple> types = [] {
        std::vector<TypeTriple> triples;
        for (const check_model::InputInfo& info : check_model::inputs()) {
            triples.push_back({info.name, info.output, info.output, info.bytes, info.fp8});
        }
        return triples;
    }();
    return types;
}

// Drops what follows the tenth input, so which type is left out depends on the order of
// check_model::inputs(). The list must hold at least ten entries.
std::vector<TypeTriple> firstTen() { return {allEleven().begin(), allEleven().begin() + 10}; }

// The name must match the results-table spelling exactly, including forms such as "f8(fnuz)". An
// unknown name gives an empty list, and hence a suite without entries, not an error.
std::vector<TypeTriple> only(const std::string& input) {
    for (const TypeTriple& t : allEleven()) {
        if (t.input == input) return {t};
    }
    return {};
}

// The ordered product, outermost first: types, block, A/B layouts, LDS
// layout (row-major first), configuration, blocks per wave.
std::vector<KernelEntry> product(const std::vector<TypeTriple>& types,
                                 const std::vector<Block>& blocks,
                                 const std::vector<std::string>& layouts,
                                 const std::vector<std::string>& configs, unsigned blocksPerWave) {
    // The entry count is types x blocks x layouts x 2 x configurations. The f16 smoke suite, for
    // example, has 1 x 2 x 4 x 2 x 3 = 48.
    std::vector<KernelEntry> entries;
    for (const TypeTriple& t : types) {
        for (const Block& b : blocks) {
            for (const std::string& ab : layouts) {
                for (char lds : {'T', 'N'}) {
                    for (const std::string& config : configs) {
                        // Each layout string must have two characters, A then B. The single
                        // blocks-per-wave value fills both the X and the Y count.
                        entries.push_back({t, b.m, b.n, b.k, ab[0], ab[1], lds, config,
                                           blocksPerWave, blocksPerWave});
                    }
                }
            }
        }
    }
    return entries;
}

const std::array<std::string, 4> kLayouts = {"NN", "NT", "TN", "TT"};

// The shift is meant for upper-case letters only; the one caller passes layout pairs, turning "NT"
// into "nt".
std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

std::vector<Suite> dunmereSuites() {
    const std::vector<std::string> three = {"Block_LdsNT", "Block_LdsTN", "Block_LdsRF"};
    const std::vector<std::string> two = {"Block_LdsNT", "Block_LdsTN"};
    std::vector<Suite> suites;
    for (const std::string& ab : kLayouts) {
        for (unsigned b : {1u, 2u, 4u}) {
            suites.push_back({"BLK_16x16_" + ab + "_" + std::to_string(b) + "x" + std::to_string(b),
                              "RunKernel", false,
                              product(allEleven(), {{16, 16, 16}}, {ab}, three, b)});
        }
    }
    for (const std::string& ab : kLayouts) {
        for (unsigned b : {1u, 2u}) {
            // Block_LdsRF is listed for 32x32 blocks only with one block per wave; the 2x2 suites
            // have two configurations.
            suites.push_back({"BLK_32x32_" + ab + "_" + std::to_string(b) + "x" + std::to_string(b),
                              "RunKernel", false,
                              product(firstTen(), {{32, 32, 16}}, {ab}, b == 1 ? three : two, b)});
        }
    }
    const std::vector<std::string> allLayouts(kLayouts.begin(), kLayouts.end());
    const struct {
        const char* suffix;
        const char* input;
        std::vector<Block> blocks;
    } smoke[] = {
        {"F16F32", "f16", {{16, 16, 16}, {32, 32, 16}}},
        {"BF16F32", "bf16", {{16, 16, 16}, {32, 32, 16}}},
        {"I8I32", "i8", {{16, 16, 32}, {32, 32, 16}}},
        {"F32F32", "f32", {{16, 16, 16}, {32, 32, 16}}},
        {"F64F64", "f64", {{16, 16, 16}}},
        {"F8F32", "f8", {{16, 16, 32}}},
        {"BF8F32", "bf8", {{16, 16, 32}}},
        {"F8fnuzF32", "f8(fnuz)", {{16, 16, 32}}},
        {"BF8fnuzF32", "bf8(fnuz)", {{16, 16, 32}}},
    };
    // Unlike the suites above, each smoke suite holds all four layouts, so there is one per type.
    // The name says 16x16 even where the list also contains 32x32 blocks.
    for (const auto& s : smoke) {
        suites.push_back({std::string("Emulation_Smoke_Block_LK_16x16_2x2_") + s.suffix,
                          "RunKernelWithoutWarmup", true,
                          product(only(s.input), s.blocks, allLayouts, three, 2)});
    }
    for (const std::string& ab : kLayouts) {
        suites.push_back({"EmulationRegression_BLK_16x16_" + lower(ab) + "_2x2",
                          "RunKernelWithoutWarmup", true,
                          product(allEleven(), {{16, 16, 16}}, {ab}, three, 2)});
    }
    return suites;
}

std::vector<Suite> corvaneSuites() {
    const std::vector<std::string> configs = {"Wave_LdsNT", "Wave_LdsTN"};
    // K = 32 is paired with 16x16 blocks only in the 1x1 suites; the 2x2 and 4x4 suites below use
    // K = 16.
    const std::vector<Block> deep = {{16, 16, 16}, {16, 16, 32}};
    std::vector<Suite> suites;
    // The four suites of one layout are registered together before the next layout starts, and the
    // 32x32 suites follow after all of them.
    for (const std::string& ab : kLayouts) {
        const std::string base = "WV_16x16_" + ab + "_";
        suites.push_back(
            {base + "1x1_F64", "RunKernel", false, product(only("f64"), deep, {ab}, configs, 1)});
        suites.push_back(
            {base + "1x1_Medium", "RunKernel", false, product(firstTen(), deep, {ab}, configs, 1)});
        suites.push_back({base + "2x2", "RunKernel", false,
                          product(allEleven(), {{16, 16, 16}}, {ab}, configs, 2)});
        suites.push_back({base + "4x4", "RunKernel", false,
                          product(allEleven(), {{16, 16, 16}}, {ab}, configs, 4)});
    }
    for (const std::string& ab : kLayouts) {
        for (unsigned b : {1u, 2u}) {
            suites.push_back({"WV_32x32_" + ab + "_" + std::to_string(b) + "x" + std::to_string(b),
                              "RunKernel", false,
                              product(firstTen(), {{32, 32, 16}}, {ab}, configs, b)});
        }
    }
    return suites;
}

std::vector<KernelEntry> keptEntries(const Suite& suite, const Device& device) {
    std::vector<KernelEntry> kept;
    for (const KernelEntry& e : suite.entries) {
        // Entries without an 8-bit float input stay on any device; the others need the device's
        // own kind. Relative order is preserved, and a suite made up only of 8-bit float entries
        // can come out empty.
        if (e.types.fp8 == Fp8Kind::None || e.types.fp8 == device.fp8) kept.push_back(e);
    }
    return kept;
}

}  // namespace catalogue_model
