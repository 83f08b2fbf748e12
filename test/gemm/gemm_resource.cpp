// The GEMM buffer sets of the eleven type pairs the programs use.
#include "gemm/gemm_resource_impl.hpp"

namespace velmosa {

#define VELMOSA_GEMM_DEFINE_RESOURCE(TI, TO) \
    template class GemmResource<TI, TO>;     \
    template GemmResource<TI, TO>& detail::gemmResource<TI, TO>();

VELMOSA_GEMM_TYPE_PAIRS(VELMOSA_GEMM_DEFINE_RESOURCE)

}  // namespace velmosa
