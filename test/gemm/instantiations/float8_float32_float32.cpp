// GemmKernelBase for (__zel_fp8_e4m3, float, float): every block tile and layout combination.
#include "gemm/gemm_kernel_base_impl.hpp"

namespace velmosa {
VELMOSA_GEMM_TILE_INSTANCES(VELMOSA_GEMM_DEFINE_INSTANCE, __zel_fp8_e4m3, float, float)
}  // namespace velmosa
