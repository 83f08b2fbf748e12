#include "gemm/gemm_kernel_base_dispatch_impl.hpp"

namespace velmosa {
namespace detail {

int dispatchSlot(int waveSize, uint32_t arch, uint32_t tBlockY, uint32_t tBlockX) {
    for (size_t archIndex = 0; archIndex < kDispatchArchCount; ++archIndex) {
        if (kDispatchArchs[archIndex] != arch) continue;
        // Only the target's family wave size matches.
        if (waveSize < 0 || static_cast<uint32_t>(waveSize) != familyWaveSize(arch)) return -1;
        if (tBlockY != 1 && tBlockY != 2 && tBlockY != 4) return -1;
        const bool wave64 = waveSize == 64;
        const size_t shapes = wave64 ? 6 : 9;
        for (size_t shape = 0; shape < shapes; ++shape) {
            const uint32_t* key = wave64 ? kShapesWave64[shape] : kShapesWave32[shape];
            if (key[0] == tBlockX && key[1] == tBlockY) {
                return static_cast<int>(archIndex * kSlotsPerArch + shape);
            }
        }
        return -1;
    }
    return -1;
}

}  // namespace detail
}  // namespace velmosa
