/*
 * Builds the expected suite list of the program as products of inputs, tile blocks, layouts and
 * blocks per wave. The benchmark suites come first, one per layout and shape, followed by the
 * smoke and regression suites flagged as emulation, which each span all layouts. The order of the
 * pushes is the registration order that catalogue() promises, and the names must match the
 * program's listing exactly, including a leading underscore.
 */
#include "elkvar_catalogue.hpp"

namespace elkvar {

namespace {

using check_model::Block;

check_model::Catalogue makeCatalogue() {
    using check_model::product;
    const std::vector<Input> all = check_model::everyInput();
    const std::vector<Input> firstTen = check_model::inputsButF64();
    const std::vector<std::string>& layouts = check_model::abLayouts();
    std::vector<Suite> suites;
    for (const std::string& ab : layouts) {
        const std::string name = "_16x16_" + ab + "_";
        suites.push_back({name + "1x1", false, product(all, {{16, 16}, {16, 32}, {16, 64}}, {ab}, 1, 1)});
        // Only the NN 2x2 suite carries depth 64.
        const std::vector<Block> twoByTwo = ab == "NN"
                                                ? std::vector<Block>{{16, 16}, {16, 32}, {16, 64}}
                                                : std::vector<Block>{{16, 16}, {16, 32}};
        suites.push_back({name + "2x2", false, product(all, twoByTwo, {ab}, 2, 2)});
        suites.push_back({name + "4x4", false, product(all, {{16, 16}}, {ab}, 4, 4)});
    }
    for (const std::string& ab : layouts) {
        const std::string name = "_32x32_" + ab + "_";
        // The 32x32 suites leave f64 out and have no 4x4 shape; depth 32 appears with one block
        // per wave only.
        suites.push_back({name + "1x1", false, product(firstTen, {{32, 16}, {32, 32}}, {ab}, 1, 1)});
        suites.push_back({name + "2x2", false, product(firstTen, {{32, 16}}, {ab}, 2, 2)});
    }
    // With 12 suites of 16x16 and 8 of 32x32 before it and 2 regression suites after it, this list
    // has to supply 9 for the total of 31.
    for (const check_model::SmokeInput& s : check_model::nonCooperativeSmokeInputs()) {
        suites.push_back({std::string("_EmulationSmoke_16x16_4x2_") + s.pair, true,
                          product({s.input}, s.blocks, layouts, 4, 2)});
    }
    // Unlike the suites above, the regression names have no leading underscore.
    suites.push_back({"EmulationRegression_16x16_4x2", true,
                      product(all, {{16, 16}, {16, 32}}, layouts, 4, 2)});
    suites.push_back(
        {"EmulationRegression_32x32_4x2", true, product(firstTen, {{32, 16}}, layouts, 4, 2)});
    return {"Gemm_PGR0_LB0_MP0_MB_NC", suites};
}

}  // namespace

const check_model::Catalogue& catalogue() {
    static const check_model::Catalogue elkvar = makeCatalogue();
    return elkvar;
}

}  // namespace elkvar
