// Admission of the LDS-staged launches: the dynamic shared memory their
// instance needs on the current wave size, and their block shape. A refused
// launch reports its status through zelGetLastError and writes nothing.
#include "dlrm_test_support.hpp"

namespace dlrm_test {
namespace {

struct LdsCase {
    const char* name;
    const char* profile;
    const void* handle;
    bool forward;
    dim3 block;
    size_t sharedBytes;
    zelError_t expected;
    bool half = false;  // _Float16 instance
};

// Bytes per unit of (TBlockX / waveSize + 1): 2 x tile^2 x element size.
constexpr size_t kF32Tile16 = 2048, kF32Tile32 = 8192, kF16Tile16 = 1024, kF16Tile32 = 4096;

const void* fwd(void (*f)(const float*, float*, float*, uint32_t, uint32_t, uint32_t, uint32_t,
                          uint32_t, uint32_t)) {
    return reinterpret_cast<const void*>(f);
}
const void* fwd(void (*f)(const _Float16*, _Float16*, float*, uint32_t, uint32_t, uint32_t,
                          uint32_t, uint32_t, uint32_t)) {
    return reinterpret_cast<const void*>(f);
}
template <typename T>
const void* bwd(void (*f)(const T*, const T*, T*, T*, T*, uint32_t, uint32_t, uint32_t, uint32_t,
                          uint32_t, uint32_t)) {
    return reinterpret_cast<const void*>(f);
}

const LdsCase kCases[] = {
    // Exactly the need passes, one byte less is out of resources (wave 64:
    // 128 / 64 + 1 = 3 units).
    {"f32_16_need", "tarnc", fwd(&dlrmDotFwdLds<float, 16, LdsTag, 128, 1>), true, dim3(128),
     3 * kF32Tile16, zelSuccess},
    {"f32_16_short", "tarnc", fwd(&dlrmDotFwdLds<float, 16, LdsTag, 128, 1>), true, dim3(128),
     3 * kF32Tile16 - 1, zelErrorLaunchOutOfResources},
    // The same instance needs 5 units on a wave-32 device.
    {"f32_16_wave32_short", "lumea", fwd(&dlrmDotFwdLds<float, 16, LdsTag, 128, 1>), true,
     dim3(128), 3 * kF32Tile16, zelErrorLaunchOutOfResources},
    {"f32_16_wave32_need", "lumea", fwd(&dlrmDotFwdLds<float, 16, LdsTag, 128, 1>), true,
     dim3(128), 5 * kF32Tile16, zelSuccess},
    // The quotient is truncated first: 32 / 64 + 1 = 1 unit.
    {"f32_32_truncated", "tarnc", fwd(&dlrmDotFwdLds<float, 32, LdsTag, 32, 4>), true, dim3(32),
     kF32Tile32, zelSuccess},
    {"f16_32_short", "tarnc", bwd<_Float16>(&dlrmDotBwdLds<_Float16, 32, LdsTag, 64, 2>), false,
     dim3(64), kF16Tile32, zelErrorLaunchOutOfResources, true},
    {"f16_32_need", "tarnc", bwd<_Float16>(&dlrmDotBwdLds<_Float16, 32, LdsTag, 64, 2>), false,
     dim3(64), 2 * kF16Tile32, zelSuccess, true},
    {"f16_16_wave32_need", "lumea", fwd(&dlrmDotFwdLds<_Float16, 16, LdsTag, 64, 1>), true,
     dim3(64), 3 * kF16Tile16, zelSuccess, true},
    {"f16_16_no_shared", "lumea", bwd<_Float16>(&dlrmDotBwdLds<_Float16, 16, LdsTag, 64, 1>),
     false, dim3(64), 0, zelErrorLaunchOutOfResources, true},
    // The block must be (TBlockX, 1, 1) of the instance; TBlockY is not
    // part of it.
    {"block_x_other", "tarnc", fwd(&dlrmDotFwdLds<float, 16, LdsTag, 128, 1>), true, dim3(64),
     8 * kF32Tile16, zelErrorInvalidConfiguration},
    {"block_y_is_tblocky", "tarnc", bwd<float>(&dlrmDotBwdLds<float, 16, LdsTag, 128, 2>), false,
     dim3(128, 2), 8 * kF32Tile16, zelErrorInvalidConfiguration},
    {"block_z", "tarnc", fwd(&dlrmDotFwdLds<float, 16, LdsTag, 64, 4>), true, dim3(64, 1, 2),
     8 * kF32Tile16, zelErrorInvalidConfiguration},
    {"tblocky_ignored", "tarnc", bwd<float>(&dlrmDotBwdLds<float, 16, LdsTag, 128, 4>), false,
     dim3(128), 3 * kF32Tile16, zelSuccess},
    // The direct kernels need no shared memory and take any block of a wave
    // or more, but not less than one row per block.
    {"direct_no_shared", "tarnc", fwd(&dlrmDotFwd<float, 32>), true, dim3(128), 0, zelSuccess},
    {"direct_other_block", "lumea", bwd<float>(&dlrmDotBwd<float, 16>), false, dim3(96, 2), 0,
     zelSuccess},
    {"direct_below_a_row", "tarnc", fwd(&dlrmDotFwd<_Float16, 16>), true, dim3(2), 0,
     zelErrorInvalidConfiguration, true},
};

class DlrmLdsRules : public DeviceTest, public ::testing::WithParamInterface<LdsCase> {};

// Runs the case on a (32, 32, 1) problem with a grid covering it; a refused
// launch leaves every output untouched.
template <typename T>
void runCase(const LdsCase& c) {
    const Problem p{32, 32, 1};
    DeviceArray<T> input(p.inputOffset()), upstream(p.packedOffset()), output(p.packedOffset()),
        grad(p.inputOffset()), bottom(p.k), accBwd(p.accOffset());
    DeviceArray<float> accFwd(p.accOffset());
    input.write(smallIntegers<T>(p.inputOffset(), 3));
    upstream.write(smallIntegers<T>(p.packedOffset(), 4));
    accBwd.write(smallIntegers<T>(p.accOffset(), 5));
    const T* in = input.get();
    const T* up = upstream.get();
    T *out = output.get(), *g = grad.get(), *bg = bottom.get(), *ab = accBwd.get();
    float* af = accFwd.get();
    uint32_t m = p.m, k = p.k, b = p.b;
    uint32_t inOffset = p.inputOffset(), packedOffset = p.packedOffset(), accOffset = p.accOffset();
    const dim3 grid(32, 32, 1);  // more than any of the blocks needs
    const zelError_t status =
        c.forward ? launch(c.handle, grid, c.block,
                           {&in, &out, &af, &m, &k, &b, &inOffset, &packedOffset, &accOffset},
                           c.sharedBytes)
                  : launch(c.handle, grid, c.block,
                           {&in, &up, &g, &bg, &ab, &m, &k, &b, &inOffset, &packedOffset, &accOffset},
                           c.sharedBytes);
    EXPECT_EQ(status, c.expected);
    const auto records = zel_emulation::launches();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().status, c.expected);

