// One GEMM case through the real setup and exec, on data of our own: A, B
// and C hold non-integer values (integers of both signs for 8-bit inputs)
// and alpha, beta are fractional, so a product computed in too low a
// precision, a misrouted buffer, a wrong leading dimension, an ignored beta
// or a truncated alpha all show. The kernel's D is read as its first hot
// run starts, the reference's D after exec; both are compared with a host
// computation in double precision. One compilation unit per group of
// element types keeps the instantiations apart.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>
#include <zel/emulation.h>

#include "gemm/gemm_type_names.hpp"
#include "gemm_check_util.hpp"
#include "host_matrix.hpp"

namespace gemm_end_to_end {

using namespace gemm_check;

constexpr uint32_t kM = 32, kN = 48, kK = 64;
// Extra leading-dimension elements of A, B, C and D in a padded case; all
// different, so that one passed for another shows.
constexpr uint32_t kPadA = 8, kPadB = 4, kPadC = 12, kPadD = 16;
constexpr double kAlpha = 2.75, kBeta = -1.25;

using gemm_test::toDouble;
using gemm_test::toElement;

// A matrix of random elements as stored (`device`) and as the host reads
// them (`value`): fractions in (-2, 2), or integers for integer types.
template <typename T>
struct HostMatrix {
    std::vector<T> device;
    std::vector<double> value;
    uint32_t rows, cols, ld;
    bool rowMajor;

