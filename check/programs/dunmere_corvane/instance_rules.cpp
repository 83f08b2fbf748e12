/*
 * Decides whether a kernel exists and whether a case of it runs. instanceBuilt turns a key down at
 * the first rule it breaks, in the order type, thread-block shape, staging, tail and register-file
 * configuration. caseRuns adds the problem size and shared-memory limits and calls instanceBuilt
 * only when those hold.
 */
#include "instance_rules.hpp"

#include <string>

namespace catalogue_model {

namespace {

bool wave32(const Device& device) { return device.waveSize == 32; }

bool typeHasInstances(const std::string& input, unsigned block, unsigned blockK,
                      const Device& device) {
    return check_model::hasInstances(check_model::inputNamed(input), block, blockK,
                                     device);
}

bool admissibleShape(unsigned x, unsigned y, unsigned waveSize) {
    const bool width = x == 32 || x == 64 || x == 128 || x == 256;
    const bool height = y == 1 || y == 2 || y == 4;
    // A block of 256 threads is still allowed: 64x4, 128x2 and 256x1 all reach the limit.
    return width && height && x >= waveSize && x * y <= 256;
}

bool blockLevel(const KernelEntry& entry) { return entry.config.rfind("Block_", 0) == 0; }

}  // namespace

bool instanceBuilt(const KernelEntry& e, unsigned tBlockX, unsigned tBlockY, const Device& device) {
    const unsigned w = device.waveSize;
    if (!typeHasInstances(e.types.input, e.blockM, e.blockK, device)) return false;
    if (!admissibleShape(tBlockX, tBlockY, w)) return false;
    // Each thread stages at least 4 bytes of A and of B; a block-level
    // configuration stages one block at a time.
    const unsigned stagedX = blockLevel(e) ? 1 : e.blocksX;
    const unsigned stagedY = blockLevel(e) ? 1 : e.blocksY;
    const unsigned bytes = e.types.inputBytes;
    // f16 with 16x16x16 blocks, one staged, gives 16 * 1 * 16 * 2 = 512 bytes, just enough for 4 *
    // 2 * 64 on wave 64; one-byte types give 256 and fail.
    if (e.blockM * stagedX * e.blockK * bytes < 4 * tBlockY * w) return false;
    if (e.blockN * stagedY * e.blockK * bytes < 4 * tBlockX) return false;
    // No tail for 16x16 blocks four by four per wave on wave 32, or with f64.
    if (e.blockM == 16 && e.blocksX == 4 && e.blocksY == 4 &&
        (wave32(device) || e.types.output == "f64")) {
        return false;
    }
    if (e.config == "Block_LdsRF") {
        return wave32(device) && e.blockK >= 32 && e.layoutA == e.layoutB;
    }
    return true;
}

bool caseRuns(const KernelEntry& e, const Case& c, const Device& device) {
    // 128 threads at wave 64 with 16-wide blocks, two per wave, give 128 * 16 * 2 / 64 = 64 rows.
    const unsigned tileX = c.tBlockX * e.blockM * e.blocksX / device.waveSize;
    const unsigned tileY = c.tBlockY * e.blockN * e.blocksY;
    const bool sizes = tileX <= c.m && tileY <= c.n && c.k >= e.blockK;
    const unsigned lds = (c.tBlockX / device.waveSize + c.tBlockY) * e.blockM * e.blocksX *
                         e.blockK * e.types.inputBytes * 2;
    return sizes && lds <= 65536 && instanceBuilt(e, c.tBlockX, c.tBlockY, device);
}

}  // namespace catalogue_model
