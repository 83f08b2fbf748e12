// Compile-time kernel lists of the single-block catalogue: the element-type
// triples, block sizes and A/B layout pairs, and their ordered product.
#pragma once

#include <tuple>

#include <velmosa/velmosa.hpp>
#include <zel/zel_types.h>

namespace velmosa {
namespace catalogue {

template <unsigned V>
using Value = velmosa::detail::integral_constant<unsigned, V>;

template <unsigned M, unsigned N, unsigned K>
struct Block {};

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

using FirstTenTypes = std::tuple<F8F32, F8fnuzF32, BF8F32, BF8fnuzF32, I8I32, BF16F32, F16F32,
                                 H16F32, F32F32, XF32F32>;
using AllTypes = std::tuple<F8F32, F8fnuzF32, BF8F32, BF8fnuzF32, I8I32, BF16F32, F16F32, H16F32,
                            F32F32, XF32F32, F64F64>;

// (A, B); N is column-major, T row-major.
using NN = std::tuple<col_major, col_major>;
using NT = std::tuple<col_major, row_major>;
using TN = std::tuple<row_major, col_major>;
using TT = std::tuple<row_major, row_major>;
using AllLayouts = std::tuple<NN, NT, TN, TT>;

using Blocks16x16 = std::tuple<Block<16, 16, 16>, Block<16, 16, 32>, Block<16, 16, 64>>;
using Blocks32x32 = std::tuple<Block<32, 32, 16>, Block<32, 32, 32>>;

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
    using ForType = typename list_detail::Concat<ForBlock<T, Blocks>...>::type;

public:
    using type = typename list_detail::Concat<ForType<Types>...>::type;
};

template <typename TypeList, typename BlockList, typename LayoutList>
using KernelListT = typename KernelList<TypeList, BlockList, LayoutList>::type;

}  // namespace catalogue
}  // namespace velmosa
