/*
 * Forwards each fill to the MatrixUtil launcher of the chosen layout and explicitly instantiates
 * the templates, so units that see only the declarations can link to them.
 */
#include "gemm/gemm_fill.hpp"

#include <zel/zel_types.h>
#include <velmosa/velmosa.hpp>

#include "common.hpp"
#include "gemm/gemm_element_types.hpp"

namespace velmosa {
namespace detail {

template <typename InputT, typename OutputT, typename Layout>
void gemmFillInput(InputT* mat, uint32_t m, uint32_t n) {
    MatrixUtil<Layout>::template fillLaunchKernel<InputT>(mat, m, n);
}

template <typename InputT, typename OutputT, typename Layout>
void gemmFillOutput(OutputT* mat, uint32_t m, uint32_t n) {
    MatrixUtil<Layout>::template fillLaunchKernel<OutputT>(mat, m, n);
}

template <typename InputT, typename OutputT, typename Layout>
void gemmFillOutputValue(OutputT* mat, uint32_t m, uint32_t n, OutputT value) {
    MatrixUtil<Layout>::template fillValLaunchKernel<OutputT>(mat, m, n, value);
}

// TI must stay in the output fills' arguments although their bodies ignore it: F16F32 and F32F32
// both write float, and without TI the same instantiation would appear twice, which C++ forbids.
#define VELMOSA_GEMM_FILLS_IN(TI, TO, LAYOUT)                                  \
    template void gemmFillInput<TI, TO, LAYOUT>(TI*, uint32_t, uint32_t);      \
    template void gemmFillOutput<TI, TO, LAYOUT>(TO*, uint32_t, uint32_t);     \
    template void gemmFillOutputValue<TI, TO, LAYOUT>(TO*, uint32_t, uint32_t, TO);
#define VELMOSA_GEMM_FILLS(NAME, TI, TO, TC)    \
    VELMOSA_GEMM_FILLS_IN(TI, TO, row_major) \
    VELMOSA_GEMM_FILLS_IN(TI, TO, col_major)

// Eleven triples, two layouts and three functions give 66 instances.
VELMOSA_GEMM_TYPE_TRIPLES(VELMOSA_GEMM_FILLS)

#undef VELMOSA_GEMM_FILLS
#undef VELMOSA_GEMM_FILLS_IN

}  // namespace detail
}  // namespace velmosa
