/*
 * Fixed tables and the lookups over them: devices, input types, built instances, thread blocks,
 * problem sizes and the result header. The device table is converted once from velmosa's target
 * list; the others are written out here. Except for the thread blocks, which depend on the wave
 * size, each table is a function-local static built on first use, so references into it stay valid
 * between calls. Lookups by name throw when nothing matches, while an instance query without a
 * matching row answers false.
 */
#include "check_model.hpp"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "device_targets.hpp"

namespace check_model {

namespace {

const char* familyName(velmosa::TargetFamily family) {
    switch (family) {
        case velmosa::TargetFamily::Tarn: return "tarn";
        case velmosa::TargetFamily::Lume: return "lume";
        case velmosa::TargetFamily::Pyra: return "pyra";
    }
    return "?";
}

Fp8Kind kindOf(velmosa::Fp8Kind kind) {
    switch (kind) {
        case velmosa::Fp8Kind::None: return Fp8Kind::None;
        case velmosa::Fp8Kind::Ocp: return Fp8Kind::Ocp;
        case velmosa::Fp8Kind::Fnuz: return Fp8Kind::Fnuz;
    }
    return Fp8Kind::None;
}

using TargetSet = std::function<bool(const Device&)>;

bool wave64(const Device& t) { return t.waveSize == 64; }
bool wave32(const Device& t) { return t.waveSize == 32; }
// The lambda captures the names by value because the returned function outlives the parameter; a
// reference capture would dangle once the table is built.
TargetSet named(std::vector<std::string> names) {
    return [names](const Device& t) { return std::count(names.begin(), names.end(), t.name) > 0; };
}

// One row per (inputs, block, depths): the targets that hold instances.
struct InstanceRow {
    std::vector<Input> inputs;
    uint32_t blockMN;
    std::vector<uint32_t> depths;
    TargetSet targets;
};

// Rows sharing an input and a block edge list disjoint depths, for example f8 at 16 has {16} and
// then {32, 64}. Keep it so when adding rows: hasInstances stops at the first match, so a second
// row for the same key would never be consulted.
const std::vector<InstanceRow>& instanceTable() {
    using I = Input;
    const TargetSet all = [](const Device&) { return true; };
    static const std::vector<InstanceRow> table = {
        {{I::F8, I::BF8}, 16, {16}, [](const Device& t) { return t.fp8 == Fp8Kind::Ocp && wave32(t); }},
        {{I::F8, I::BF8}, 16, {32, 64}, [](const Device& t) { return t.fp8 == Fp8Kind::Ocp; }},
        {{I::F8, I::BF8}, 32, {16, 32}, [](const Device& t) { return t.fp8 == Fp8Kind::Ocp && wave64(t); }},
        {{I::F8Fnuz, I::BF8Fnuz}, 16, {32, 64}, [](const Device& t) { return t.fp8 == Fp8Kind::Fnuz; }},
        {{I::F8Fnuz, I::BF8Fnuz}, 32, {16, 32}, [](const Device& t) { return t.fp8 == Fp8Kind::Fnuz; }},
        {{I::I8}, 16, {16}, [](const Device& t) { return wave32(t) || named({"tarna", "tarnb"})(t); }},
        {{I::I8}, 16, {32, 64}, all},
        {{I::I8}, 32, {16, 32}, wave64},
        {{I::BF16, I::F16, I::H16}, 16, {16, 32, 64}, all},
        {{I::BF16, I::F16, I::H16}, 32, {16, 32}, wave64},
        {{I::F32}, 16, {4, 16, 32, 64}, wave64},
        {{I::F32}, 32, {16, 32}, wave64},
        {{I::XF32}, 16, {16, 32, 64}, named({"tarnc"})},
        {{I::XF32}, 32, {16, 32}, named({"tarnc"})},
        {{I::F64}, 16, {4, 16, 32, 64}, named({"tarnb", "tarnc", "tarnd"})},
    };
    return table;
}

}  // namespace

const std::vector<Device>& targets() {
    static const std::vector<Device> table = [] {
        std::vector<Device> rows;
        for (const velmosa::DeviceTarget& t : velmosa::kDeviceTargets) {
            rows.push_back({t.name, t.waveSize, familyName(t.family), kindOf(t.fp8)});
        }
        return rows;
    }();
    return table;
}

// The reference points into the static table, so callers may keep it.
const Device& device(const std::string& name) {
    for (const Device& t : targets()) {
        if (t.name == name) return t;
    }
    throw std::invalid_argument("no device " + name);
}

// Row order must equal the order of the Input enumerators, because infoOf uses the enumerator's
// value as the row number: Input::F32 has value 8 and must find "f32" in the ninth row. A new type
// needs its row and enumerator at the same position.
const std::vector<InputInfo>& inputs() {
    static const std::vector<InputInfo> table = {
        {Input::F8, "f8", "f32", "f8_f32_f32", 1, Fp8Kind::Ocp},
        {Input::F8Fnuz, "f8(fnuz)", "f32", "f8(fnuz)_f32_f32", 1, Fp8Kind::Fnuz},
        {Input::BF8, "bf8", "f32", "bf8_f32_f32", 1, Fp8Kind::Ocp},
        {Input::BF8Fnuz, "bf8(fnuz)", "f32", "bf8(fnuz)_f32_f32", 1, Fp8Kind::Fnuz},
        {Input::I8, "i8", "i32", "i8_i32_i32", 1, Fp8Kind::None},
        {Input::BF16, "bf16", "f32", "bf16_f32_f32", 2, Fp8Kind::None},
        {Input::F16, "f16", "f32", "f16_f32_f32", 2, Fp8Kind::None},
        {Input::H16, "h16", "f32", "h16_f32_f32", 2, Fp8Kind::None},
        {Input::F32, "f32", "f32", "f32_f32_f32", 4, Fp8Kind::None},
        {Input::XF32, "xf32", "f32", "xf32_f32_f32", 4, Fp8Kind::None},
        {Input::F64, "f64", "f64", "f64_f64_f64", 8, Fp8Kind::None},
    };
    return table;
}

const InputInfo& infoOf(Input input) { return inputs()[static_cast<size_t>(input)]; }

Input inputNamed(const std::string& name) {
    for (const InputInfo& info : inputs()) {
        if (name == info.name) return info.input;
    }
    throw std::invalid_argument("no input type " + name);
}

bool isFloat8(Input input) { return infoOf(input).fp8 != Fp8Kind::None; }

// The first test is needed because other types carry Fp8Kind::None: comparing kinds alone would
// drop f32 on an Ocp device.
bool keptOn(Input input, const Device& device) {
    return !isFloat8(input) || infoOf(input).fp8 == device.fp8;
}

bool hasInstances(Input input, uint32_t blockMN, uint32_t blockK, const Device& device) {
    for (const InstanceRow& row : instanceTable()) {
        if (std::count(row.inputs.begin(), row.inputs.end(), input) > 0 && row.blockMN == blockMN &&
            std::count(row.depths.begin(), row.depths.end(), blockK) > 0) {
            // The matching row decides alone, even when it says no: f8 with 16x16x16 on a wave-64
            // Ocp device matches the first row, fails its wave-32 condition and returns false.
            return row.targets(device);
        }
    }
    // A combination in no row has no instances anywhere, such as f32 with 16x16x8.
    return false;
}

// Each shape holds four waves of threads: 128 threads on wave 32, as (32, 4), (64, 2), (128, 1),
// and 256 on wave 64.
std::vector<ThreadBlock> threadBlocks(uint32_t waveSize) {
    return {{waveSize, 4}, {2 * waveSize, 2}, {4 * waveSize, 1}};
}

// Order and count are part of the case numbering, so inserting a size renumbers later cases. Index
// 17, for instance, is thread block 17 / 14 = 1 and size 17 % 14 = 3, which is 256 x 256 x 1024.
const std::vector<ProblemSize>& problemSizes() {
    static const std::vector<ProblemSize> sizes = {
        {64, 64, 1024},     {32, 64, 1024},     {64, 32, 1024},     {256, 256, 1024},
        {2048, 64, 1024},   {64, 2048, 1024},   {512, 512, 512},    {1024, 1024, 1024},
        {2048, 2048, 2048}, {2560, 2560, 2560}, {3072, 3072, 3072}, {3584, 3584, 3584},
        {4096, 4096, 4096}, {5120, 5120, 5120}};
    return sizes;
}

// Non-empty leading columns must bring their own trailing ", ", since they are joined directly to
// "TBlkX". "Result" stays last with or without the reference pair.
std::string gemmHeader(const std::string& leadingColumns, bool withReference) {
    std::string line = leadingColumns +
                       "TBlkX, TBlkY, BlkM, BlkN, BlkK, MatM, MatN, MatK, alpha, lda, ldb, beta, ldc, "
                       "ldd, LytA_LytB_LytC_LytD, Ti_To_Tc, elapsedMs, Problem Size(GFlops), "
                       "TFlops/s, Efficiency(%), ";
    if (withReference) line += "Vantor TFlops/s(%), Vantor Efficiency(%), ";
    return line + "Result";
}

}  // namespace check_model
