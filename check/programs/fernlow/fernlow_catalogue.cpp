/*
 * Builds the suites and kernel lists that the listing and run tests expect, from the input types
 * check_model knows. suitesOn() first lays out every suite for all types through product(), then
 * drops the kernels whose type the device does not keep. The other functions turn short type names
 * and device names into check_model lookups.
 */
#include "fernlow_catalogue.hpp"

#include "check_model.hpp"

namespace fernlow {

namespace {

// The input types by short name, in catalogue order; the last, f64, comes
// only with 16x16 blocks.
const std::vector<std::string> kAllTypes = [] {
    std::vector<std::string> names;
    for (const check_model::InputInfo& info : check_model::inputs()) names.push_back(info.name);
    return names;
}();
// Must stay below kAllTypes: objects in one file are initialised in order of definition, and this
// one copies from that list.
const std::vector<std::string> kFirstTen(kAllTypes.begin(), kAllTypes.end() - 1);
const std::vector<std::string> kLayouts = {"NN", "NT", "TN", "TT"};

struct Block {
    unsigned m;
    unsigned k;
};

// Types outermost, then blocks, then A/B layouts.
std::vector<Kernel> product(const std::vector<std::string>& types, const std::vector<Block>& blocks,
                            const std::vector<std::string>& layouts) {
    std::vector<Kernel> kernels;
    // The nesting fixes each kernel's position, and so its test index. With three blocks and one
    // layout, the third type's second block is entry 2 * 3 + 1 = 7.
    for (const std::string& type : types) {
        for (const Block& block : blocks) {
            for (const std::string& layout : layouts) {
                kernels.push_back({type, block.m, block.k, layout});
            }
        }
    }
    return kernels;
}

// Which 8-bit float kinds the generator keeps on a device.
bool kept(const std::string& device, const std::string& type) {
    return check_model::keptOn(check_model::inputNamed(type), check_model::target(device));
}

}  // namespace

int waveSize(const std::string& device) {
    return static_cast<int>(check_model::target(device).waveSize);
}

// A kernel can be listed and still have no instances: kept() alone decides the listing, while
// emulationRow() uses this answer to expect a skipped row.
bool hasInstance(const std::string& device, const Kernel& kernel) {
    return check_model::hasInstances(check_model::inputNamed(kernel.type), kernel.blockM,
                                     kernel.blockK, check_model::target(device));
}

std::vector<Suite> suitesOn(const std::string& device) {
    const std::vector<std::string>& all = kAllTypes;
    const std::vector<Block> blocks16 = {{16, 16}, {16, 32}, {16, 64}};
    const std::vector<Block> blocks32 = {{32, 16}, {32, 32}};
    std::vector<Suite> suites;
    for (const std::string& layout : kLayouts) {
        // One suite per layout, so within a suite only type and block vary.
        suites.push_back({"_16x16_" + layout, true, product(all, blocks16, {layout})});
    }
    for (const std::string& layout : kLayouts) {
        suites.push_back({"_32x32_" + layout, true, product(kFirstTen, blocks32, {layout})});
    }
    const std::string smoke = "EmulationSmoke_16x16_2x2_";
    suites.push_back({smoke + "F16F32", false, product({"f16"}, {{16, 16}, {32, 8}}, kLayouts)});
    suites.push_back({smoke + "BF16F32", false, product({"bf16"}, {{16, 16}, {32, 8}}, kLayouts)});
    suites.push_back({smoke + "I8I32", false, product({"i8"}, {{32, 16}, {16, 32}}, kLayouts)});
    suites.push_back({smoke + "F32F32", false, product({"f32"}, {{16, 4}, {32, 2}}, kLayouts)});
    suites.push_back({smoke + "F64F64", false, product({"f64"}, {{16, 4}}, kLayouts)});
    // One block in four layouts gives four tests, or none where the device drops the type.
    suites.push_back({smoke + "F8F32", false, product({"f8"}, {{16, 32}}, kLayouts)});
    suites.push_back({smoke + "BF8F32", false, product({"bf8"}, {{16, 32}}, kLayouts)});
    suites.push_back({smoke + "F8fnuzF32", false, product({"f8(fnuz)"}, {{16, 32}}, kLayouts)});
    suites.push_back({smoke + "BF8fnuzF32", false, product({"bf8(fnuz)"}, {{16, 32}}, kLayouts)});
    // All four layouts share one suite here, and the layout changes fastest from one index to the
    // next.
    suites.push_back({"EmulationRegression_16x16", false, product(all, blocks16, kLayouts)});
    suites.push_back({"EmulationRegression_32x32", false, product(kFirstTen, blocks32, kLayouts)});

    // Filtering keeps the order of the remaining kernels. A suite that loses all of them stays in
    // the result with an empty list, so the suites have the same positions on every device.
    for (Suite& suite : suites) {
        std::vector<Kernel> onDevice;
        for (const Kernel& kernel : suite.kernels) {
            if (kept(device, kernel.type)) onDevice.push_back(kernel);
        }
        suite.kernels = onDevice;
    }
    return suites;
}

std::string typeColumn(const std::string& type) {
    return check_model::infoOf(check_model::inputNamed(type)).rowTypes;
}

bool isFloat8(const std::string& type) { return check_model::isFloat8(check_model::inputNamed(type)); }

}  // namespace fernlow
