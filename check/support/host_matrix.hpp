// Host-side matrices for the GEMM tests: small integer contents that every
// element type holds exactly, storage in either layout with any leading
// dimension, device copies, and the plain reference product.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include <velmosa/velmosa.hpp>
#include <zel/emulation.h>
#include <zel/zel_runtime.h>

namespace gemm_test {

template <typename T>
T toElement(double value) {
    if constexpr (std::is_same_v<T, velmosa_xfloat32>) {
        return velmosa_xfloat32{float(value)};
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, _Float16>) {
        return static_cast<T>(value);
    } else {
        return T(float(value));
    }
}

template <typename T>
double toDouble(const T& element) {
    if constexpr (std::is_same_v<T, velmosa_xfloat32>) {
        return element.data;
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, _Float16>) {
        return double(element);
    } else {
        return double(float(element));
    }
}

// Small integers in [-range, range] that differ between (r, c) and (c, r).
inline int patternValue(uint64_t row, uint64_t col, int seed, int range) {
    const uint64_t h = row * 7 + col * 13 + uint64_t(seed) * 31 + (row * col) % 11;
    return int(h % uint64_t(2 * range + 1)) - range;
}

// A rows x cols matrix stored with leading dimension ld; elements outside
// the matrix (padding up to ld) hold `fill`.
template <typename T>
struct HostMatrix {
    uint64_t rows, cols;
    bool rowMajor;
    uint64_t ld;
    std::vector<T> data;

    HostMatrix(uint64_t r, uint64_t c, bool rm, uint64_t leading, double fill)
        : rows(r), cols(c), rowMajor(rm), ld(leading),
          data(size_t(leading * (rm ? r : c)), toElement<T>(fill)) {}

    uint64_t index(uint64_t r, uint64_t c) const { return rowMajor ? r * ld + c : c * ld + r; }
    double at(uint64_t r, uint64_t c) const { return toDouble(data[index(r, c)]); }
    void set(uint64_t r, uint64_t c, double v) { data[index(r, c)] = toElement<T>(v); }

    void fillPattern(int seed, int range) {
        for (uint64_t r = 0; r < rows; ++r) {
            for (uint64_t c = 0; c < cols; ++c) set(r, c, patternValue(r, c, seed, range));
        }
    }
};

// A device copy of a host matrix's whole storage.
template <typename T>
class DeviceCopy {
public:
    explicit DeviceCopy(const std::vector<T>& host) : mCount(host.size()) {
        EXPECT_EQ(zelMalloc(&mPointer, std::max<size_t>(1, mCount) * sizeof(T)), zelSuccess);
        EXPECT_TRUE(zel_emulation::writeDevice(mPointer, host.data(), mCount * sizeof(T)));
    }
    ~DeviceCopy() { zelFree(mPointer); }
    DeviceCopy(const DeviceCopy&) = delete;
    DeviceCopy& operator=(const DeviceCopy&) = delete;

    T* get() const { return static_cast<T*>(mPointer); }
    std::vector<T> read() const {
        std::vector<T> host(mCount);
        EXPECT_TRUE(zel_emulation::readDevice(mPointer, host.data(), mCount * sizeof(T)));
        return host;
    }

private:
    void* mPointer = nullptr;
    size_t mCount;
};

// alpha * A(r, :) . B(:, c) + beta * C(r, c), exact for the small integers
// used; C is not read when beta is 0, like a BLAS.
template <typename In, typename Out>
double referenceElement(const HostMatrix<In>& a, const HostMatrix<In>& b, const HostMatrix<Out>& c,
                        double alpha, double beta, uint64_t r, uint64_t col) {
    double sum = 0.0;
    for (uint64_t l = 0; l < a.cols; ++l) sum += a.at(r, l) * b.at(l, col);
    return alpha * sum + (beta == 0.0 ? 0.0 : beta * c.at(r, col));
}

// Elements of `actual` and `expected` whose values differ, as
// "[index] actual != expected" lines; empty when all agree (NaN agrees with NaN).
template <typename T>
std::string differences(const std::vector<T>& actual, const std::vector<T>& expected,
                        size_t limit = 8) {
    std::string out;
    size_t shown = 0;
    for (size_t i = 0; i < actual.size() && i < expected.size(); ++i) {
        const double x = toDouble(actual[i]), y = toDouble(expected[i]);
        if (!(x == y || (std::isnan(x) && std::isnan(y))) && shown++ < limit) {
            out += "[" + std::to_string(i) + "] " + std::to_string(toDouble(actual[i])) +
                   " != " + std::to_string(toDouble(expected[i])) + "\n";
        }
    }
    if (actual.size() != expected.size()) out += "sizes differ\n";
    return out;
}

}  // namespace gemm_test
