// DLRM kernel objects: construction, launch geometry, shared-memory need,
// admission checks and device-kernel selection. Device-dependent rows run
// on the device they name; CTest runs this program on a wave-64 and a
// wave-32 device.
#include <gtest/gtest.h>
#include <zel/emulation.h>

#include <cstdint>
#include <vector>

#include "dlrm_probe.hpp"

namespace {

using dlrm_test::Probe;
using velmosa::DlrmDirection_t;
using velmosa::DlrmDotKernel;
using velmosa::DlrmDotLdsKernel;
using velmosa::LdsRF;

using Direct16F32 = Probe<DlrmDotKernel<16, float>>;
using Direct32F32 = Probe<DlrmDotKernel<32, float>>;
using Direct16F16 = Probe<DlrmDotKernel<16, _Float16>>;
using Direct32F16 = Probe<DlrmDotKernel<32, _Float16>>;
using Lds16F32 = Probe<DlrmDotLdsKernel<16, float, LdsRF>>;
using Lds32F32 = Probe<DlrmDotLdsKernel<32, float, LdsRF>>;
using Lds16F16 = Probe<DlrmDotLdsKernel<16, _Float16, LdsRF>>;
using Lds32F16 = Probe<DlrmDotLdsKernel<32, _Float16, LdsRF>>;

// Pins the state before any setup(). The run flag starts out true, so an object that was never set
// up reports as a benchmark row, with -1 as its efficiency to set it apart from a measured 0.
TEST(DlrmKernelBase, NewObjectHoldsNoCase) {
    const Lds32F16 kernel;
    EXPECT_EQ(kernel.mRepeats, 5u);
    EXPECT_TRUE(kernel.mRunFlag);
    EXPECT_FALSE(kernel.mValidationResult);
    EXPECT_EQ(kernel.passDirection, DlrmDirection_t::Forward);
    EXPECT_EQ(kernel.mEfficiency, -1);
    // The fields are unsigned, so no negative value can cancel another in this sum.
    EXPECT_EQ(kernel.mM + kernel.mK + kernel.mB + kernel.mMPadded + kernel.mKPadded, 0u);
    EXPECT_EQ(kernel.mTotalGFlops, 0.0);
    EXPECT_EQ(kernel.mMeasuredTFlopsPerSec, 0.0);
    EXPECT_EQ(kernel.mElapsedTimeMs, 0.0);
    EXPECT_EQ(kernel.mMaxRelativeError, 0.0);
}

// One placed case and the verdict expected from checkSizes(); the thread block's y and the batch
// size stay fixed at 1 and 64 in the loop.
struct SizeCase {
    uint32_t tile;
    uint32_t x, m, k;
    bool admitted;
};

// M, K and the block's x must each be a multiple of the tile, and the block must cover at least
// one row. The cases go in through place(), which skips setup(), so a rejected size is judged by
// checkSizes() alone.
TEST(DlrmKernelBase, CheckSizesNeedsTileMultiplesAndAWholeBlock) {
    const std::vector<SizeCase> cases = {
        {16, 128, 1000, 128, false},  // M not a tile multiple
        {16, 128, 8, 32, false},      // M below the tile
        {16, 128, 32, 8, false},      // K below the tile
        {16, 128, 32, 40, false},     // K not a tile multiple
        {16, 72, 32, 32, false},      // block x not a tile multiple
        {16, 0, 32, 32, false},       // no threads: the block covers no row
        {16, 64, 16, 16, true},      {32, 64, 32, 32, true},
        {32, 64, 48, 32, false},  // a multiple of 16 only
        {32, 96, 32, 32, true},      {32, 64, 1024, 1024, true},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "tile " << c.tile << " x " << c.x << " M " << c.m << " K " << c.k);
        // The tile is a template argument, so a run-time value has to choose between two classes.
        if (c.tile == 16) {
            Direct16F32 kernel;
            kernel.place(c.x, 1, c.m, c.k, 64);
            EXPECT_EQ(kernel.checkSizes(), c.admitted);
        } else {
            Direct32F32 kernel;
            kernel.place(c.x, 1, c.m, c.k, 64);
            EXPECT_EQ(kernel.checkSizes(), c.admitted);
        }
    }
}