    auto countWritten = [](const auto& host) {
        size_t written = 0;
        for (const auto& value : host) written += untouched(value) ? 0 : 1;
        return written;
    };
    const size_t written = c.forward ? countWritten(accFwd.read()) + countWritten(output.read())
                                     : countWritten(grad.read()) + countWritten(bottom.read());
    if (c.expected == zelSuccess) {
        EXPECT_GT(written, 0u);
    } else {
        EXPECT_EQ(written, 0u);
    }
}

TEST_P(DlrmLdsRules, AdmitsOrRefusesTheLaunch) {
    const LdsCase& c = GetParam();
    useDevice(c.profile);
    if (c.half) {
        runCase<_Float16>(c);
    } else {
        runCase<float>(c);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DlrmLdsRules, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A launch without an argument array is refused before any argument is
// read, by every DLRM entry, the tiled and the reconstructing ones.
TEST_F(DeviceTest, LaunchWithoutArgumentsIsInvalidValue) {
    const void* handles[] = {fwd(&dlrmDotFwd<float, 32>), bwd<float>(&dlrmDotBwd<float, 16>),
                             fwd(&dlrmDotFwdLds<float, 16, LdsTag, 128, 1>),
                             reinterpret_cast<const void*>(&trilReconstruct<float>)};
    for (const void* handle : handles) {
        EXPECT_EQ(zelExtLaunchKernel(handle, dim3(1), dim3(128), nullptr, 3 * kF32Tile16, nullptr,
                                     nullptr, nullptr, 0),
                  zelErrorInvalidValue);
        EXPECT_EQ(zelGetLastError(), zelErrorInvalidValue);
    }
}

}  // namespace
}  // namespace dlrm_test
