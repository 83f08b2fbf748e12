// Compile-time kernel lists of the multi-block catalogue: the element-type
// triples, block sizes and A/B layout pairs, and their ordered product with
// one BlocksX x BlocksY per list.
#pragma once

#include <tuple>

#include <velmosa/velmosa.hpp>
#include <zel/zel_types.h>

namespace velmosa {
namespace multi_block {

template <unsigned V>
using Value = velmosa::detail::integral_constant<unsigned, V>;

template <unsigned M, unsigned N, unsigned K>
struct Block {};

// Square Edge x Edge tiles of each of the depths, in order.
template <unsigned Edge, unsigned... Depths>
using SquareBlocks = std::tuple<Block<Edge, Edge, Depths>...>;

// (input, output, compute)
using F8F32 = std::tuple<__zel_fp8_e4m3, float, float>;
using F8fnuzF32 = std::tuple<__zel_fp8_e4m3_fnuz, float, float>;
using BF8F32 = std::tuple<__zel_fp8_e5m2, float, float>;
using BF8fnuzF32 = std::tuple<__zel_fp8_e5m2_fnuz, float, float>;
using I8I32 = std::tuple<signed char, int, int>;
using BF16F32 = std::tuple<zel_bfloat16, float, float>;
using F16F32 = std::tuple<_Float16, float, float>;
using H16F32 = std::tuple<__half, float, float>;
using F32F32 = std::tuple<float, float, float>;
using XF32F32 = std::tuple<velmosa_xfloat32, float, float>;
using F64F64 = std::tuple<double, double, double>;

using FirstTenTypes =
    std::tuple<F8F32, F8fnuzF32, BF8F32, BF8fnuzF32, I8I32, BF16F32, F16F32, H16F32, F32F32, XF32F32>;
using AllTypes = std::tuple<F8F32, F8fnuzF32, BF8F32, BF8fnuzF32, I8I32, BF16F32, F16F32, H16F32,
                            F32F32, XF32F32, F64F64>;

// (A, B); N is column-major, T row-major.
using NN = std::tuple<col_major, col_major>;
using NT = std::tuple<col_major, row_major>;
using TN = std::tuple<row_major, col_major>;
using TT = std::tuple<row_major, row_major>;
using AllLayouts = std::tuple<NN, NT, TN, TT>;

namespace list_detail {

template <typename... Tuples>
struct Concat;

template <>
struct Concat<> {
    using type = std::tuple<>;
};

template <typename... Ts>
struct Concat<std::tuple<Ts...>> {
    using type = std::tuple<Ts...>;
};

template <typename... Ts, typename... Us, typename... Rest>
struct Concat<std::tuple<Ts...>, std::tuple<Us...>, Rest...> {
    using type = typename Concat<std::tuple<Ts..., Us...>, Rest...>::type;
};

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
    using ForType = typename list_detail::Concat<ForBlock<T, Blocks>...>::type;

public:
    using type = typename list_detail::Concat<ForType<Types>...>::type;
};

template <typename TypeList, typename BlockList, typename LayoutList, unsigned BlocksX,
          unsigned BlocksY>
using KernelListT = typename KernelList<TypeList, BlockList, LayoutList, BlocksX, BlocksY>::type;

}  // namespace multi_block
}  // namespace velmosa