// A case applies to one wave size, because the rows a block covers depend on how many waves its x
// threads form.
struct GridCase {
    uint32_t wave;
    uint32_t tile;
    uint32_t x, m, k, b;
    DlrmDirection_t direction;
    dim3 grid;
};

// A block covers (x / wave) x tile rows, grid x is M over that, grid y is M (forward) or K
// (backward) over the tile, and grid z is the batch. For tile 32 with 128 threads on wave 64, a
// block covers 64 rows, so M = 1024 gives 1024 / 64 = 16 by 1024 / 32 = 32.
TEST(DlrmKernelBase, GridCoversPaddedRowsAndTheDirectionsColumns) {
    const std::vector<GridCase> cases = {
        // 128 threads on wave 64: two waves of 16 rows.
        {64, 16, 128, 128, 128, 64, DlrmDirection_t::Forward, dim3(4, 8, 64)},
        {64, 16, 128, 32, 128, 64, DlrmDirection_t::Backward, dim3(1, 8, 64)},
        {64, 16, 128, 32, 128, 64, DlrmDirection_t::Forward, dim3(1, 2, 64)},
        {64, 32, 128, 1024, 1024, 64, DlrmDirection_t::Forward, dim3(16, 32, 64)},
        {64, 32, 128, 32, 32, 64, DlrmDirection_t::Forward, dim3(1, 1, 64)},
        {64, 16, 64, 48, 16, 3, DlrmDirection_t::Forward, dim3(3, 3, 3)},
        // 64 threads on wave 32 cover the same rows.
        {32, 16, 64, 128, 128, 64, DlrmDirection_t::Forward, dim3(4, 8, 64)},
        {32, 16, 64, 32, 128, 64, DlrmDirection_t::Backward, dim3(1, 8, 64)},
        {32, 32, 64, 1024, 1024, 64, DlrmDirection_t::Backward, dim3(16, 32, 64)},
        {32, 16, 32, 48, 16, 2, DlrmDirection_t::Backward, dim3(3, 1, 2)},
    };
    const uint32_t wave = dlrm_test::waveSize();
    for (const GridCase& c : cases) {
        // Rows for the other wave size are passed over, so a single run checks just part of the
        // table.
        if (c.wave != wave) continue;
        SCOPED_TRACE(testing::Message() << "tile " << c.tile << " x " << c.x << " M " << c.m << " K " << c.k);
        dim3 grid;
        if (c.tile == 16) {
            // Tile 16 goes through the shared-memory kernel and tile 32 through the direct one, so
            // the same geometry rule is checked on both kinds.
            Lds16F16 kernel;
            kernel.place(c.x, 1, c.m, c.k, c.b, c.direction);
            grid = kernel.gridDim();
        } else {
            Direct32F32 kernel;
            kernel.place(c.x, 1, c.m, c.k, c.b, c.direction);
            grid = kernel.gridDim();
        }
        EXPECT_EQ(grid.x, c.grid.x);
        EXPECT_EQ(grid.y, c.grid.y);
        EXPECT_EQ(grid.z, c.grid.z);
    }
}

// The y of 4 takes part in choosing the device kernel instance, but the launched block stays one
// thread high.
TEST(DlrmKernelBase, BlockIgnoresTheThreadBlocksY) {
    Lds16F32 kernel;
    kernel.place(64, 4, 32, 32, 64);
    const dim3 block = kernel.blockDim();
    EXPECT_EQ(block.x, 64u);
    EXPECT_EQ(block.y, 1u);
    EXPECT_EQ(block.z, 1u);
}

