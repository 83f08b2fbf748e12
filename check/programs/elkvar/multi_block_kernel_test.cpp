// The multi-block kernel class in-process on the emulated device (tarnc,
// wave 64): its grid and relaxed size admission, the guard's admission
// through the dispatch, the two leading report columns and the generator
// policy.
#include <gtest/gtest.h>
#include <zel/zel_types.h>

#include <sstream>
#include <string>
#include <tuple>
#include <velmosa/velmosa.hpp>

#include "gemm/gemm_PGR0_LB0_MP0_MB_NC/detail/kernel_generator_impl.hpp"
#include "open_kernel.hpp"
#include "singleton.hpp"
#include "zel_device.hpp"

namespace {

using namespace elkvar_check;
using velmosa::ZelDevice;

using F16_1x1 =
    MultiBlock<16, 16, 16, _Float16, float, float, col_major, col_major, col_major, 1, 1>;
using F16_2x2 =
    MultiBlock<16, 16, 16, _Float16, float, float, col_major, col_major, col_major, 2, 2>;
using F16_4x4 =
    MultiBlock<16, 16, 16, _Float16, float, float, col_major, col_major, col_major, 4, 4>;
using F16_4x2 =
    MultiBlock<16, 16, 16, _Float16, float, float, col_major, col_major, col_major, 4, 2>;
using F16_32x32_1x1 =
    MultiBlock<32, 32, 16, _Float16, float, float, col_major, col_major, col_major, 1, 1>;

// The tile sizes and guard verdicts expected below hold for wave size 64 and this target, so a
// different emulated device would invalidate them.
TEST(MultiBlockKernel, RunsOnTheWave64DeviceWithFnuzFloats) {
    ASSERT_EQ(velmosa::LazySingleton<ZelDevice>::instance()->getQorArch(), ZelDevice::TARNC);
    ASSERT_EQ(velmosa::LazySingleton<ZelDevice>::instance()->warpSize(), 64);
}

// Holds copies of the results, because the kernel that produced them is destroyed when probe
// returns.
struct Outcome {
    bool runs;
    dim3 grid;
};

// Wraps a kernel class in a function whose signature does not depend on it, so one table can hold
// cases of different classes. Each call uses a fresh kernel, and setupCase must come before the
// flag and the grid are read.
template <typename Kernel>
Outcome probe(uint32_t tBlockX, uint32_t tBlockY, uint32_t m, uint32_t n, uint32_t k) {
    Open<Kernel> kernel;
    kernel.setupCase(tBlockX, tBlockY, m, n, k);
    return {kernel.mRunFlag, kernel.gridDim()};
}

// The grid is expected for refused cases as well, since it is computed whether or not the kernel
// may run.
struct GeometryCase {
    const char* what;
    // Points to the probe instance of the kernel class under test.
    Outcome (*probe)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
    uint32_t tBlockX, tBlockY, m, n, k;
    bool runs;
    uint32_t gridX, gridY;
};

// Tiles: (TBlockX / ws) x BlockM x BlocksX rows by TBlockY x BlockN x BlocksY
// columns; ws = 64.
const GeometryCase kGeometry[] = {
    {"16x16 2x2, 64 x 64 tile", probe<F16_2x2>, 128, 2, 1024, 1024, 1024, true, 16, 16},
    {"16x16 2x2, N 32 < tileY 64", probe<F16_2x2>, 128, 2, 64, 32, 1024, false, 1, 1},
    {"16x16 4x4, 64 x 256 tile", probe<F16_4x4>, 64, 4, 1024, 1024, 1024, true, 16, 4},
    {"16x16 4x4, N 32 < tileY 256", probe<F16_4x4>, 64, 4, 64, 32, 1024, false, 1, 1},
    {"32x32 1x1, 128 x 32 tile", probe<F16_32x32_1x1>, 256, 1, 1024, 1024, 1024, true, 8, 32},
    {"32x32 1x1, M 64 < tileX 128", probe<F16_32x32_1x1>, 256, 1, 64, 32, 1024, false, 1, 1},
    {"16x16 4x2, 128 x 64 tile", probe<F16_4x2>, 128, 2, 1024, 1024, 1024, true, 8, 16},
    {"16x16 4x2, M 64 < tileX 128", probe<F16_4x2>, 128, 2, 64, 32, 1024, false, 1, 1},
    {"M 100 not a multiple of tileX 64", probe<F16_2x2>, 128, 2, 100, 64, 64, true, 2, 1},
    {"N 100 not a multiple of tileY 64", probe<F16_2x2>, 128, 2, 64, 100, 64, true, 1, 2},
    {"K = BlockK", probe<F16_2x2>, 128, 2, 64, 64, 16, true, 1, 1},
    {"K = BlockK - 1", probe<F16_2x2>, 128, 2, 64, 64, 15, false, 1, 1},
    {"K 24 not a multiple of BlockK", probe<F16_2x2>, 128, 2, 64, 64, 24, true, 1, 1},
    {"K = 0", probe<F16_2x2>, 128, 2, 64, 64, 0, false, 1, 1},
    {"M = 0", probe<F16_2x2>, 128, 2, 0, 64, 64, false, 0, 1},
};

TEST(MultiBlockKernel, GridCoversTheProblemAndOneWholeTileAdmits) {
    // The grid rounds up: M 100 over 64-row tiles gives 2, N 32 over 64-column tiles gives 1, and
    // M 0 gives 0. Admission needs at least one whole tile in M and N and at least BlockK in K, so
    // M 100 runs while N 32 does not, and K 24 passes with BlockK 16 while 15 fails.
    for (const GeometryCase& c : kGeometry) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = c.probe(c.tBlockX, c.tBlockY, c.m, c.n, c.k);
        EXPECT_EQ(outcome.runs, c.runs);
        EXPECT_EQ(outcome.grid.x, c.gridX);
        EXPECT_EQ(outcome.grid.y, c.gridY);
        EXPECT_EQ(outcome.grid.z, 1u);
    }
}

