// The forward dot-interaction kernels against a host computation: the
// accumulator, the packed output, the batch offsets, and what a grid covers.
#include "dlrm_test_support.hpp"

#include <algorithm>

namespace dlrm_test {
namespace {

// What a forward launch reaches of each sample: acc rows x cols.
struct Cover {
    uint32_t rows, cols, samples;
};

template <typename V>
class DlrmForward : public DeviceTest {
protected:
    using T = typename V::Data;

    // Launches the forward kernel over the given grid and checks every
    // element of the accumulator and the output: the host result where the
    // grid reaches, the sentinel elsewhere (the gaps between samples too).
    void runAndCheck(const Problem& p, dim3 grid, const Cover& cover) {
        SCOPED_TRACE(describe(p));
        const uint32_t blockX = 2 * waveSize();
        const auto inputHost = smallIntegers<T>(size_t(p.b) * p.inputOffset(), p.m * 31 + p.k);
        DeviceArray<T> input(inputHost.size());
        input.write(inputHost);
        DeviceArray<T> output(size_t(p.b) * p.packedOffset());
        DeviceArray<float> acc(size_t(p.b) * p.accOffset());

        const T* in = input.get();
        T* out = output.get();
        float* accumulator = acc.get();
        uint32_t m = p.m, k = p.k, b = p.b;
        uint32_t inOffset = p.inputOffset(), outOffset = p.packedOffset(), accOffset = p.accOffset();
        ASSERT_EQ(launch(V::forward(blockX), grid, dim3(blockX),
                         {&in, &out, &accumulator, &m, &k, &b, &inOffset, &outOffset, &accOffset},
                         V::sharedBytes(blockX, waveSize())),
                  zelSuccess);

        const auto accHost = acc.read();
        const auto outHost = output.read();
        size_t bad = 0;
        auto expect = [&](bool ok, const char* what, uint32_t z, uint32_t i, uint32_t j) {
            if (!ok && ++bad <= 5) {
                ADD_FAILURE() << what << " sample " << z << " (" << i << ", " << j << ")";
            }
        };
        for (uint32_t z = 0; z < p.b; ++z) {
            const bool sampleCovered = z < cover.samples;
            for (uint32_t i = 0; i < p.m; ++i) {
                for (uint32_t j = 0; j < p.m; ++j) {
                    const bool covered = sampleCovered && i < cover.rows && j < cover.cols;
                    const float a = accHost[size_t(z) * accOffset + size_t(i) * p.m + j];
                    expect(covered ? a == float(dot(inputHost, p, z, i, j)) : untouched(a), "acc",
                           z, i, j);
                    if (i <= j) continue;
                    const T packed = outHost[size_t(z) * outOffset + i * (i - 1) / 2 + j];
                    expect(covered ? packed == T(dot(inputHost, p, z, i, j)) : untouched(packed),
                           "packed", z, i, j);
                }
            }
            for (uint32_t c = 0; c < p.k; ++c) {
                const T bottom = outHost[size_t(z) * outOffset + p.m * (p.m - 1) / 2 + c];
                const T feature = inputHost[size_t(z) * inOffset + c];
                expect(sampleCovered ? bottom == feature : untouched(bottom), "bottom", z, 0, c);
            }
            for (uint32_t g = 0; g < p.gap; ++g) {
                expect(untouched(accHost[size_t(z) * accOffset + p.m * p.m + g]), "acc gap", z, g, 0);
                expect(untouched(outHost[size_t(z) * outOffset + p.trilSize() + g]), "output gap", z,
                       g, 0);
            }
        }
        EXPECT_EQ(bad, 0u);
    }