TEST(DlrmKernelBase, OnlyTheHalfPrecisionTile16KernelRunsOnWave32Families) {
    const bool wave32Family = dlrm_test::isWave32Family();
    // These two must be admitted on every device the tests run on, whereas the expectations below
    // turn with the device family.
    EXPECT_TRUE(Direct16F16().checkDevice());
    EXPECT_TRUE(Lds16F16().checkDevice());
    EXPECT_EQ(Direct16F32().checkDevice(), !wave32Family);
    EXPECT_EQ(Direct32F32().checkDevice(), !wave32Family);
    EXPECT_EQ(Direct32F16().checkDevice(), !wave32Family);
    EXPECT_EQ(Lds32F32().checkDevice(), !wave32Family);
}

// The need depends on the block's x, the wave size, the tile and the element size, so each row
// lists one x with the bytes for four kernels.
struct LdsCase {
    uint32_t wave;  // 0: any
    uint32_t x;
    uint32_t lds[4];  // (16, f32), (32, f32), (16, f16), (32, f16)
};

// The need is (x / wave + 1) pairs of tiles, with whole-number division. A pair takes 2 x tile x
// tile x element size: 2048 bytes for tile 16 in float. Two waves therefore need 3 x 2048 = 6144,
// and 128 threads on wave 32 need 5 x 2048 = 10240.
TEST(DlrmDotLdsKernel, SharedMemoryIsTwoTilesPerWavePlusOnePair) {
    const std::vector<LdsCase> cases = {
        // The catalogue's block of two waves: three units.
        {64, 128, {6144, 24576, 3072, 12288}},
        {32, 64, {6144, 24576, 3072, 12288}},
        // Less than one wave counts as none.
        {64, 32, {2048, 8192, 1024, 4096}},
        {32, 16, {2048, 8192, 1024, 4096}},
        {32, 128, {10240, 40960, 5120, 20480}},
        {0, 0, {2048, 8192, 1024, 4096}},
    };
    const uint32_t wave = dlrm_test::waveSize();
    for (const LdsCase& c : cases) {
        // A wave of 0 marks a row that holds on any device: without threads just the extra pair
        // remains.
        if (c.wave != 0 && c.wave != wave) continue;
        SCOPED_TRACE(testing::Message() << "x " << c.x);
        Lds16F32 a;
        Lds32F32 b;
        Lds16F16 c16;
        Lds32F16 c32;
        a.place(c.x, 1, 32, 32, 1);
        b.place(c.x, 1, 32, 32, 1);
        c16.place(c.x, 1, 32, 32, 1);
        c32.place(c.x, 1, 32, 32, 1);
        EXPECT_EQ(a.ldsUsage(), c.lds[0]);
        EXPECT_EQ(b.ldsUsage(), c.lds[1]);
        EXPECT_EQ(c16.ldsUsage(), c.lds[2]);
        EXPECT_EQ(c32.ldsUsage(), c.lds[3]);
    }
}

TEST(DlrmDotLdsKernel, CheckLdsComparesTheNeedWithTheDevice) {
    // The default profiles hold 64 KiB per block: a need of up to exactly
    // that fits. One 8 KiB tile per wave, and one more.
    struct Case {
        uint32_t waves;
        bool fits;
    };
    // Seven waves need 8 x 8192 = 65536 bytes, exactly the limit, so the comparison must admit
    // equality; eight waves need 73728 and fail.
    for (const Case c : {Case{2, true}, Case{7, true}, Case{8, false}}) {
        SCOPED_TRACE(c.waves);
        Lds32F32 kernel;
        // The width is given in waves of the running device, so the same needs arise on wave 32
        // and wave 64.
        kernel.place(c.waves * dlrm_test::waveSize(), 1, 32, 32, 1);
        EXPECT_EQ(kernel.ldsUsage(), (c.waves + 1) * 8192u);
        EXPECT_EQ(kernel.checkLds(), c.fits);
    }
}

