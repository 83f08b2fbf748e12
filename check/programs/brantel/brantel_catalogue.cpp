#include "brantel_catalogue.hpp"

namespace brantel {

namespace {

using check_model::Input;
using check_model::Suite;

check_model::Catalogue makeCatalogue() {
    const std::vector<std::string> configs = {"Workgroup_LdsNT", "Workgroup_LdsTN"};
    const auto product = [&](const std::vector<Input>& types,
                             const std::vector<check_model::Block>& blocks, const std::string& ab,
                             uint32_t blocksPerWave) {
        return check_model::cooperativeProduct(types, blocks, {ab}, configs, blocksPerWave);
    };
    const std::vector<Input> all = check_model::everyInput();
    const std::vector<Input> firstTen = check_model::inputsButF64();
    std::vector<Suite> suites;
    for (const std::string& ab : check_model::abLayouts()) {
        const std::string s = "WG_16x16_" + ab;
        suites.push_back({s + "_1x1_Medium", false, product(firstTen, {{16, 16}, {16, 32}}, ab, 1)});
        suites.push_back({s + "_1x1_F64", false, product({Input::F64}, {{16, 16}, {16, 32}}, ab, 1)});
        suites.push_back({s + "_2x2", false, product(all, {{16, 16}}, ab, 2)});
        suites.push_back({s + "_4x4", false, product(all, {{16, 16}}, ab, 4)});
    }
    for (const std::string& ab : check_model::abLayouts()) {
        const std::string s = "WG_32x32_" + ab;
        suites.push_back({s + "_1x1", false, product(firstTen, {{32, 16}}, ab, 1)});
        suites.push_back({s + "_2x2", false, product(firstTen, {{32, 16}}, ab, 2)});
    }
    return {"Gemm_PGR1_LB2_MP0_MB_CP", suites};
}

}  // namespace

const check_model::Catalogue& catalogue() {
    static const check_model::Catalogue brantel = makeCatalogue();
    return brantel;
}

}  // namespace brantel
