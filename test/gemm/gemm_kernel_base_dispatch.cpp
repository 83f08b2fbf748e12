/*
 * Compiles the slot search over kTargets once, outside the templates that call it.
 */
#include "gemm/gemm_kernel_base_dispatch_impl.hpp"

namespace velmosa {
namespace detail {

int dispatchSlot(int waveSize, uint32_t arch, uint32_t tBlockY, uint32_t tBlockX) {
    return dispatchSlotIn(kTargets, waveSize, arch, tBlockY, tBlockX);
}

}  // namespace detail
}  // namespace velmosa
