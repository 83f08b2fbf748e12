// The product checks of the three GEMM kernels: D = alpha * A * B + beta * C
// on exactly the part of D their grid covers, in every layout, as a suite
// parameterised by element type. Each unit that includes it runs the suite
// on some of the types, so the many kernel instances spread over units
// compiled in parallel.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <zel/emulation.h>

#include "host_matrix.hpp"
#include "kernel_launch.hpp"

namespace {

using namespace gemm_test;
using velmosa::col_major;
using velmosa::row_major;

constexpr uint32_t kTBlockX = 64, kTBlockY = 2, kWave = 64;

template <typename In, typename Out, typename Comp>
struct Triple {
    using InputT = In;
    using OutputT = Out;
    using ComputeT = Comp;
};

template <typename LA, typename LB, typename LC, typename LD>
struct Layouts {
    using A = LA;
    using B = LB;
    using C = LC;
    using D = LD;
};

template <typename L>
bool isRow() {
    return std::is_same_v<L, row_major>;
}

// Calls f(Layouts<...>{}) for A and B each row- or column-major, with C and
// D sharing one layout.
template <typename F>
void forEachLayout(F&& f) {
    using R = row_major;
    using C = col_major;
    f(Layouts<R, R, R, R>{});
    f(Layouts<R, R, C, C>{});
    f(Layouts<R, C, R, R>{});
    f(Layouts<R, C, C, C>{});
    f(Layouts<C, R, R, R>{});
    f(Layouts<C, R, C, C>{});
    f(Layouts<C, C, R, R>{});
    f(Layouts<C, C, C, C>{});
}

template <typename F>
void forEachVariant(F&& f) {
    f(std::integral_constant<Variant, Variant::Cooperative>{});
    f(std::integral_constant<Variant, Variant::MultiBlock>{});
    f(std::integral_constant<Variant, Variant::SingleBlock>{});
}

struct Problem {
    uint32_t m, n, k;
    uint32_t padA = 0, padB = 0, padC = 0, padD = 0;  // leading dimensions above the minimum
    double alpha = 2.0, beta = -1.0;
    bool nanC = false;  // C holds not-a-number instead of the pattern
};

// The grid that just covers m x n, plus `extra` blocks in x.
dim3 fullGrid(Variant v, const Problem& p, uint32_t extra = 0) {
    const uint32_t rows = tileRows(v, kTBlockX, kWave), cols = tileCols(v, kTBlockY);
    return dim3((p.m + rows - 1) / rows + extra, (p.n + cols - 1) / cols, 1);
}

// Launches one instance on patterned data; D must hold the product on the
// grid's rows and columns and its old value (including padding) elsewhere.
template <Variant V, typename T, typename L>
void checkProduct(const Problem& p, dim3 grid) {
    using In = typename T::InputT;
    using Out = typename T::OutputT;
    using Comp = typename T::ComputeT;
    const bool ra = isRow<typename L::A>(), rb = isRow<typename L::B>();
    const bool rc = isRow<typename L::C>(), rd = isRow<typename L::D>();
    SCOPED_TRACE(::testing::Message()
                 << variantName(V) << " layouts A" << (ra ? 'R' : 'C') << " B" << (rb ? 'R' : 'C')
                 << " C" << (rc ? 'R' : 'C') << " D" << (rd ? 'R' : 'C') << " grid " << grid.x
                 << "x" << grid.y << "x" << grid.z);

    HostMatrix<In> a(p.m, p.k, ra, (ra ? p.k : p.m) + p.padA, 0);
    HostMatrix<In> b(p.k, p.n, rb, (rb ? p.n : p.k) + p.padB, 0);
    HostMatrix<Out> c(p.m, p.n, rc, (rc ? p.n : p.m) + p.padC, 0);
    HostMatrix<Out> d(p.m, p.n, rd, (rd ? p.n : p.m) + p.padD, 1000);
    a.fillPattern(1, 2);
    b.fillPattern(2, 2);
    if (p.nanC) {
        c = HostMatrix<Out>(p.m, p.n, rc, c.ld, std::numeric_limits<double>::quiet_NaN());
    } else {
        c.fillPattern(3, 3);
    }
    const double alpha = p.alpha, beta = p.beta;

    const uint64_t rows = std::min<uint64_t>(p.m, uint64_t(grid.x) * tileRows(V, kTBlockX, kWave));
    const uint64_t cols = std::min<uint64_t>(p.n, uint64_t(grid.y) * tileCols(V, kTBlockY));
    HostMatrix<Out> expected = d;
    for (uint64_t r = 0; r < rows; ++r) {
        for (uint64_t col = 0; col < cols; ++col) {
            expected.set(r, col, referenceElement(a, b, c, alpha, beta, r, col));
        }
    }

    DeviceCopy<In> devA(a.data), devB(b.data);
    DeviceCopy<Out> devC(c.data), devD(d.data);
    GemmArgs<In, Out, Comp> args{p.m, p.n, p.k, devA.get(), devB.get(), devC.get(), devD.get(),
                                 uint32_t(a.ld), uint32_t(b.ld), uint32_t(c.ld), uint32_t(d.ld),
                                 Comp(alpha), Comp(beta)};
    const void* handle = kernelHandle<V, In, Out, Comp, typename L::A, typename L::B,
                                      typename L::C, typename L::D, kTBlockX, kTBlockY, kWave,
                                      kTarnc>();
    // The cooperative kernel's shared-memory need: (64 / 64 + 2) x 4 x 2 x 4 x size x 2.
    const size_t shared = V == Variant::Cooperative ? 192 * sizeof(In) : 0;
    ASSERT_EQ(args.launch(handle, grid, dim3(kTBlockX, kTBlockY, 1), shared), zelSuccess);
    EXPECT_EQ(zelGetLastError(), zelSuccess);
    EXPECT_EQ(differences(devD.read(), expected.data), "");
    EXPECT_EQ(differences(devC.read(), c.data), "") << "C is read-only";
}

template <typename T>
class GemmKernelProduct : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(zel_emulation::configure({{"KORZEL_DEVICE", "tarnc"}}));
    }
};

