// Compile-time kernel lists of the multi-block catalogue: the element-type
// triples, block sizes and A/B layout pairs, and their ordered product with
// one BlocksX x BlocksY per list.
#pragma once

#include <tuple>

#include <velmosa/velmosa.hpp>
#include <zel/zel_types.h>

#include "gemm/gemm_catalogue_lists.hpp"

namespace velmosa {
namespace multi_block {

using namespace catalogue;

// Square Edge x Edge tiles of each of the depths, in order.
template <unsigned Edge, unsigned... Depths>
using SquareBlocks = std::tuple<Block<Edge, Edge, Depths>...>;

namespace list_detail {

template <typename Types, typename BlockT, typename Layouts, unsigned BlocksX, unsigned BlocksY>
struct Entry;

template <typename InputT, typename OutputT, typename ComputeT, unsigned M, unsigned N, unsigned K,
          typename LayoutA, typename LayoutB, unsigned BlocksX, unsigned BlocksY>
struct Entry<std::tuple<InputT, OutputT, ComputeT>, Block<M, N, K>, std::tuple<LayoutA, LayoutB>,
             BlocksX, BlocksY> {
    using type = std::tuple<InputT, OutputT, ComputeT, Value<M>, Value<N>, Value<K>, LayoutA, LayoutB,
                            col_major, Value<BlocksX>, Value<BlocksY>>;
};

}  // namespace list_detail

// Every (types, block, A/B layouts) combination, types outermost and
// layouts innermost, each with C and D column-major and BlocksX x BlocksY
// blocks per wave: the parameter tuples of
// KernelGenerator_PGR0_LB0_MP0_MB_NC.
template <typename TypeList, typename BlockList, typename LayoutList, unsigned BlocksX,
          unsigned BlocksY>
struct KernelList;

template <typename... Types, typename... Blocks, typename... Layouts, unsigned BlocksX,
          unsigned BlocksY>
struct KernelList<std::tuple<Types...>, std::tuple<Blocks...>, std::tuple<Layouts...>, BlocksX,
                  BlocksY> {
private:
    template <typename T, typename B>
    using ForBlock =
        std::tuple<typename list_detail::Entry<T, B, Layouts, BlocksX, BlocksY>::type...>;
    template <typename T>
    using ForType = typename ConcatTuples<ForBlock<T, Blocks>...>::type;

public:
    using type = typename ConcatTuples<ForType<Types>...>::type;
};

template <typename TypeList, typename BlockList, typename LayoutList, unsigned BlocksX,
          unsigned BlocksY>
using KernelListT = typename KernelList<TypeList, BlockList, LayoutList, BlocksX, BlocksY>::type;

}  // namespace multi_block
}  // namespace velmosa