    HostMatrix(uint32_t r, uint32_t c, uint32_t leading, bool isRowMajor, std::mt19937& random)
        : device(size_t(isRowMajor ? r : c) * leading), value(device.size()), rows(r), cols(c),
          ld(leading), rowMajor(isRowMajor) {
        std::uniform_real_distribution<double> fraction(-2.0, 2.0);
        std::uniform_int_distribution<int> integer(-9, 9);
        for (size_t i = 0; i < device.size(); ++i) {
            device[i] = toElement<T>(std::is_integral_v<T> ? integer(random) : fraction(random));
            value[i] = toDouble(device[i]);
        }
    }
    size_t index(uint32_t row, uint32_t col) const {
        return rowMajor ? size_t(row) * ld + col : size_t(col) * ld + row;
    }
    double at(uint32_t row, uint32_t col) const { return value[index(row, col)]; }
};

template <typename T>
void writeTo(T* device, const std::vector<T>& host) {
    ASSERT_TRUE(zel_emulation::writeDevice(device, host.data(), host.size() * sizeof(T)));
}

// The test kernel, reading D back as the second launch (the first hot run)
// is about to start: D then holds the cold run's product.
template <typename InputT, typename OutputT, uint32_t BlockK, typename LayoutA, typename LayoutB,
          typename LayoutCD>
class CapturingKernel
    : public TestKernel<16, 16, BlockK, InputT, OutputT, OutputT, LayoutA, LayoutB, LayoutCD> {
    using Base = TestKernel<16, 16, BlockK, InputT, OutputT, OutputT, LayoutA, LayoutB, LayoutCD>;

public:
    typename Base::KernelFunc kernelImpl() const override {
        if (++mQueries == 2) {
            mKernelD = readBack(resourceOf<InputT, OutputT>().deviceD().get(), mDCount);
        }
        return Base::kernelImpl();
    }
    size_t mDCount = 0;
    mutable int mQueries = 0;
    mutable std::vector<OutputT> mKernelD;
};

// Largest |got - expected| allowed, relative to the sum of the magnitudes
// of the terms: the rounding of a float or double accumulation of kK
// products, with room; exact for integers.
template <typename OutputT>
constexpr double kTolerance = std::is_same_v<OutputT, int> ? 0.0
                              : std::is_same_v<OutputT, double> ? 1e-13
                                                                : 1e-5;

template <typename InputT, typename OutputT, uint32_t BlockK, typename LayoutA, typename LayoutB,
          typename LayoutCD>
void checkCase(const std::string& label, bool padded) {
    SCOPED_TRACE(label + (padded ? " padded" : ""));
    constexpr bool kRowA = std::is_same_v<LayoutA, row_major>;
    constexpr bool kRowB = std::is_same_v<LayoutB, row_major>;
    constexpr bool kRowCD = std::is_same_v<LayoutCD, row_major>;
    constexpr bool kReference = !velmosa::detail::kIsFloat8<InputT>;
    CapturingKernel<InputT, OutputT, BlockK, LayoutA, LayoutB, LayoutCD> kernel;
    // A larger case first, so the buffers hold the padded matrices.
    kernel.setup(problem(64, 1, kM + 16, kN + 16, kK + 32));
    ASSERT_TRUE(kernel.mRunFlag);
    kernel.setup(problem(64, 1, kM, kN, kK, kAlpha, kBeta));
    ASSERT_TRUE(kernel.mRunFlag);
    if (padded) {
        kernel.mLda += kPadA;
        kernel.mLdb += kPadB;
        kernel.mLdc += kPadC;
        kernel.mLdd += kPadD;
    }

    std::mt19937 random(kM * 7 + (padded ? 1 : 0) + uint32_t(label.size()));
    const HostMatrix<InputT> a(kM, kK, kernel.mLda, kRowA, random);
    const HostMatrix<InputT> b(kK, kN, kernel.mLdb, kRowB, random);
    const HostMatrix<OutputT> c(kM, kN, kernel.mLdc, kRowCD, random);
    auto& resource = resourceOf<InputT, OutputT>();
    writeTo(resource.deviceA().get(), a.device);
    writeTo(resource.deviceB().get(), b.device);
    writeTo(resource.deviceC().get(), c.device);
    const size_t dCount = size_t(kRowCD ? kM : kN) * kernel.mLdd;
    kernel.mDCount = dCount;

    kernel.exec();
    ASSERT_EQ(kernel.mKernelD.size(), dCount);
    const auto finalD = readBack(resource.deviceD().get(), kReference ? kM * kN : dCount);

    // alpha and beta as the compute type holds them (an int truncates).
    const double alpha = double(OutputT(kAlpha)), beta = double(OutputT(kBeta));
    size_t bad = 0;
    for (uint32_t row = 0; row < kM; ++row) {
        for (uint32_t col = 0; col < kN; ++col) {
            double sum = 0.0, magnitude = 0.0;
            for (uint32_t i = 0; i < kK; ++i) {
                sum += a.at(row, i) * b.at(i, col);
                magnitude += std::fabs(a.at(row, i) * b.at(i, col));
            }
            // The reference reads C column-major with leading dimension M:
            // a row-major C is refilled with the fill pattern for it.
            const double refC = kRowCD ? double(zel_device::fillPattern(row, col))
                                       : c.value[size_t(col) * kM + row];
            const size_t dIndex = elementIndex<LayoutCD>(row, col, kernel.mLdd);
            struct Check {
                const char* what;
                double got, cValue;
            };
            const Check checks[] = {
                {"kernel", double(kernel.mKernelD[dIndex]), c.at(row, col)},
                {"reference",
                 kReference ? double(finalD[size_t(col) * kM + row]) : double(finalD[dIndex]),
                 kReference ? refC : c.at(row, col)},
            };
            for (const Check& check : checks) {
                const double expected = alpha * sum + beta * check.cValue;
                const double allowed = kTolerance<OutputT> *
                                       (std::fabs(alpha) * magnitude + std::fabs(beta * check.cValue));
                if (!(std::fabs(check.got - expected) <= allowed) && ++bad <= 3) {
                    ADD_FAILURE() << check.what << " D(" << row << ", " << col
                                  << ") = " << check.got << ", expected " << expected;
                }
            }
        }
    }
    EXPECT_EQ(bad, 0u);
}

template <typename InputT, typename OutputT, uint32_t BlockK>
void checkType(const std::string& type) {
    for (bool padded : {false, true}) {
        checkCase<InputT, OutputT, BlockK, row_major, row_major, row_major>(type + " T_T_T_T", padded);
        checkCase<InputT, OutputT, BlockK, row_major, col_major, row_major>(type + " T_N_T_T", padded);
        checkCase<InputT, OutputT, BlockK, col_major, row_major, row_major>(type + " N_T_T_T", padded);
        checkCase<InputT, OutputT, BlockK, col_major, col_major, row_major>(type + " N_N_T_T", padded);
        checkCase<InputT, OutputT, BlockK, row_major, row_major, col_major>(type + " T_T_N_N", padded);
        checkCase<InputT, OutputT, BlockK, row_major, col_major, col_major>(type + " T_N_N_N", padded);
        checkCase<InputT, OutputT, BlockK, col_major, row_major, col_major>(type + " N_T_N_N", padded);
        checkCase<InputT, OutputT, BlockK, col_major, col_major, col_major>(type + " N_N_N_N", padded);
    }
}

}  // namespace gemm_end_to_end
