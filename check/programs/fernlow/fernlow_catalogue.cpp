/*
 * Builds the list of suites that fernlow's test listing is compared with, each one a product of
 * element types, block shapes and layouts. makeCatalogue appends the benchmark suites by layout,
 * then smoke, then regression, and that order is the expected registration order. catalogue hands
 * out the one built copy.
 */
#include "fernlow_catalogue.hpp"

namespace fernlow {

namespace {

using check_model::Block;
using check_model::Input;
using check_model::Suite;

check_model::Catalogue makeCatalogue() {
    const auto product = [](const std::vector<Input>& types, const std::vector<Block>& blocks,
                            const std::vector<std::string>& layouts) {
        return check_model::product(types, blocks, layouts, 1, 1);
    };
    const std::vector<Input> all = check_model::everyInput();
    const std::vector<Input> firstTen = check_model::inputsButF64();
    const std::vector<std::string>& layouts = check_model::abLayouts();
    const std::vector<Block> blocks16 = {{16, 16}, {16, 32}, {16, 64}};
    const std::vector<Block> blocks32 = {{32, 16}, {32, 32}};
    std::vector<Suite> suites;
    for (const std::string& ab : layouts) {
        suites.push_back({"_16x16_" + ab, false, product(all, blocks16, {ab})});
    }
    for (const std::string& ab : layouts) {
        suites.push_back({"_32x32_" + ab, false, product(firstTen, blocks32, {ab})});
    }
    for (const check_model::SmokeInput& s : check_model::nonCooperativeSmokeInputs()) {
        suites.push_back({std::string("EmulationSmoke_16x16_2x2_") + s.pair, true,
                          product({s.input}, s.blocks, layouts)});
    }
    // Holds the entries of the four _16x16_ suites together, so a change to blocks16 alters both.
    suites.push_back({"EmulationRegression_16x16", true, product(all, blocks16, layouts)});
    suites.push_back({"EmulationRegression_32x32", true, product(firstTen, blocks32, layouts)});
    return {"Gemm_PGR0_LB0_MP0_SB_NC", suites};
}

}  // namespace

const check_model::Catalogue& catalogue() {
    // Built on the first call, so globals in other files can use it in their initialisers, as
    // kPrefix does.
    static const check_model::Catalogue fernlow = makeCatalogue();
    return fernlow;
}

}  // namespace fernlow
