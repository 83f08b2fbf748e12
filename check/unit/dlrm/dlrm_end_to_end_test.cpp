// DLRM cases through the real setup and exec. First what setup filled: the
// input, and for a backward case the upstream gradient, each with the fill
// pattern of its batch. Then the inputs are replaced by non-integer data of
// our own and the outputs of exec are compared with a host computation in
// double precision: the packed dot products and the bottom features going
// forward, the input gradient and the bottom-MLP gradient going backward.
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>
#include <zel/emulation.h>
#include <zel_device/fill_entries.h>

#include "dlrm/dlrm_kernel_base_impl.hpp"
#include "dlrm_probe.hpp"

namespace {

using dlrm_test::Probe;
using velmosa::DlrmDirection_t;

constexpr uint32_t kM = 32, kK = 64, kB = 3;
constexpr uint32_t kTril = kM * (kM - 1) / 2 + kK;

template <typename T>
std::vector<T> readBack(const T* device, size_t count) {
    std::vector<T> host(count);
    EXPECT_TRUE(zel_emulation::readDevice(device, host.data(), count * sizeof(T)));
    return host;
}

template <typename T>
void writeTo(T* device, const std::vector<T>& host) {
    ASSERT_TRUE(zel_emulation::writeDevice(device, host.data(), host.size() * sizeof(T)));
}

// Random fractions in (-2, 2) as the element type holds them.
template <typename T>
std::vector<T> fractions(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(-2.0, 2.0);
    std::vector<T> result(count);
    for (T& element : result) element = T(value(random));
    return result;
}

template <typename T>
void fillWithNaN(T* device, size_t count) {
    writeTo(device, std::vector<T>(count, T(std::numeric_limits<float>::quiet_NaN())));
}

// A sum of terms in double, with the sum of their magnitudes.
struct Sum {
    double value = 0, magnitude = 0;
};
template <typename Term>
Sum sumOf(uint32_t count, Term term) {
    Sum sum;
    for (uint32_t i = 0; i < count; ++i) {
        const double t = term(i);
        sum.value += t;
        sum.magnitude += std::fabs(t);
    }
    return sum;
}

// What a float accumulation of the terms, then one rounding to the element
// type, may be off by.
template <typename T>
bool close(double got, const Sum& expected) {
    const double rounding = std::is_same_v<T, float> ? 0x1p-24 : 0x1p-11;
    return std::fabs(got - expected.value) <=
           rounding * std::fabs(expected.value) + 1e-5 * expected.magnitude;
}

template <uint32_t TileSize, typename DataT>
DataT dataOf(const velmosa::DlrmKernelBase<TileSize, DataT>*);

template <typename Kernel>
void checkCase(const char* label, DlrmDirection_t direction) {
    using T = decltype(dataOf(static_cast<const Kernel*>(nullptr)));
    const bool forward = direction == DlrmDirection_t::Forward;
    SCOPED_TRACE(std::string(label) + (forward ? " forward" : " backward"));
    Probe<Kernel> kernel;
    const velmosa::ProblemParams problem{{2 * dlrm_test::waveSize(), 1}, {kM, kK, kB}, direction};
    kernel.setup(problem);
    if (!kernel.mRunFlag) {
        // The wave-32 families run only the 16-wide half-precision kernels.
        EXPECT_TRUE(dlrm_test::isWave32Family());
        return;
    }
    auto& buffers = *velmosa::LazySingleton<velmosa::DlrmResource<T>>::instance();
    T* const input = buffers.deviceInput().get();
    T* const upstream = buffers.deviceUpstreamGrad().get();

    // What setup fills, over buffers that held something else.
    fillWithNaN(input, size_t(kB) * kM * kK);
    if (!forward) {
        fillWithNaN(upstream, size_t(kB) * kTril);
        fillWithNaN(buffers.deviceGrad().get(), size_t(kB) * kM * kK);
    }
    kernel.setup(problem);
    const auto filledInput = readBack(input, size_t(kB) * kM * kK);
    const auto filledUpstream = forward ? std::vector<T>() : readBack(upstream, size_t(kB) * kTril);
    size_t bad = 0;
    for (uint32_t z = 0; z < kB; ++z) {
        for (uint32_t i = 0; i < kM; ++i) {
            for (uint32_t c = 0; c < kK; ++c) {
                if (double(filledInput[(size_t(z) * kM + i) * kK + c]) !=
                        zel_device::fillPattern(i, c, z) &&
                    ++bad <= 3) {
                    ADD_FAILURE() << "input fill, sample " << z << " (" << i << ", " << c << ")";
                }
            }
        }
        for (uint32_t t = 0; t < filledUpstream.size() / kB; ++t) {
            if (double(filledUpstream[size_t(z) * kTril + t]) != zel_device::fillPattern(0, t, z) &&
                ++bad <= 3) {
                ADD_FAILURE() << "upstream gradient fill, sample " << z << " element " << t;
            }
        }
    }

    // Our own data, and NaN in every output, so an output not written shows.
    const auto x = fractions<T>(size_t(kB) * kM * kK, 11);
    const auto up = fractions<T>(size_t(kB) * kTril, 13);
    writeTo(input, x);
    if (forward) {
        fillWithNaN(buffers.deviceOutput().get(), size_t(kB) * kTril);
    } else {
        writeTo(upstream, up);
        fillWithNaN(buffers.deviceGrad().get(), size_t(kB) * kM * kK);
        fillWithNaN(buffers.deviceBottomMlpGrad().get(), size_t(kB) * kK);
    }
    kernel.exec();

    auto X = [&](uint32_t z, uint32_t i, uint32_t c) {
        return double(x[(size_t(z) * kM + i) * kK + c]);
    };
    auto expect = [&](bool ok, const char* what, uint32_t z, uint32_t i, uint32_t j) {
        if (!ok && ++bad <= 3) ADD_FAILURE() << what << ", sample " << z << " (" << i << ", " << j << ")";
    };
    if (forward) {
        const auto out = readBack(buffers.deviceOutput().get(), size_t(kB) * kTril);
        for (uint32_t z = 0; z < kB; ++z) {
            for (uint32_t i = 1; i < kM; ++i) {
                for (uint32_t j = 0; j < i; ++j) {
                    const Sum sum = sumOf(kK, [&](uint32_t c) { return X(z, i, c) * X(z, j, c); });
                    expect(close<T>(double(out[size_t(z) * kTril + i * (i - 1) / 2 + j]), sum),
                           "dot product", z, i, j);
                }
            }
            for (uint32_t c = 0; c < kK; ++c) {
                expect(double(out[size_t(z) * kTril + kM * (kM - 1) / 2 + c]) == X(z, 0, c),
                       "bottom feature", z, 0, c);
            }
        }
    } else {
        const auto grad = readBack(buffers.deviceGrad().get(), size_t(kB) * kM * kK);
        const auto bottom = readBack(buffers.deviceBottomMlpGrad().get(), size_t(kB) * kK);
        // The symmetric gradient of sample z from its packed lower triangle.
        auto S = [&](uint32_t z, uint32_t i, uint32_t j) {
            if (i == j) return 0.0;
            const uint32_t hi = i > j ? i : j, lo = i > j ? j : i;
            return double(up[size_t(z) * kTril + hi * (hi - 1) / 2 + lo]);
        };
        for (uint32_t z = 0; z < kB; ++z) {
            for (uint32_t i = 0; i < kM; ++i) {
                for (uint32_t c = 0; c < kK; ++c) {
                    const Sum sum = sumOf(kM, [&](uint32_t j) { return S(z, i, j) * X(z, j, c); });
                    expect(close<T>(double(grad[(size_t(z) * kM + i) * kK + c]), sum),
                           "input gradient", z, i, c);
                }
            }
            for (uint32_t c = 0; c < kK; ++c) {
                expect(double(bottom[size_t(z) * kK + c]) ==
                           double(up[size_t(z) * kTril + kM * (kM - 1) / 2 + c]),
                       "bottom-MLP gradient", z, 0, c);
            }
        }
        // The input is only read.
        expect(readBack(input, x.size()) == x, "input kept", 0, 0, 0);
    }
    EXPECT_EQ(bad, 0u);
}

template <typename Kernel>
void checkBothDirections(const char* label) {
    checkCase<Kernel>(label, DlrmDirection_t::Forward);
    checkCase<Kernel>(label, DlrmDirection_t::Backward);
}

TEST(DlrmEndToEnd, DirectKernels) {
    checkBothDirections<velmosa::DlrmDotKernel<16, float>>("direct 16 f32");
    checkBothDirections<velmosa::DlrmDotKernel<16, _Float16>>("direct 16 f16");
    checkBothDirections<velmosa::DlrmDotKernel<32, _Float16>>("direct 32 f16");
}

TEST(DlrmEndToEnd, LdsStagedKernels) {
    checkBothDirections<velmosa::DlrmDotLdsKernel<16, float, velmosa::LdsRF>>("lds 16 f32");
    checkBothDirections<velmosa::DlrmDotLdsKernel<16, _Float16, velmosa::LdsRF>>("lds 16 f16");
    checkBothDirections<velmosa::DlrmDotLdsKernel<32, float, velmosa::LdsRF>>("lds 32 f32");
}

}  // namespace
