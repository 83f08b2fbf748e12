// Shared pieces of the DLRM device-kernel tests: sentinel-filled device
// arrays, the launch geometry the host programs use, and a plain host
// computation of the dot interaction to compare against.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <zel/emulation.h>
#include <zel/zel_runtime.h>
#include <zel_device/dlrm_kernels.h>

namespace dlrm_test {

// The host's LDS mapping tag; the kernels only take it as a type.
struct LdsTag {};

constexpr uint8_t kSentinel = 0xA5;

// A device array whose bytes start as kSentinel.
template <typename T>
class DeviceArray {
public:
    explicit DeviceArray(size_t count) : mCount(count) {
        EXPECT_EQ(zelMalloc(reinterpret_cast<void**>(&mPointer), count * sizeof(T)), zelSuccess);
        const std::vector<uint8_t> bytes(count * sizeof(T), kSentinel);
        EXPECT_TRUE(zel_emulation::writeDevice(mPointer, bytes.data(), bytes.size()));
    }
    ~DeviceArray() { zelFree(mPointer); }
    DeviceArray(const DeviceArray&) = delete;
    DeviceArray& operator=(const DeviceArray&) = delete;

    T* get() const { return mPointer; }
    size_t size() const { return mCount; }

    std::vector<T> read() const {
        std::vector<T> host(mCount);
        EXPECT_TRUE(zel_emulation::readDevice(mPointer, host.data(), mCount * sizeof(T)));
        return host;
    }
    void write(const std::vector<T>& host) {
        ASSERT_EQ(host.size(), mCount);
        ASSERT_TRUE(zel_emulation::writeDevice(mPointer, host.data(), mCount * sizeof(T)));
    }

private:
    T* mPointer = nullptr;
    size_t mCount;
};

template <typename T>
bool untouched(const T& value) {
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (uint8_t byte : bytes) {
        if (byte != kSentinel) return false;
    }
    return true;
}

// One problem: m vectors of k elements per sample, b samples. The batch
// offsets leave a gap after each sample, which the kernels must not touch.
struct Problem {
    uint32_t m, k, b;
    uint32_t gap = 3;
    uint32_t trilSize() const { return m * (m - 1) / 2 + k; }
    uint32_t inputOffset() const { return m * k + gap; }
    uint32_t packedOffset() const { return trilSize() + gap; }
    uint32_t accOffset() const { return m * m + gap; }
};

inline std::string describe(const Problem& p) {
    return "(m, k, b) = (" + std::to_string(p.m) + ", " + std::to_string(p.k) + ", " +
           std::to_string(p.b) + ")";
}

// Small integers in [-2, 2], so every product and sum below is exact in
// float and _Float16 alike and results compare for equality.
template <typename T>
std::vector<T> smallIntegers(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> value(-2, 2);
    std::vector<T> result(count);
    for (T& element : result) element = T(value(random));
    return result;
}

// Launch geometry of the host programs: rowsPerBlock = blockX * tile /
// waveSize rows per block; forward grid over m x m, backward over m x k,
// reconstruction one thread per accumulator element.
inline uint32_t blockRows(uint32_t blockX, uint32_t tile, uint32_t waveSize) {
    return blockX * tile / waveSize;
}
inline dim3 forwardGrid(const Problem& p, uint32_t tile, uint32_t blockX, uint32_t waveSize) {
    const uint32_t rows = blockRows(blockX, tile, waveSize);
    return dim3((p.m + rows - 1) / rows, (p.m + tile - 1) / tile, p.b);
}
inline dim3 backwardGrid(const Problem& p, uint32_t tile, uint32_t blockX, uint32_t waveSize) {
    const uint32_t rows = blockRows(blockX, tile, waveSize);
    return dim3((p.m + rows - 1) / rows, (p.k + tile - 1) / tile, p.b);
}
inline dim3 trilGrid(const Problem& p, uint32_t blockX) {
    return dim3((p.m * p.m + blockX - 1) / blockX, 1, p.b);
}

// Host computation, sample z: dot(row i, row j) of the input.
template <typename T>
double dot(const std::vector<T>& input, const Problem& p, uint32_t z, uint32_t i, uint32_t j) {
    double sum = 0;
    const size_t base = size_t(z) * p.inputOffset();
    for (uint32_t c = 0; c < p.k; ++c) {
        sum += double(input[base + size_t(i) * p.k + c]) * double(input[base + size_t(j) * p.k + c]);
    }
    return sum;
}

// Host computation: the symmetric gradient S[i][j] of sample z from the
// packed upstream gradient (zero diagonal).
template <typename T>
double symmetric(const std::vector<T>& upstream, const Problem& p, uint32_t z, uint32_t i,
                 uint32_t j) {
    if (i == j) return 0;
    const uint32_t hi = i > j ? i : j, lo = i > j ? j : i;
    return double(upstream[size_t(z) * p.packedOffset() + hi * (hi - 1) / 2 + lo]);
}

// Runs one launch through zelExtLaunchKernel; the status it returns must be
// the one zelGetLastError then reports.
inline zelError_t launch(const void* handle, dim3 grid, dim3 block, std::vector<void*> args,
                         size_t sharedBytes) {
    const zelError_t status =
        zelExtLaunchKernel(handle, grid, block, args.data(), sharedBytes, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(zelGetLastError(), status);
    return status;
}

// The device of a test: a profile selected in-process, the default after.
class DeviceTest : public ::testing::Test {
protected:
    void useDevice(const std::string& profile) {
        std::string error;
        ASSERT_TRUE(zel_emulation::configure({{"KORZEL_DEVICE", profile}}, &error)) << error;
    }
    uint32_t waveSize() const { return uint32_t(zel_emulation::device().warpSize); }
    void TearDown() override { zel_emulation::configure({}); }
};

// The kernel instances of one (element type, tile) pair, direct or
// LDS-staged. An LDS-staged launch uses the instance of its block width
// (64 on wave-32, 128 on wave-64 devices: two waves) and the shared memory
// that instance needs.
template <typename T, uint32_t Tile, bool Lds>
struct Variant {
    using Data = T;
    static constexpr uint32_t kTile = Tile;
    static constexpr bool kLds = Lds;

    static const void* forward(uint32_t blockX) {
        if constexpr (Lds) {
            return blockX == 64 ? reinterpret_cast<const void*>(&dlrmDotFwdLds<T, Tile, LdsTag, 64, 2>)
                                : reinterpret_cast<const void*>(&dlrmDotFwdLds<T, Tile, LdsTag, 128, 1>);
        } else {
            return reinterpret_cast<const void*>(&dlrmDotFwd<T, Tile>);
        }
    }
    static const void* backward(uint32_t blockX) {
        if constexpr (Lds) {
            return blockX == 64 ? reinterpret_cast<const void*>(&dlrmDotBwdLds<T, Tile, LdsTag, 64, 2>)
                                : reinterpret_cast<const void*>(&dlrmDotBwdLds<T, Tile, LdsTag, 128, 1>);
        } else {
            return reinterpret_cast<const void*>(&dlrmDotBwd<T, Tile>);
        }
    }
    static const void* reconstruct() {
        if constexpr (Lds) {
            return reinterpret_cast<const void*>(&trilReconstructLds<T>);
        } else {
            return reinterpret_cast<const void*>(&trilReconstruct<T>);
        }
    }
    static size_t sharedBytes(uint32_t blockX, uint32_t waveSize) {
        return Lds ? (blockX / waveSize + 1) * 2 * Tile * Tile * sizeof(T) : 0;
    }
};

using Variants =
    ::testing::Types<Variant<float, 16, false>, Variant<float, 32, false>,
                     Variant<_Float16, 16, false>, Variant<_Float16, 32, false>,
                     Variant<float, 16, true>, Variant<float, 32, true>,
                     Variant<_Float16, 16, true>, Variant<_Float16, 32, true>>;

struct VariantNames {
    template <typename V>
    static std::string GetName(int) {
        return std::string(std::is_same_v<typename V::Data, float> ? "f32" : "f16") + "_tile" +
               std::to_string(V::kTile) + (V::kLds ? "_lds" : "_direct");
    }
};

}  // namespace dlrm_test
