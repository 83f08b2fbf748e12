/*
 * Builds two catalogues of kernel suites as nested products over A/B layouts, inputs, tile blocks,
 * configurations and blocks per wave. Each maker pushes suites in the order the programs are
 * expected to register them, so the loop nesting is part of the expected result and not a matter
 * of style. The flag in a suite separates emulation suites (true) from benchmark suites (false).
 * No device is consulted here; the tests hand a catalogue and a device to expectedTests, which
 * gives the tests for that device. dunmere() and corvane() build their catalogue on the first call
 * and then return the same object.
 */
#include "catalogue_model.hpp"

namespace catalogue_model {

namespace {

using check_model::Block;
using check_model::cooperativeProduct;
using check_model::Input;

// Shifts each character by the distance from 'A' to 'a' without a range check, so the text must
// hold upper-case letters only: "NT" becomes "nt", but a digit or an underscore would turn into
// another character.
std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string blocks(unsigned b) { return std::to_string(b) + "x" + std::to_string(b); }

check_model::Catalogue makeDunmere() {
    const std::vector<std::string>& layouts = check_model::abLayouts();
    const std::vector<Input> all = check_model::everyInput();
    const std::vector<Input> firstTen = check_model::inputsButF64();
    const std::vector<std::string> three = {"Block_LdsNT", "Block_LdsTN", "Block_LdsRF"};
    const std::vector<std::string> two = {"Block_LdsNT", "Block_LdsTN"};
    std::vector<Suite> suites;
    for (const std::string& ab : layouts) {
        // The 16x16 suites go up to 4x4 blocks per wave, while the 32x32 suites below stop at 2x2.
        for (unsigned b : {1u, 2u, 4u}) {
            suites.push_back({"BLK_16x16_" + ab + "_" + blocks(b), false,
                              cooperativeProduct(all, {{16, 16}}, {ab}, three, b)});
        }
    }
    for (const std::string& ab : layouts) {
        for (unsigned b : {1u, 2u}) {
            // Block_LdsRF takes part only with one block per wave; the 2x2 suites hold a third
            // fewer entries for the same inputs. A Block pairs the tile side with the depth, so
            // {32, 16} is a 32x32 tile of depth 16.
            suites.push_back({"BLK_32x32_" + ab + "_" + blocks(b), false,
                              cooperativeProduct(firstTen, {{32, 16}}, {ab}, b == 1 ? three : two, b)});
        }
    }
    // Table order is registration order, and the order of the blocks in a row sets test indices: a
    // second block starts only after all layouts of the first, at index 24.
    const struct {
        const char* suffix;
        Input input;
        std::vector<Block> blocks;
    } smoke[] = {
        {"F16F32", Input::F16, {{16, 16}, {32, 16}}},   {"BF16F32", Input::BF16, {{16, 16}, {32, 16}}},
        {"I8I32", Input::I8, {{16, 32}, {32, 16}}},     {"F32F32", Input::F32, {{16, 16}, {32, 16}}},
        {"F64F64", Input::F64, {{16, 16}}},             {"F8F32", Input::F8, {{16, 32}}},
        {"BF8F32", Input::BF8, {{16, 32}}},             {"F8fnuzF32", Input::F8Fnuz, {{16, 32}}},
        {"BF8fnuzF32", Input::BF8Fnuz, {{16, 32}}},
    };
    for (const auto& s : smoke) {
        suites.push_back({std::string("Emulation_Smoke_Block_LK_16x16_2x2_") + s.suffix, true,
                          cooperativeProduct({s.input}, s.blocks, layouts, three, 2)});
    }
    // Same product as the BLK_16x16 2x2 suites, but flagged as emulation and named with the layout
    // in lower case.
    for (const std::string& ab : layouts) {
        suites.push_back({"EmulationRegression_BLK_16x16_" + lower(ab) + "_2x2", true,
                          cooperativeProduct(all, {{16, 16}}, {ab}, three, 2)});
    }
    return {"Gemm_PGR1_LB2_MP0_MB_CP", suites};
}

check_model::Catalogue makeCorvane() {
    const std::vector<std::string>& layouts = check_model::abLayouts();
    const std::vector<Input> all = check_model::everyInput();
    const std::vector<Input> firstTen = check_model::inputsButF64();
    const std::vector<std::string> configs = {"Wave_LdsNT", "Wave_LdsTN"};
    const std::vector<Block> deep = {{16, 16}, {16, 32}};
    std::vector<Suite> suites;
    for (const std::string& ab : layouts) {
        const std::string base = "WV_16x16_" + ab + "_";
        // F64 has a suite of its own and the Medium suite takes the other inputs, so the two
        // together cover every input once. Pushing F64 first makes it the start of the whole
        // catalogue.
        suites.push_back({base + "1x1_F64", false, cooperativeProduct({Input::F64}, deep, {ab}, configs, 1)});
        suites.push_back({base + "1x1_Medium", false, cooperativeProduct(firstTen, deep, {ab}, configs, 1)});
        suites.push_back({base + "2x2", false, cooperativeProduct(all, {{16, 16}}, {ab}, configs, 2)});
        suites.push_back({base + "4x4", false, cooperativeProduct(all, {{16, 16}}, {ab}, configs, 4)});
    }
    for (const std::string& ab : layouts) {
        for (unsigned b : {1u, 2u}) {
            suites.push_back({"WV_32x32_" + ab + "_" + blocks(b), false,
                              cooperativeProduct(firstTen, {{32, 16}}, {ab}, configs, b)});
        }
    }
    return {"Gemm_PGR1_LB2_MP0_MB_CP", suites};
}

}  // namespace

const check_model::Catalogue& dunmere() {
    // A function-local static is initialised once, even with concurrent first calls, and lives
    // until exit, so callers may keep the reference.
    static const check_model::Catalogue catalogue = makeDunmere();
    return catalogue;
}

const check_model::Catalogue& corvane() {
    static const check_model::Catalogue catalogue = makeCorvane();
    return catalogue;
}

}  // namespace catalogue_model