// With 1x1 blocks the grid is the base's; only the admission is relaxed.
TEST(MultiBlockKernel, OneByOneBlocksKeepTheBaseGridButAdmitPartialTiles) {
    // One kernel goes through all three sizes, so setupCase has to renew the sizes and the run
    // flag each time.
    Open<F16_1x1> kernel;
    // The first element names the tuple type and the other braced lists convert to it. In the last
    // case 32 rows are exactly one tile, but 80 columns are two and a half, so a single uneven
    // dimension is enough for the base to refuse. K stays at 64, a multiple of BlockK 16.
    for (const auto& [m, n, exact] :
         {std::tuple{1024u, 1024u, true}, {100u, 48u, false}, {32u, 80u, false}}) {
        SCOPED_TRACE(testing::Message() << m << " x " << n);
        kernel.setupCase(128, 2, m, n, 64);  // 32 x 32 tiles
        EXPECT_EQ(kernel.gridDim().x, kernel.baseGridDim().x);
        EXPECT_EQ(kernel.gridDim().y, kernel.baseGridDim().y);
        EXPECT_TRUE(kernel.checkSizes());
        EXPECT_TRUE(kernel.mRunFlag);
        // The base check accepts whole multiples of the tile and nothing else, which is the
        // difference this class relaxes.
        EXPECT_EQ(kernel.baseCheckSizes(), exact);
    }
}

// Admission of a thread block on this device is the guard's verdict, and
// wherever it admits, the dispatch has the instance to launch.
template <typename Kernel>
void expectAdmission(const char* what, bool instances) {
    SCOPED_TRACE(what);
    struct Block {
        uint32_t x, y;
        bool admissible;  // a thread-block shape of wave size 64
    };
    // The admitted shapes span one, two or four waves of 64 and total at most 256 threads. The
    // others break this in different ways: 32 and 96 are not multiples of the wave, 64 x 3 has 192
    // threads but three waves, and 512 x 1 and 128 x 4 reach 512 threads.
    const Block blocks[] = {{64, 1, true},  {64, 2, true},   {64, 4, true},  {128, 1, true},
                            {128, 2, true}, {256, 1, true},  {32, 4, false}, {96, 2, false},
                            {64, 3, false}, {512, 1, false}, {128, 4, false}};
    Open<Kernel> kernel;
    for (const Block& block : blocks) {
        SCOPED_TRACE(testing::Message() << block.x << " x " << block.y);
        // The run flag is not read here, so it does not matter whether a whole tile fits: 32x32
        // tiles with 4x2 blocks and thread block 256 x 1 span 4 x 32 x 4 = 512 rows, more than M
        // 256.
        kernel.setupCase(block.x, block.y, 256, 256, 256);
        // The template keywords are required because the type of kernel depends on the template
        // parameter.
        const bool guard = kernel.template dispatchGuard<Kernel::template TestGuard>();
        // Both conditions must hold: a configuration without instances is refused even for an
        // admissible shape such as 64 x 1.
        EXPECT_EQ(guard, instances && block.admissible);
        EXPECT_EQ(kernel.checkQuirks(), guard);
        // The handle is null exactly where the guard refuses, so a case that passes checkQuirks
        // has something to launch.
        EXPECT_EQ(kernel.kernelImpl() != nullptr, guard);
    }
}

