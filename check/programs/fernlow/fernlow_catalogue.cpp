#include "fernlow_catalogue.hpp"

#include "check_model.hpp"

namespace fernlow {

namespace {

const std::vector<std::string> kFirstTen = {"f8",   "f8(fnuz)", "bf8", "bf8(fnuz)", "i8",
                                            "bf16", "f16",      "h16", "f32",       "xf32"};
const std::vector<std::string> kLayouts = {"NN", "NT", "TN", "TT"};

std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Block {
    unsigned m;
    unsigned k;
};

// Types outermost, then blocks, then A/B layouts.
std::vector<Kernel> product(const std::vector<std::string>& types, const std::vector<Block>& blocks,
                            const std::vector<std::string>& layouts) {
    std::vector<Kernel> kernels;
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

bool hasInstance(const std::string& device, const Kernel& kernel) {
    return check_model::hasInstances(check_model::inputNamed(kernel.type), kernel.blockM,
                                     kernel.blockK, check_model::target(device));
}

std::vector<Suite> suitesOn(const std::string& device) {
    const std::vector<std::string> all = join(kFirstTen, {"f64"});
    const std::vector<Block> blocks16 = {{16, 16}, {16, 32}, {16, 64}};
    const std::vector<Block> blocks32 = {{32, 16}, {32, 32}};
    std::vector<Suite> suites;
    for (const std::string& layout : kLayouts) {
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
    suites.push_back({smoke + "F8F32", false, product({"f8"}, {{16, 32}}, kLayouts)});
    suites.push_back({smoke + "BF8F32", false, product({"bf8"}, {{16, 32}}, kLayouts)});
    suites.push_back({smoke + "F8fnuzF32", false, product({"f8(fnuz)"}, {{16, 32}}, kLayouts)});
    suites.push_back({smoke + "BF8fnuzF32", false, product({"bf8(fnuz)"}, {{16, 32}}, kLayouts)});
    suites.push_back({"EmulationRegression_16x16", false, product(all, blocks16, kLayouts)});
    suites.push_back({"EmulationRegression_32x32", false, product(kFirstTen, blocks32, kLayouts)});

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
