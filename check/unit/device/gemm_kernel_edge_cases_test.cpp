// The GEMM kernels on degenerate scalars and sizes, and with C and D in
// different layouts; apart from the typed products so that each unit
// compiles in parallel.
#include "gemm_kernel_product.hpp"

namespace {

// k = 0 leaves beta * C; alpha = 0 likewise; beta = 0 does not read C.
TEST(GemmKernelScalars, DegenerateInnerSizeAndZeroScalars) {
    ASSERT_TRUE(zel_emulation::configure({{"KORZEL_DEVICE", "tarnc"}}));
    constexpr Variant kSingle = Variant::SingleBlock;
    using RCCC = Layouts<row_major, col_major, col_major, col_major>;
    using CRRR = Layouts<col_major, row_major, row_major, row_major>;
    const Problem emptyK{9, 10, 0, 0, 1};
    Problem zeroAlpha{9, 10, 5};
    zeroAlpha.alpha = 0.0;
    Problem zeroBetaNanC{9, 10, 5};
    zeroBetaNanC.beta = 0.0;
    zeroBetaNanC.nanC = true;
    for (const Problem& p : {emptyK, zeroAlpha, zeroBetaNanC}) {
        const dim3 grid = fullGrid(kSingle, p);
        checkProduct<kSingle, Triple<float, float, float>, RCCC>(p, grid);
        checkProduct<kSingle, Triple<float, float, float>, CRRR>(p, grid);
        checkProduct<kSingle, Triple<__zel_fp8_e5m2, float, float>, RCCC>(p, grid);
        checkProduct<kSingle, Triple<double, double, double>, CRRR>(p, grid);
        if (!p.nanC) checkProduct<kSingle, Triple<signed char, int, int>, CRRR>(p, grid);
    }
}

// C and D in different layouts.
TEST(GemmKernelMixedLayouts, CAndDLayoutsMayDiffer) {
    ASSERT_TRUE(zel_emulation::configure({{"KORZEL_DEVICE", "tarnc"}}));
    constexpr Variant kMulti = Variant::MultiBlock;
    const dim3 grid = fullGrid(kMulti, kOdd);
    using R = row_major;
    using C = col_major;
    checkProduct<kMulti, Triple<float, float, float>, Layouts<R, C, R, C>>(kOdd, grid);
    checkProduct<kMulti, Triple<float, float, float>, Layouts<C, R, C, R>>(kOdd, grid);
    checkProduct<kMulti, Triple<signed char, int, int>, Layouts<R, R, C, R>>(kOdd, grid);
    checkProduct<kMulti, Triple<_Float16, _Float16, float>, Layouts<C, C, R, C>>(kOdd, grid);
}

}  // namespace
