// Test access to the protected side of the cooperative kernel class, and
// the sample classes the in-process tests drive through the dispatch.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <tuple>

#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/detail/kernel_generator_impl.hpp"
#include "gemm/gemm_PGR1_LB2_MP0_MB_CP/test/kernel_lists.hpp"

namespace dispatch_check {

// Maps a kernel-list tuple to its kernel class. The primary template stays undefined, so a tuple
// without the thirteen types matched below fails to compile.
template <typename Entry>
struct KernelOf;

// The tuple puts the data types first while the kernel class takes the block sizes first, so the
// order changes here. Sizes arrive as types and are passed on through their value member. LayoutCD
// is passed twice: an entry has one layout for both C and D.
template <typename InputT, typename OutputT, typename ComputeT, typename BlockM, typename BlockN,
          typename BlockK, typename LayoutA, typename LayoutB, typename LayoutCD,
          typename LayoutLds, typename Config, typename BlocksX, typename BlocksY>
struct KernelOf<std::tuple<InputT, OutputT, ComputeT, BlockM, BlockN, BlockK, LayoutA, LayoutB,
                           LayoutCD, LayoutLds, Config, BlocksX, BlocksY>> {
    using type = velmosa::Kernel_PGR1_LB2_MP0_MB_CP<BlockM::value, BlockN::value, BlockK::value,
                                                    InputT, OutputT, ComputeT, LayoutA, LayoutB,
                                                    LayoutCD, LayoutCD, LayoutLds, Config,
                                                    BlocksX::value, BlocksY::value>;
};

// Deriving from the kernel class gives access to its protected members, and the using-declarations
// make them public. A test calls place() before it asks for a grid, a check or a dispatch result,
// and may place again on the same object.
template <typename Entry>
struct Probe : KernelOf<Entry>::type {
    using Kernel = typename KernelOf<Entry>::type;
    using Base = typename Kernel::Base;

    using Kernel::checkLds;
    using Kernel::checkQuirks;
    using Kernel::checkSizes;
    using Kernel::gridDim;
    using Kernel::kernelImpl;
    using Kernel::ldsUsage;
    using Kernel::mRunFlag;

    // Places a case in the fields without running the admission checks.
    void place(uint32_t x, uint32_t y, uint32_t m = 1024, uint32_t n = 1024, uint32_t k = 1024) {
        // The fields belong to a base that depends on Entry, so they are found only through
        // this->.
        this->mTBlockX = x;
        this->mTBlockY = y;
        // With the defaults, place(128, 2) leaves M, N and K at 1024, a multiple of the block
        // sizes 16 and 32 used by the samples.
        this->mM = m;
        this->mN = n;
        this->mK = k;
    }

    // The handle the generic dispatch takes from a per-key class table.
    template <template <uint32_t, uint32_t, uint32_t, uint32_t> class KernelClass>
    typename Kernel::KernelFunc tableHandle() const {
        // The template keyword is needed because the member belongs to a dependent base; without
        // it the < would parse as less-than. KernelClass is keyed by thread block x and y, wave
        // size and architecture id, in that order.
        return this->template dispatchKernelFunc<KernelClass>();
    }

    // Sends the guard through a dispatch on the placed shape and current device. The tests expect
    // the same answer from kernelImpl() being non-null and from checkQuirks().
    bool guardVerdict() const {
        // The second template keyword marks TestGuard as a member template of the dependent Kernel
        // type.
        return this->template dispatchGuard<Kernel::template TestGuard>();
    }

    // Captures the full header, which the tests compare with the four leading column names
    // followed by baseHeader().
    std::string header() const {
        std::ostringstream out;
        this->printHeader(out);
        return out.str();
    }
    std::string baseHeader() const {
        std::ostringstream out;
        // The qualified call bypasses any override, so the leading columns stay out of this
        // string.
        Base::printHeader(out);
        return out.str();
    }
    // Needs no place() for the leading columns, which come from the class itself: Lorvane's row
    // starts with "Workgroup_LdsNT, N, 4, 4, ".
    std::string row() const {
        std::ostringstream out;
        this->printKernel(out);
        return out.str();
    }
    // Call it on the same object as row(), so that both strings print the same field values.
    std::string baseRow() const {
        std::ostringstream out;
        Base::printKernel(out);
        return out.str();
    }
};

namespace samples {

namespace co = velmosa::cooperative;
namespace cg = velmosa::CooperativeGemm;
using velmosa::col_major;
using velmosa::row_major;

// (types, M, N, K, A, B, C/D, LDS, configuration, blocks per wave)
template <typename Types, unsigned M, unsigned K, typename LayoutA, typename LayoutB,
          typename LayoutCD, typename LayoutLds, typename Config, unsigned BlocksPerWave>
using Entry = co::KernelListT<std::tuple<Types>, std::tuple<co::Block<M, M, K>>,
                              std::tuple<std::tuple<LayoutA, LayoutB>>, std::tuple<LayoutCD>,
                              std::tuple<LayoutLds>, std::tuple<Config>,
                              std::tuple<co::WaveBlocks<BlocksPerWave, BlocksPerWave>>>;

// An Entry gives one choice for each list, so element 0 is the sample's tuple, ready for KernelOf.
// An empty list would fail to compile here.
template <typename List>
using First = std::tuple_element_t<0, List>;

using I8x1 = First<Entry<co::I8I32, 16, 16, col_major, col_major, col_major, row_major,
                         cg::WorkgroupLevel::LdsNT, 1>>;
using F16x1 = First<Entry<co::F16F32, 16, 16, col_major, col_major, col_major, row_major,
                          cg::WorkgroupLevel::LdsNT, 1>>;
using BF16x1 = First<Entry<co::BF16F32, 16, 16, row_major, col_major, col_major, col_major,
                           cg::WorkgroupLevel::LdsTN, 1>>;
using F32x1 = First<Entry<co::F32F32, 16, 16, col_major, row_major, col_major, row_major,
                          cg::WorkgroupLevel::LdsNT, 1>>;
using F64x4 = First<Entry<co::F64F64, 16, 16, col_major, col_major, col_major, row_major,
                          cg::WorkgroupLevel::LdsNT, 4>>;
using F8fnuz16 = First<Entry<co::F8fnuzF32, 16, 16, col_major, col_major, col_major, row_major,
                             cg::WorkgroupLevel::LdsNT, 1>>;
using F8fnuz32 = First<Entry<co::BF8fnuzF32, 32, 16, row_major, row_major, col_major, row_major,
                             cg::WorkgroupLevel::LdsTN, 1>>;
using F8x2 = First<Entry<co::F8F32, 16, 16, col_major, col_major, col_major, row_major,
                         cg::WorkgroupLevel::LdsNT, 2>>;
using F16Wave2 = First<Entry<co::F16F32, 16, 16, col_major, row_major, col_major, row_major,
                             cg::WaveLevel::LdsNT, 2>>;
using I8RegisterFile = First<Entry<co::I8I32, 16, 32, row_major, row_major, col_major, row_major,
                                   cg::BlockLevel::LdsRF, 1>>;
// lorvane's configuration.
using Lorvane = First<Entry<co::BF16F32, 16, 16, col_major, row_major, row_major, col_major,
                            cg::WorkgroupLevel::LdsNT, 4>>;

}  // namespace samples
}  // namespace dispatch_check
