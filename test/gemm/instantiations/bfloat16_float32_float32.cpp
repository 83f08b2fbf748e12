// GemmKernelBase for (zel_bfloat16, float, float): every block tile and layout combination.
#include "gemm/gemm_kernel_base_impl.hpp"

namespace velmosa {
VELMOSA_GEMM_TILE_INSTANCES(VELMOSA_GEMM_DEFINE_INSTANCE, zel_bfloat16, float, float)
}  // namespace velmosa