TEST(MultiBlockKernel, GuardAdmitsExactlyTheBuiltInstances) {
    using namespace velmosa;
    expectAdmission<F16_2x2>("f16 16x16x16 2x2", true);
    expectAdmission<
        MultiBlock<16, 16, 16, _Float16, float, float, row_major, row_major, col_major, 2, 2>>(
        "f16 16x16x16 2x2, A and B row-major", true);
    // On this target the 8-bit floats are the fnuz kinds, so the admitted case uses that type.
    expectAdmission<MultiBlock<16, 16, 32, __zel_fp8_e4m3_fnuz, float, float, col_major, col_major,
                               col_major, 1, 1>>("f8(fnuz) 16x16x32", true);
    expectAdmission<MultiBlock<16, 16, 16, __zel_fp8_e5m2_fnuz, float, float, col_major, col_major,
                               col_major, 4, 2>>("bf8(fnuz) 16x16x16", false);
    // The verdict belongs to the whole configuration, not to the element type: signed char is
    // refused with 16x16x16 here and admitted with 32x32x16 next.
    expectAdmission<
        MultiBlock<16, 16, 16, signed char, int, int, col_major, col_major, col_major, 1, 1>>(
        "i8 16x16x16, not on tarnc", false);
    expectAdmission<
        MultiBlock<32, 32, 16, signed char, int, int, col_major, row_major, col_major, 2, 2>>(
        "i8 32x32x16", true);
    expectAdmission<
        MultiBlock<16, 16, 4, double, double, double, col_major, col_major, col_major, 4, 2>>(
        "f64 16x16x4", true);
    expectAdmission<
        MultiBlock<32, 32, 8, zel_bfloat16, float, float, col_major, col_major, col_major, 4, 2>>(
        "bf16 32x32x8", false);
    expectAdmission<
        MultiBlock<32, 32, 2, float, float, float, col_major, col_major, col_major, 4, 2>>(
        "f32 32x32x2", false);
    expectAdmission<MultiBlock<16, 16, 64, velmosa_xfloat32, float, float, row_major, col_major,
                               col_major, 1, 1>>("xf32 16x16x64", true);
}

// The handle is the instance for the case's thread block, this wave size
// and target, with the class's block counts.
TEST(MultiBlockKernel, KernelImplIsTheMatchingInstance) {
    // The class fixes types, layouts and block counts, while the thread block comes from
    // setupCase. The same object must therefore yield a different instance after the second call.
    Open<F16_4x2> kernel;
    kernel.setupCase(128, 2, 256, 256, 256);
    // The outer parentheses keep the commas of the template arguments from splitting the macro's
    // arguments. The fourth layout is D's, which repeats C's because the class takes one layout
    // for both.
    EXPECT_EQ(kernel.kernelImpl(),
              (&gemm_PGR0_LB0_MP0_MB_NC<16, 16, 16, _Float16, float, float, col_major, col_major,
                                        col_major, col_major, 4, 2, 128, 2, 64, ZelDevice::TARNC>));
    kernel.setupCase(256, 1, 256, 256, 256);
    EXPECT_EQ(kernel.kernelImpl(),
              (&gemm_PGR0_LB0_MP0_MB_NC<16, 16, 16, _Float16, float, float, col_major, col_major,
                                        col_major, col_major, 4, 2, 256, 1, 64, ZelDevice::TARNC>));
}

// The wave-32 terms hold for the catalogued configurations; a tarn target
// decides nothing through them.
using LumeGuard = velmosa::gemm_PGR0_LB0_MP0_MB_NC_guard<16, 16, 32, __zel_fp8_e4m3, float, float,
                                                         4, 2, 64, 2, 32, ZelDevice::LUMEI>;
// These checks run at compile time, so they cover a wave-32 target although the emulated device
// has wave 64; a broken term stops the build.
static_assert(static_cast<bool>(LumeGuard::LumePredicates::ArchTest));
static_assert(static_cast<bool>(LumeGuard::LumePredicates::Enable));
static_assert(LumeGuard::enableBuild() && LumeGuard::enableRun());
// Differs from LumeGuard in the wave size alone, 64 instead of 32, and that is enough to refuse
// the run.
static_assert(!velmosa::gemm_PGR0_LB0_MP0_MB_NC_guard<16, 16, 32, __zel_fp8_e4m3, float, float, 4,
                                                      2, 64, 2, 64, ZelDevice::LUMEI>::enableRun());
static_assert(!static_cast<bool>(
    velmosa::gemm_PGR0_LB0_MP0_MB_NC_guard<16, 16, 16, _Float16, float, float, 2, 2, 128, 2, 64,
                                           ZelDevice::TARNA>::LumePredicates::ArchTest));

