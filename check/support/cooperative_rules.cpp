/*
 * Decides by successive rejection whether a cooperative kernel has an instance for a thread block
 * and device, and separately whether a case fits its problem size and shared memory. A case runs
 * only when both hold. The instance rules start from the shared instance table and narrow it by
 * thread block shape, staged bytes and configuration.
 */
#include "cooperative_rules.hpp"

namespace check_model {

namespace {

bool wave32(const Device& device) { return device.waveSize == 32; }

// The width must cover at least one whole wave, so 32 is refused on wave 64; the product cap
// refuses (128, 4), which is 512 threads.
bool admissibleShape(unsigned x, unsigned y, unsigned waveSize) {
    const bool width = x == 32 || x == 64 || x == 128 || x == 256;
    const bool height = y == 1 || y == 2 || y == 4;
    return width && height && x >= waveSize && x * y <= 256;
}

bool blockLevel(const Entry& entry) { return entry.config.rfind("Block_", 0) == 0; }

}  // namespace

bool instanceBuilt(const Entry& e, unsigned tBlockX, unsigned tBlockY, const Device& device) {
    const unsigned w = device.waveSize;
    if (!hasInstances(e, device)) return false;
    if (!admissibleShape(tBlockX, tBlockY, w)) return false;
    // Each thread stages at least 4 bytes of A and of B; a block-level
    // configuration stages one block at a time.
    const unsigned stagedX = blockLevel(e) ? 1 : e.blocksX;
    const unsigned stagedY = blockLevel(e) ? 1 : e.blocksY;
    const unsigned bytes = infoOf(e.input).bytes;
    // Worked example: i8, 16x16x16, one block per wave, wave 32 stages 256 bytes per side. (32, 4)
    // needs 4 * 4 * 32 = 512 for A and fails; (128, 1) needs 512 for B and fails on the next line;
    // (64, 2) needs exactly 256 for both and passes.
    if (e.blockM * stagedX * e.blockK * bytes < 4 * tBlockY * w) return false;
    if (e.blockN * stagedY * e.blockK * bytes < 4 * tBlockX) return false;
    // No tail for 16x16 blocks four by four per wave on wave 32, or with f64.
    if (e.blockM == 16 && e.blocksX == 4 && e.blocksY == 4 &&
        (wave32(device) || e.input == Input::F64)) {
        return false;
    }
    if (e.config == "Block_LdsRF") {
        return wave32(device) && e.blockK >= 32 && e.layoutA == e.layoutB;
    }
    return true;
}

bool cooperativeCaseFits(const Entry& e, const Case& c, uint32_t waveSize) {
    // Bytes staged by the whole grid. One edge, blockM * blocksX, serves for both A and B, so this
    // relies on square blocks and equal blocks per wave each way. On wave 64, (64, 4) with one
    // 32x32x32 f32 block gives (1 + 4) * 32 * 32 * 4 * 2 = 40960 and fits; two blocks per wave
    // give 81920 and do not.
    const unsigned lds = (c.tBlockX / waveSize + c.tBlockY) * e.blockM * e.blocksX * e.blockK *
                         infoOf(e.input).bytes * 2;
    return tilesFit(e, c, waveSize) && lds <= 65536;
}

bool caseRuns(const Entry& e, const Case& c, const Device& device) {
    return cooperativeCaseFits(e, c, device.waveSize) &&
           instanceBuilt(e, c.tBlockX, c.tBlockY, device);
}

// An entry whose lds is 0 yields a one-character string holding NUL in the second column, not an
// empty one.
std::vector<std::string> cooperativeColumns(const Entry& e, const Case& c) {
    auto n = [](uint32_t value) { return std::to_string(value); };
    return {e.config,     std::string(1, e.lds), n(e.blocksX), n(e.blocksY), n(c.tBlockX), n(c.tBlockY),
            n(e.blockM),  n(e.blockN),           n(e.blockK),  n(c.m),       n(c.n),       n(c.k)};
}

}  // namespace check_model
