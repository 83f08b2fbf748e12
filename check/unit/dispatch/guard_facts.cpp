/*
 * Answers questions about one target from the per-slot arrays of a ClassFacts. Both slotOf and
 * builtShapes scan the dispatch keys, while builtCatalogueBlocks probes three shapes through
 * slotOf. The target indexes kDispatchArchs unchecked, so callers must keep it in range.
 */
#include "guard_facts.hpp"

namespace dispatch_check {

int slotOf(int target, uint32_t x, uint32_t y) {
    for (size_t slot = 0; slot < kDispatchSlots; ++slot) {
        const velmosa::detail::DispatchKey key = velmosa::detail::dispatchKey(slot);
        // Wave size 0 marks a slot that holds no shape, so its other fields are not compared.
        if (key.waveSize == 0) continue;
        if (key.archId == velmosa::detail::kDispatchArchs[target] && key.tBlockX == x &&
            key.tBlockY == y) {
            return static_cast<int>(slot);
        }
    }
    return -1;
}

uint32_t builtCatalogueBlocks(const ClassFacts& facts, int target) {
    const uint32_t w = coop_expect::waveSizeOf(target);
    // Each shape holds four waves: 32x4, 64x2 and 128x1 for w = 32, or 64x4, 128x2 and 256x1 for w
    // = 64.
    const uint32_t shapes[3][2] = {{w, 4}, {2 * w, 2}, {4 * w, 1}};
    uint32_t built = 0;
    for (const auto& shape : shapes) {
        const int slot = slotOf(target, shape[0], shape[1]);
        // The sign test comes first because slotOf may return -1, which must not index built.
        if (slot >= 0 && facts.built[slot]) {
            built |= coop_expect::catalogueBlockBit(shape[0], shape[1], w);
        }
    }
    return built;
}

std::string builtShapes(const ClassFacts& facts, int target) {
    std::string shapes;
    for (size_t slot = 0; slot < kDispatchSlots; ++slot) {
        const velmosa::detail::DispatchKey key = velmosa::detail::dispatchKey(slot);
        if (key.waveSize == 0 || key.archId != velmosa::detail::kDispatchArchs[target]) continue;
        if (!facts.built[slot]) continue;
        if (!shapes.empty()) shapes += " ";
        shapes += std::to_string(key.tBlockX) + "x" + std::to_string(key.tBlockY);
    }
    return shapes;
}

std::string describe(const ClassFacts& facts) {
    // Indexed by the numeric value of Level, so the order must follow that enum.
    static const char* const kLevels[] = {"Workgroup", "Wave", "Block", "BlockRF"};
    return std::string(coop_expect::infoOf(facts.input).rowTypes) + " " +
           std::to_string(facts.blockMN) + "x" + std::to_string(facts.blockMN) + "x" +
           std::to_string(facts.blockK) + " " + std::to_string(facts.blocksPerWave) + "x" +
           std::to_string(facts.blocksPerWave) + " " + kLevels[static_cast<int>(facts.level)] +
           (facts.sameLayoutsAB ? " A=B" : " A!=B");
}

}  // namespace dispatch_check
