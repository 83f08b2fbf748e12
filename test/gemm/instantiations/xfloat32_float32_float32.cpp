// GemmKernelBase for (velmosa_xfloat32, float, float): every block tile and layout combination.
#include "gemm/gemm_kernel_base_impl.hpp"

namespace velmosa {
VELMOSA_GEMM_TILE_INSTANCES(VELMOSA_GEMM_DEFINE_INSTANCE, velmosa_xfloat32, float, float)
}  // namespace velmosa
