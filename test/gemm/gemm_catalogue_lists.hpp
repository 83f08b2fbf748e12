// The value lists every GEMM catalogue combines: element-type triples, A/B
// layout pairs, block tiles, and the concatenation of tuple lists.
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

// (input, output, compute), in catalogue order.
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

}  // namespace catalogue
}  // namespace velmosa
