#include "fernlow_catalogue.hpp"

#include <algorithm>
#include <stdexcept>

namespace fernlow {

namespace {

const std::vector<std::string> kFirstTen = {"f8",   "f8(fnuz)", "bf8", "bf8(fnuz)", "i8",
                                            "bf16", "f16",      "h16", "f32",       "xf32"};
const std::vector<std::string> kLayouts = {"NN", "NT", "TN", "TT"};

const std::vector<std::string> kWave64 = {"tarna", "tarnb", "tarnc", "tarnd"};
const std::vector<std::string> kWave32 = {"lumea", "lumeb", "lumec", "lumed", "lumee",
                                          "lumef", "lumeg", "lumeh", "lumei", "lumej",
                                          "pyraa", "pyrab", "pyrac"};
const std::vector<std::string> kOcpFloat8 = {"tarnd", "lumei", "lumej", "pyraa", "pyrab", "pyrac"};

bool contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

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
    if (type == "f8" || type == "bf8") return contains(kOcpFloat8, device);
    if (type == "f8(fnuz)" || type == "bf8(fnuz)") return device == "tarnc";
    return true;
}

// The instance table: input types, BlockM, block depths, targets.
struct InstanceRow {
    std::vector<std::string> types;
    unsigned blockM;
    std::vector<unsigned> depths;
    std::vector<std::string> targets;
};

const std::vector<InstanceRow>& instanceTable() {
    static const std::vector<std::string> all = join(kWave64, kWave32);
    static const std::vector<InstanceRow> table = {
        {{"f8", "bf8"}, 16, {16}, {"lumei", "lumej", "pyraa", "pyrab", "pyrac"}},
        {{"f8", "bf8"}, 16, {32, 64}, kOcpFloat8},
        {{"f8", "bf8"}, 32, {16, 32}, {"tarnd"}},
        {{"f8(fnuz)", "bf8(fnuz)"}, 16, {16}, {}},
        {{"f8(fnuz)", "bf8(fnuz)"}, 16, {32, 64}, {"tarnc"}},
        {{"f8(fnuz)", "bf8(fnuz)"}, 32, {16, 32}, {"tarnc"}},
        {{"i8"}, 16, {16}, join({"tarna", "tarnb"}, kWave32)},
        {{"i8"}, 16, {32, 64}, all},
        {{"i8"}, 32, {16, 32}, kWave64},
        {{"bf16", "f16", "h16"}, 16, {16, 32, 64}, all},
        {{"bf16", "f16", "h16"}, 32, {16, 32}, kWave64},
        {{"bf16", "f16"}, 32, {8}, {}},
        {{"f32"}, 16, {4, 16, 32, 64}, kWave64},
        {{"f32"}, 32, {16, 32}, kWave64},
        {{"f32"}, 32, {2}, {}},
        {{"xf32"}, 16, {16, 32, 64}, {"tarnc"}},
        {{"xf32"}, 32, {16, 32}, {"tarnc"}},
        {{"f64"}, 16, {4, 16, 32, 64}, {"tarnb", "tarnc", "tarnd"}},
    };
    return table;
}

}  // namespace

int waveSize(const std::string& device) {
    if (contains(kWave64, device)) return 64;
    if (contains(kWave32, device)) return 32;
    throw std::invalid_argument("unknown device " + device);
}

bool hasInstance(const std::string& device, const Kernel& kernel) {
    for (const InstanceRow& row : instanceTable()) {
        if (contains(row.types, kernel.type) && row.blockM == kernel.blockM &&
            std::find(row.depths.begin(), row.depths.end(), kernel.blockK) != row.depths.end()) {
            return contains(row.targets, device);
        }
    }
    throw std::invalid_argument("no instance row for " + kernel.type);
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
    if (type == "i8") return "i8_i32_i32";
    if (type == "f64") return "f64_f64_f64";
    return type + "_f32_f32";
}

bool isFloat8(const std::string& type) {
    return type == "f8" || type == "bf8" || type == "f8(fnuz)" || type == "bf8(fnuz)";
}

}  // namespace fernlow
