// The value lists every GEMM catalogue combines: element-type triples, A/B
// layout pairs, block tiles, and the concatenation of tuple lists.
#pragma once

#include <tuple>

#include <velmosa/velmosa.hpp>
#include <zel/zel_types.h>

#include "gemm/gemm_element_types.hpp"

namespace velmosa {
namespace catalogue {

template <unsigned V>
using Value = velmosa::detail::integral_constant<unsigned, V>;

template <unsigned M, unsigned N, unsigned K>
struct Block {};

// (input, output, compute), in catalogue order.
#define VELMOSA_CATALOGUE_TRIPLE(NAME, TI, TO, TC) using NAME = std::tuple<TI, TO, TC>;
VELMOSA_GEMM_TYPE_TRIPLES(VELMOSA_CATALOGUE_TRIPLE)
#undef VELMOSA_CATALOGUE_TRIPLE

// (A, B); N is column-major, T row-major.
using NN = std::tuple<col_major, col_major>;
using NT = std::tuple<col_major, row_major>;
using TN = std::tuple<row_major, col_major>;
using TT = std::tuple<row_major, row_major>;
using AllLayouts = std::tuple<NN, NT, TN, TT>;

// The elements of several tuples, in order, as one tuple.
template <typename... Tuples>
struct ConcatTuples;

template <>
struct ConcatTuples<> {
    using type = std::tuple<>;
};

template <typename... Ts>
struct ConcatTuples<std::tuple<Ts...>> {
    using type = std::tuple<Ts...>;
};

template <typename... Ts, typename... Us, typename... Rest>
struct ConcatTuples<std::tuple<Ts...>, std::tuple<Us...>, Rest...> {
    using type = typename ConcatTuples<std::tuple<Ts..., Us...>, Rest...>::type;
};

// The triples as catalogue type lists.
#define VELMOSA_CATALOGUE_TRIPLE_ENTRY(NAME, TI, TO, TC) std::tuple<NAME>,
using FirstTenTypes =
    ConcatTuples<VELMOSA_GEMM_FIRST_TEN_TRIPLES(VELMOSA_CATALOGUE_TRIPLE_ENTRY) std::tuple<>>::type;
using AllTypes = ConcatTuples<VELMOSA_GEMM_TYPE_TRIPLES(VELMOSA_CATALOGUE_TRIPLE_ENTRY) std::tuple<>>::type;
#undef VELMOSA_CATALOGUE_TRIPLE_ENTRY

}  // namespace catalogue
}  // namespace velmosa
