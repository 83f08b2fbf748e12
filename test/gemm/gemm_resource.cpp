// The GEMM buffer sets of the element-type triples' (input, output) pairs.
#include "gemm/gemm_resource_impl.hpp"

namespace velmosa {

#define VELMOSA_GEMM_DEFINE_RESOURCE(NAME, TI, TO, TC) \
    template class GemmResource<TI, TO>;               \
    template GemmResource<TI, TO>& detail::gemmResource<TI, TO>();

VELMOSA_GEMM_TYPE_TRIPLES(VELMOSA_GEMM_DEFINE_RESOURCE)

}  // namespace velmosa
