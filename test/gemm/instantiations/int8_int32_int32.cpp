// GemmKernelBase for (signed char, int, int): every block tile and layout combination.
#include "gemm/gemm_kernel_base_impl.hpp"

namespace velmosa {
VELMOSA_GEMM_TILE_INSTANCES(VELMOSA_GEMM_DEFINE_INSTANCE, signed char, int, int)
}  // namespace velmosa
