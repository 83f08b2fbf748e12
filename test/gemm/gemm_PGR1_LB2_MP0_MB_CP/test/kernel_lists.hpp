// Compile-time kernel lists of the cooperative catalogues: the value lists
// of each dimension and their ordered product, outermost first: type
// triple, block size, (A, B) layouts, C/D layout, LDS layout, cooperation
// configuration, blocks per wave.
#pragma once

#include <tuple>

#include "gemm/gemm_catalogue_lists.hpp"
#include "gemm/gemm_config.hpp"

namespace velmosa {
namespace cooperative {

// The value lists shared by every GEMM catalogue.
using catalogue::AllTypes;
using catalogue::BF16F32;
using catalogue::BF8F32;
using catalogue::BF8fnuzF32;
using catalogue::Block;
using catalogue::F16F32;
using catalogue::F32F32;
using catalogue::F64F64;
using catalogue::F8F32;
using catalogue::F8fnuzF32;
using catalogue::FirstTenTypes;
using catalogue::H16F32;
using catalogue::I8I32;
using catalogue::NN;
using catalogue::NT;
using catalogue::TN;
using catalogue::TT;
using catalogue::Value;
using catalogue::XF32F32;

// Blocks per wave in x (M) and y (N).
template <unsigned X, unsigned Y>
struct WaveBlocks {};

using F64Only = std::tuple<F64F64>;
using ColMajorCD = std::tuple<col_major>;
using BothLds = std::tuple<row_major, col_major>;

using WorkgroupConfigs =
    std::tuple<CooperativeGemm::WorkgroupLevel::LdsNT, CooperativeGemm::WorkgroupLevel::LdsTN>;
using WaveConfigs =
    std::tuple<CooperativeGemm::WaveLevel::LdsNT, CooperativeGemm::WaveLevel::LdsTN>;
using BlockConfigs =
    std::tuple<CooperativeGemm::BlockLevel::LdsNT, CooperativeGemm::BlockLevel::LdsTN,
               CooperativeGemm::BlockLevel::LdsRF>;

namespace list_detail {

template <typename... Tuples>
using Concat = catalogue::ConcatTuples<Tuples...>;

template <typename Head, typename Combos>
struct PrependEach;

template <typename Head, typename... Combos>
struct PrependEach<Head, std::tuple<Combos...>> {
    template <typename Combo>
    struct Prepend;
    template <typename... Cs>
    struct Prepend<std::tuple<Cs...>> {
        using type = std::tuple<Head, Cs...>;
    };
    using type = std::tuple<typename Prepend<Combos>::type...>;
};

// Every combination of one value per list, the last list varying fastest.
template <typename... Lists>
struct Product;

template <>
struct Product<> {
    using type = std::tuple<std::tuple<>>;
};

template <typename... Heads, typename... Rest>
struct Product<std::tuple<Heads...>, Rest...> {
    using Tail = typename Product<Rest...>::type;
    using type = typename Concat<typename PrependEach<Heads, Tail>::type...>::type;
};

template <typename Combo>
struct Entry;

template <typename InputT, typename OutputT, typename ComputeT, unsigned M, unsigned N, unsigned K,
          typename LayoutA, typename LayoutB, typename LayoutCD, typename LayoutLds,
          typename GemmConfig, unsigned X, unsigned Y>
struct Entry<
    std::tuple<std::tuple<InputT, OutputT, ComputeT>, Block<M, N, K>, std::tuple<LayoutA, LayoutB>,
               LayoutCD, LayoutLds, GemmConfig, WaveBlocks<X, Y>>> {
    using type = std::tuple<InputT, OutputT, ComputeT, Value<M>, Value<N>, Value<K>, LayoutA,
                            LayoutB, LayoutCD, LayoutLds, GemmConfig, Value<X>, Value<Y>>;
};

template <typename Combos>
struct Entries;

template <typename... Combos>
struct Entries<std::tuple<Combos...>> {
    using type = std::tuple<typename Entry<Combos>::type...>;
};

}  // namespace list_detail

// The parameter tuples of KernelGenerator_PGR1_LB2_MP0_MB_CP for every
// combination of the dimension lists, in catalogue order.
template <typename Types, typename Blocks, typename LayoutsAB, typename LayoutsCD,
          typename LayoutsLds, typename Configs, typename BlocksPerWave>
using KernelListT = typename list_detail::Entries<typename list_detail::Product<
    Types, Blocks, LayoutsAB, LayoutsCD, LayoutsLds, Configs, BlocksPerWave>::type>::type;

// Lists concatenated in order.
template <typename... Lists>
using ConcatT = typename catalogue::ConcatTuples<Lists...>::type;

}  // namespace cooperative
}  // namespace velmosa