TYPED_TEST_SUITE_P(GemmKernelProduct);

// Odd sizes: the last block row and column are partial.
const Problem kOdd{37, 29, 19};

TYPED_TEST_P(GemmKernelProduct, GridCoveringDComputesAllOfIt) {
    forEachVariant([](auto v) {
        forEachLayout([&](auto layouts) {
            checkProduct<decltype(v)::value, TypeParam, decltype(layouts)>(
                kOdd, fullGrid(decltype(v)::value, kOdd));
        });
    });
}

TYPED_TEST_P(GemmKernelProduct, PartialGridLeavesTheRestUntouched) {
    forEachVariant([](auto v) {
        forEachLayout([&](auto layouts) {
            checkProduct<decltype(v)::value, TypeParam, decltype(layouts)>(kOdd, dim3(2, 1, 1));
        });
    });
}

// Padding between the lines of every matrix is neither read as data nor
// written; blocks past the matrix and repeated z layers change nothing.
TYPED_TEST_P(GemmKernelProduct, LeadingDimensionsAboveTheMinimum) {
    const Problem padded{37, 29, 19, 3, 1, 2, 5};
    forEachVariant([&](auto v) {
        forEachLayout([&](auto layouts) {
            dim3 grid = fullGrid(decltype(v)::value, padded, 2);
            grid.z = 2;
            checkProduct<decltype(v)::value, TypeParam, decltype(layouts)>(padded, grid);
        });
    });
}

REGISTER_TYPED_TEST_SUITE_P(GemmKernelProduct, GridCoveringDComputesAllOfIt,
                            PartialGridLeavesTheRestUntouched, LeadingDimensionsAboveTheMinimum);

}  // namespace
