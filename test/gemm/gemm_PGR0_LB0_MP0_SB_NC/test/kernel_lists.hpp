// Compile-time kernel lists of the single-block catalogue: the element-type
// triples, block sizes and A/B layout pairs, and their ordered product.
#pragma once

#include <tuple>

#include <velmosa/velmosa.hpp>
#include <zel/zel_types.h>

#include "gemm/gemm_catalogue_lists.hpp"

namespace velmosa {
namespace catalogue {

using Blocks16x16 = std::tuple<Block<16, 16, 16>, Block<16, 16, 32>, Block<16, 16, 64>>;
using Blocks32x32 = std::tuple<Block<32, 32, 16>, Block<32, 32, 32>>;

namespace list_detail {

template <typename Types, typename BlockT, typename Layouts>
struct Entry;

template <typename InputT, typename OutputT, typename ComputeT, unsigned M, unsigned N, unsigned K,
          typename LayoutA, typename LayoutB>
struct Entry<std::tuple<InputT, OutputT, ComputeT>, Block<M, N, K>, std::tuple<LayoutA, LayoutB>> {
    using type = std::tuple<InputT, OutputT, ComputeT, Value<M>, Value<N>, Value<K>, LayoutA,
                            LayoutB, col_major>;
};

}  // namespace list_detail

// Every (types, block, A/B layouts) combination, types outermost and
// layouts innermost, each with C and D column-major: the parameter tuples
// of KernelGenerator_PGR0_LB0_MP0_SB_NC.
template <typename TypeList, typename BlockList, typename LayoutList>
struct KernelList;

template <typename... Types, typename... Blocks, typename... Layouts>
struct KernelList<std::tuple<Types...>, std::tuple<Blocks...>, std::tuple<Layouts...>> {
private:
    template <typename T, typename B>
    using ForBlock = std::tuple<typename list_detail::Entry<T, B, Layouts>::type...>;
    template <typename T>
    using ForType = typename ConcatTuples<ForBlock<T, Blocks>...>::type;

public:
    using type = typename ConcatTuples<ForType<Types>...>::type;
};

template <typename TypeList, typename BlockList, typename LayoutList>
using KernelListT = typename KernelList<TypeList, BlockList, LayoutList>::type;

}  // namespace catalogue
}  // namespace velmosa