// Takes the header as text straight from the kernel, without launching anything.
template <typename Kernel>
std::string header(const Kernel& kernel) {
    std::ostringstream out;
    kernel.printHeader(out);
    return out.str();
}

template <typename Kernel>
std::string row(const Kernel& kernel) {
    std::ostringstream out;
    kernel.printKernel(out);
    return out.str();
}

// "BlocksX, BlocksY, " before the base's header, the two counts before the
// base's row, in skipped rows too.
TEST(MultiBlockKernel, BlockCountsLeadTheHeaderAndTheRow) {
    // Thread block 128 x 2 with 2x2 blocks makes a 64 x 64 tile; N 32 is narrower, so the case is
    // refused and its row takes the skipped form.
    Open<F16_2x2> halfKernel;
    halfKernel.setupCase(128, 2, 64, 32, 1024);
    ASSERT_FALSE(halfKernel.mRunFlag);
    std::ostringstream baseHeader, baseRow;
    // The qualified call bypasses virtual dispatch and yields the base's text without the two
    // block columns, which gives the reference for the comparisons below.
    halfKernel.F16_2x2::Base::printHeader(baseHeader);
    halfKernel.F16_2x2::Base::printKernel(baseRow);
    EXPECT_EQ(header(halfKernel), "BlocksX, BlocksY, " + baseHeader.str());
    EXPECT_EQ(row(halfKernel), "2, 2, " + baseRow.str());
    // With all matrices column-major, lda, ldc and ldd are M = 64 and ldb is K = 1024. The six n/a
    // stand for the four kernel figures and the two reference ones.
    EXPECT_EQ(
        row(halfKernel),
        "2, 2, 128, 2, 16, 16, 16, 64, 32, 1024, 2, 64, 1024, 2, 64, 64, N_N_N_N, f16_f32_f32, "
        "n/a, n/a, n/a, n/a, n/a, n/a, SKIPPED\n");
    // Streaming through the interface reference must still reach this class's own header and row,
    // in that order.
    std::ostringstream both;
    both << static_cast<const velmosa::KernelI&>(halfKernel);
    EXPECT_EQ(both.str(), header(halfKernel) + row(halfKernel));

    // An 8-bit float kernel has no reference columns.
    Open<MultiBlock<16, 16, 32, __zel_fp8_e4m3_fnuz, float, float, row_major, col_major, col_major,
                    4, 2>>
        fnuzKernel;
    // The tile is 64 x 128 here, wider than N 32, so this row is skipped too. A is row-major,
    // which makes lda K = 1024 instead of M = 64 and prints as T.
    fnuzKernel.setupCase(64, 4, 64, 32, 1024);
    EXPECT_EQ(
        header(fnuzKernel),
        "BlocksX, BlocksY, TBlkX, TBlkY, BlkM, BlkN, BlkK, MatM, MatN, MatK, alpha, lda, ldb, "
        "beta, ldc, ldd, LytA_LytB_LytC_LytD, Ti_To_Tc, elapsedMs, Problem Size(GFlops), "
        "TFlops/s, Efficiency(%), Result\n");
    EXPECT_EQ(row(fnuzKernel),
              "4, 2, 64, 4, 16, 16, 32, 64, 32, 1024, 2, 1024, 1024, 2, 64, 64, T_N_N_N, "
              "f8(fnuz)_f32_f32, n/a, n/a, n/a, n/a, SKIPPED\n");
}

// The policy's eleven-element entry makes the kernel class it names, with
// the one C/D layout for both C and D.
TEST(MultiBlockKernelGenerator, MakesTheNamedClass) {
    using velmosa::detail::integral_constant;
    using Entry = std::tuple<signed char, int, int, integral_constant<unsigned, 32>,
                             integral_constant<unsigned, 32>, integral_constant<unsigned, 16>,
                             row_major, col_major, row_major, integral_constant<unsigned, 4>,
                             integral_constant<unsigned, 2>>;
    // The entry carries everything in its types, so a default-constructed value is enough: three
    // element types, three block sizes, the layouts of A, B and C/D, then BlocksX and BlocksY.
    const auto kernel = velmosa::KernelGenerator_PGR0_LB0_MP0_MB_NC::generate(Entry{});
    ASSERT_NE(kernel, nullptr);
    EXPECT_NE((dynamic_cast<MultiBlock<32, 32, 16, signed char, int, int, row_major, col_major,
                                       row_major, 4, 2>*>(kernel.get())),
              nullptr);
    // With the block counts swapped the cast has to fail, which proves that 4 went to BlocksX and
    // 2 to BlocksY.
    EXPECT_EQ((dynamic_cast<MultiBlock<32, 32, 16, signed char, int, int, row_major, col_major,
                                       row_major, 2, 4>*>(kernel.get())),
              nullptr);
}

}  // namespace