    std::vector<Problem> problems() const {
        // More than 128 vectors spread a sample over several row blocks.
        if (V::kTile == 16) return {{16, 16, 1}, {32, 48, 3}, {48, 32, 2}, {20, 24, 2}, {144, 32, 2}};
        return {{32, 32, 2}, {64, 96, 3}, {40, 32, 2}, {160, 64, 2}};
    }
};

TYPED_TEST_SUITE(DlrmForward, Variants, VariantNames);

TYPED_TEST(DlrmForward, FullGridComputesEveryDotProductOnBothWaveSizes) {
    for (const char* profile : {"tarnc", "lumea"}) {
        SCOPED_TRACE(profile);
        this->useDevice(profile);
        for (const Problem& p : this->problems()) {
            const uint32_t blockX = 2 * this->waveSize();
            this->runAndCheck(p, forwardGrid(p, TypeParam::kTile, blockX, this->waveSize()),
                              {p.m, p.m, p.b});
        }
    }
}

TYPED_TEST(DlrmForward, ShortGridWritesOnlyTheRowsColumnsAndSamplesItCovers) {
    this->useDevice("tarnc");
    const uint32_t tile = TypeParam::kTile;
    // Three row blocks, 3 * rows / tile column tiles, three samples; some of
    // each are left out.
    const uint32_t rows = blockRows(2 * this->waveSize(), tile, this->waveSize());
    const Problem p{3 * rows, 2 * tile, 3};
    const uint32_t colTiles = p.m / tile;
    this->runAndCheck(p, dim3(2, 2, 2), {2 * rows, 2 * tile, 2});
    this->runAndCheck(p, dim3(3, 1, 3), {3 * rows, tile, 3});
    this->runAndCheck(p, dim3(1, colTiles, 1), {rows, p.m, 1});
    // A grid wider than the problem writes nothing past it.
    this->runAndCheck(p, dim3(5, colTiles + 2, 5), {p.m, p.m, p.b});
}

TYPED_TEST(DlrmForward, BuffersWithoutGapsAreNotReadOrWrittenPastTheirEnd) {
    // The last sample ends exactly at the end of each buffer, the input's
    // on a 256-byte boundary, so that the runtime's memory check sees a read
    // or a write past it as an illegal address.
    this->useDevice("tarnc");
    const uint32_t tile = TypeParam::kTile;
    for (const Problem p : {Problem{tile, tile, 1, 0}, Problem{2 * tile, 3 * tile, 3, 0}}) {
        const uint32_t blockX = 2 * this->waveSize();
        this->runAndCheck(p, forwardGrid(p, tile, blockX, this->waveSize()), {p.m, p.m, p.b});
        EXPECT_EQ(zel_emulation::memoryFault(), "");
    }
}

// A half-precision launch converts as many samples together as its kept
// staging of 2^24 floats holds: 65536 samples of 16 x 16 here. A batch of
// one such group and three samples more checks that every group reads and
// writes its own samples. A sample larger than the kept staging (16 x 2^20
// and 16 more) is converted alone, into storage of its own.
using DlrmForwardHalf = DlrmForward<Variant<_Float16, 16, false>>;
TEST_F(DlrmForwardHalf, BatchPastTheKeptStagingIsConvertedInGroups) {
    useDevice("tarnc");
    for (const Problem p : {Problem{16, 16, (1u << 24) / (16 * 16) + 3}, Problem{16, (1u << 20) + 16, 1}}) {
        runAndCheck(p, forwardGrid(p, 16, 2 * waveSize(), waveSize()), {p.m, p.m, p.b});
    }
}

TEST(DlrmForwardLaunch, PlainLaunchRunsTheRegisteredInstance) {
    const Problem p{16, 16, 2};
    const auto inputHost = smallIntegers<float>(size_t(p.b) * p.inputOffset(), 7);
    DeviceArray<float> input(inputHost.size());
    input.write(inputHost);
    DeviceArray<float> output(size_t(p.b) * p.packedOffset());
    DeviceArray<float> acc(size_t(p.b) * p.accOffset());
    zel_emulation::clearLaunches();
    ZEL_LAUNCH((dlrmDotFwd<float, 16>), dim3(1, 1, p.b), dim3(64), 0, 0, input.get(), output.get(),
               acc.get(), p.m, p.k, p.b, p.inputOffset(), p.packedOffset(), p.accOffset());
    const auto records = zel_emulation::launches();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].kernel, "dlrmDotFwd");
    EXPECT_EQ(records[0].status, zelSuccess);
    const auto accHost = acc.read();
    EXPECT_EQ(accHost[p.accOffset() + 5 * p.m + 3], float(dot(inputHost, p, 1, 5, 3)));
}

}  // namespace
}  // namespace dlrm_test