// The block's x and y are template arguments of the shared-memory kernels, so the run-time shape
// must be mapped to a compiled instance. Comparing function addresses shows which one was picked.
TEST(DlrmDotLdsKernel, HandleFollowsTheThreadBlockShape) {
    Lds16F32 kernel;
    kernel.place(64, 1, 32, 32, 1);
    // The extra parentheses keep the preprocessor from splitting the template argument list at its
    // commas into further macro arguments.
    EXPECT_EQ(kernel.kernelFwdImpl(), (&dlrmDotFwdLds<float, 16, LdsRF, 64, 1>));
    EXPECT_EQ(kernel.kernelBwdImpl(), (&dlrmDotBwdLds<float, 16, LdsRF, 64, 1>));
    kernel.place(128, 4, 32, 32, 1);
    EXPECT_EQ(kernel.kernelFwdImpl(), (&dlrmDotFwdLds<float, 16, LdsRF, 128, 4>));
    EXPECT_EQ(kernel.kernelBwdImpl(), (&dlrmDotBwdLds<float, 16, LdsRF, 128, 4>));
    kernel.place(32, 2, 32, 32, 1);
    EXPECT_EQ(kernel.kernelFwdImpl(), (&dlrmDotFwdLds<float, 16, LdsRF, 32, 2>));
    // Being registered is what makes the address launchable as a device kernel.
    EXPECT_TRUE(zel_emulation::isRegistered(reinterpret_cast<const void*>(kernel.kernelFwdImpl())));
    EXPECT_EQ(kernel.kernelTrilImpl(), &trilReconstructLds<float>);

    Lds32F16 half;
    half.place(128, 2, 32, 32, 1);
    EXPECT_EQ(half.kernelBwdImpl(), (&dlrmDotBwdLds<_Float16, 32, LdsRF, 128, 2>));
    EXPECT_EQ(half.kernelTrilImpl(), &trilReconstructLds<_Float16>);
}

// An unsupported shape yields a valid function address that the runtime does not know as a kernel,
// so choosing a handle never fails by itself; the error comes at the launch.
TEST(DlrmDotLdsKernel, ShapesWithoutAnInstanceGetAHostFunctionThatIsNoKernel) {
    Lds16F32 kernel;
    kernel.place(96, 1, 32, 32, 1);
    const auto fwd = kernel.kernelFwdImpl();
    const auto bwd = kernel.kernelBwdImpl();
    EXPECT_FALSE(zel_emulation::isRegistered(reinterpret_cast<const void*>(fwd)));
    EXPECT_FALSE(zel_emulation::isRegistered(reinterpret_cast<const void*>(bwd)));
    kernel.place(64, 3, 32, 32, 1);
    EXPECT_EQ(kernel.kernelFwdImpl(), fwd);
    EXPECT_EQ(kernel.kernelBwdImpl(), bwd);
    // The reconstruction does not depend on the shape.
    EXPECT_EQ(kernel.kernelTrilImpl(), &trilReconstructLds<float>);
}

// The direct kernels have no block shape among their template arguments, so even 96 x 3, which has
// no shared-memory instance, gets the ordinary kernel.
TEST(DlrmDotKernel, OneInstancePerTypeAndTileWhateverTheBlock) {
    Direct32F16 kernel;
    for (const auto& shape : std::vector<std::pair<uint32_t, uint32_t>>{{64, 1}, {96, 3}, {1024, 1}}) {
        kernel.place(shape.first, shape.second, 32, 32, 1);
        EXPECT_EQ(kernel.kernelFwdImpl(), (&dlrmDotFwd<_Float16, 32>));
        EXPECT_EQ(kernel.kernelBwdImpl(), (&dlrmDotBwd<_Float16, 32>));
        EXPECT_EQ(kernel.kernelTrilImpl(), &trilReconstruct<_Float16>);
        // With no shared memory needed, the device limit cannot reject a direct kernel.
        EXPECT_EQ(kernel.ldsUsage(), 0u);
        EXPECT_TRUE(kernel.checkLds());
    }
    // A different type and tile select a different instance.
    EXPECT_EQ(Direct16F32().kernelFwdImpl(), (&dlrmDotFwd<float, 16>));
}

}  // namespace
