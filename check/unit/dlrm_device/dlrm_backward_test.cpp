// The reconstruction and backward dot-interaction kernels against a host
// computation, with batch offsets and short grids.
#include "dlrm_test_support.hpp"

namespace dlrm_test {
namespace {

// Feeds seeded small integers to the kernels and compares device memory element by element with
// host sums. Both fixture helpers take the launch grid along with the area it should reach: inside
// it a value must equal the host result, outside it the bytes must still be the DeviceArray
// sentinel, so stray writes show up as well as wrong values. The backward kernel is first tested
// alone on an accumulator built by the host, then chained after reconstruction, which must run
// first to fill that accumulator. Backward grids depend on the wave size, so a test that picks a
// device does so before computing them.
template <typename V>
class DlrmBackward : public DeviceTest {
protected:
    using T = typename V::Data;

    // Reconstructs the accumulator over a grid of `blocks` blocks per sample
    // and `samples` samples; checks the first covered elements of each
    // covered sample against the host and the sentinel everywhere else.
    void reconstructAndCheck(const Problem& p, uint32_t blockX, uint32_t blocks, uint32_t samples) {
        SCOPED_TRACE(describe(p));
        const auto upstreamHost = smallIntegers<T>(size_t(p.b) * p.packedOffset(), p.m + 5 * p.k);
        DeviceArray<T> upstream(upstreamHost.size());
        upstream.write(upstreamHost);
        DeviceArray<T> acc(size_t(p.b) * p.accOffset());
        const T* up = upstream.get();
        T* accumulator = acc.get();
        uint32_t m = p.m, k = p.k, b = p.b, upOffset = p.packedOffset(), accOffset = p.accOffset();
        ASSERT_EQ(launch(V::reconstruct(), dim3(blocks, 1, samples), dim3(blockX),
                         {&up, &accumulator, &m, &k, &b, &upOffset, &accOffset}, 0),
                  zelSuccess);
        const auto accHost = acc.read();
        // One thread handles one element, so the grid reaches blocks * blockX of them, capped at m
        // * m because a rounded-up grid has spare threads. For m = 20 and blockX = 64, 7 blocks
        // give 448 threads for 400 elements.
        const uint64_t covered = std::min<uint64_t>(uint64_t(blocks) * blockX, p.m * p.m);
        size_t bad = 0;
        for (uint32_t z = 0; z < p.b; ++z) {
            // Runs to accOffset rather than m * m, so the gap after each sample is checked for the
            // sentinel too.
            for (uint32_t t = 0; t < p.accOffset(); ++t) {
                const T value = accHost[size_t(z) * accOffset + t];
                const bool written = z < samples && t < covered;
                // symmetric() is evaluated only for covered elements; in the gap t / m would reach
                // m, which is no valid row.
                const bool ok = written ? value == T(symmetric(upstreamHost, p, z, t / p.m, t % p.m))
                                        : untouched(value);
                if (!ok && ++bad <= 5) ADD_FAILURE() << "sample " << z << " element " << t;
            }
        }
        EXPECT_EQ(bad, 0u);
    }

    // Runs the backward kernel on an accumulator reconstructed on the host
    // and checks grad (rows x cols covered) and the bottom-MLP gradient
    // (cols covered) of every sample.
    void backwardAndCheck(const Problem& p, dim3 grid, uint32_t rows, uint32_t cols,
                          uint32_t samples) {
        SCOPED_TRACE(describe(p));
        // Two waves per block. Callers must size the grid with this same width, and
        // Variant::backward picks the LDS instance by it: 64 or 128.
        const uint32_t blockX = 2 * waveSize();
        // Seeds come from the shape, so a failure repeats exactly; the different factors give
        // input and upstream separate sequences.
        const auto inputHost = smallIntegers<T>(size_t(p.b) * p.inputOffset(), 3 * p.m + p.k);
        const auto upstreamHost = smallIntegers<T>(size_t(p.b) * p.packedOffset(), p.m + 11 * p.k);
        std::vector<T> accHost(size_t(p.b) * p.accOffset(), T(0));
        for (uint32_t z = 0; z < p.b; ++z) {
            for (uint32_t i = 0; i < p.m; ++i) {
                for (uint32_t j = 0; j < p.m; ++j) {
                    // Rows are m apart within a sample, and samples accOffset apart. The diagonal
                    // becomes zero through symmetric(), and the gap keeps the zero fill.
                    accHost[size_t(z) * p.accOffset() + i * p.m + j] =
                        T(symmetric(upstreamHost, p, z, i, j));
                }
            }
        }
        DeviceArray<T> input(inputHost.size()), upstream(upstreamHost.size()), acc(accHost.size());
        input.write(inputHost);
        upstream.write(upstreamHost);
        acc.write(accHost);
        DeviceArray<T> grad(size_t(p.b) * p.inputOffset()), bottom(size_t(p.b) * p.k);

        const T* in = input.get();
        const T* up = upstream.get();
        T* g = grad.get();
        T* bottomGrad = bottom.get();
        T* accumulator = acc.get();
        uint32_t m = p.m, k = p.k, b = p.b;
        uint32_t inOffset = p.inputOffset(), upOffset = p.packedOffset(), accOffset = p.accOffset();
        // The list holds addresses of the locals, in the kernel's parameter order, so the pointers
        // themselves are passed by address.
        ASSERT_EQ(launch(V::backward(blockX), grid, dim3(blockX),
                         {&in, &up, &g, &bottomGrad, &accumulator, &m, &k, &b, &inOffset, &upOffset,
                          &accOffset},
                         V::sharedBytes(blockX, waveSize())),
                  zelSuccess);

        const auto gradHost = grad.read();
        const auto bottomHost = bottom.read();
        size_t bad = 0;
        // Counts every mismatch but prints only the first five, so a broken kernel does not flood
        // the log; the final check on bad still fails the test.
        auto expect = [&](bool ok, const char* what, uint32_t z, uint32_t i, uint32_t j) {
            if (!ok && ++bad <= 5) ADD_FAILURE() << what << " sample " << z << " (" << i << ", " << j << ")";
        };
        for (uint32_t z = 0; z < p.b; ++z) {
            for (uint32_t i = 0; i < p.m; ++i) {
                for (uint32_t c = 0; c < p.k; ++c) {
                    double expected = 0;
                    // The sum takes in all m vectors even when the grid covers fewer rows: a short
                    // grid limits which rows are written, not what each row adds up. With values
                    // in [-2, 2] the total stays within 4 * m, at most 640 for m = 160, which
                    // _Float16 holds exactly.
                    for (uint32_t j = 0; j < p.m; ++j) {
                        expected += symmetric(upstreamHost, p, z, i, j) *
                                    double(inputHost[size_t(z) * inOffset + j * p.k + c]);
                    }
                    const T value = gradHost[size_t(z) * inOffset + i * p.k + c];
                    const bool covered = z < samples && i < rows && c < cols;
                    expect(covered ? value == T(expected) : untouched(value), "grad", z, i, c);
                }
            }
            for (uint32_t g = 0; g < p.gap; ++g) {
                expect(untouched(gradHost[size_t(z) * inOffset + p.m * p.k + g]), "grad gap", z, g, 0);
            }
            for (uint32_t c = 0; c < p.k; ++c) {
                const T value = bottomHost[size_t(z) * p.k + c];
                // The packed gradient holds m * (m - 1) / 2 triangle entries and then k values
                // that go unchanged to the bottom MLP; for m = 16 they start at index 120.
                // Coverage here depends on samples and columns, not on rows.
                const T passThrough = upstreamHost[size_t(z) * upOffset + p.m * (p.m - 1) / 2 + c];
                expect(z < samples && c < cols ? value == passThrough : untouched(value), "bottom", z,
                       0, c);
            }
        }
        EXPECT_EQ(bad, 0u);
    }

    // Shapes include sizes that do not fill the last block or tile. With tile 16 a block has 32
    // rows, so {20, 24, 2} uses 20 rows of one block and half of its second column tile.
    std::vector<Problem> problems() const {
        // More than 128 vectors spread a sample over several row blocks.
        if (V::kTile == 16) return {{16, 16, 1}, {32, 48, 3}, {48, 32, 2}, {20, 24, 2}, {144, 32, 2}};
        // With tile 32 a block has 64 rows: 160 vectors take three blocks, the last half full, and
        // 40 columns leave 8 in the second tile.
        return {{32, 32, 2}, {64, 96, 3}, {32, 40, 2}, {160, 64, 2}};
    }
};

// Instantiates each TYPED_TEST below once per entry of Variants, so it has to precede them.
TYPED_TEST_SUITE(DlrmBackward, Variants, VariantNames);

TYPED_TEST(DlrmBackward, ReconstructionRebuildsTheSymmetricAccumulator) {
    for (const Problem& p : this->problems()) {
        const uint32_t blockX = 64;
        this->reconstructAndCheck(p, blockX, trilGrid(p, blockX).x, p.b);
    }
    // A grid short of the last samples and ending inside a row.
    const Problem p{20, 16, 3};
    // 224 = 11 * 20 + 4, so row 11 gets only columns 0 to 3, and the third sample must stay
    // untouched.
    this->reconstructAndCheck(p, 32, 7, 2);  // 224 of 400 elements, row 11 partly
    this->reconstructAndCheck(p, 21, 5, 2);  // 105 elements: row 5 ends just before its diagonal
}

TYPED_TEST(DlrmBackward, FullGridComputesTheGradientsOnBothWaveSizes) {
    for (const char* profile : {"tarnc", "lumea"}) {
        SCOPED_TRACE(profile);
        // Must come before the grid is computed, since waveSize() reads the currently configured
        // device.
        this->useDevice(profile);
        for (const Problem& p : this->problems()) {
            const dim3 grid = backwardGrid(p, TypeParam::kTile, 2 * this->waveSize(), this->waveSize());
            this->backwardAndCheck(p, grid, p.m, p.k, p.b);
        }
    }
}

TYPED_TEST(DlrmBackward, ShortGridWritesOnlyWhatItCovers) {
    this->useDevice("tarnc");
    const uint32_t tile = TypeParam::kTile;
    // Equals 2 * tile for either wave size, because the block is two waves wide. Tile 16 gives 32
    // rows and the problem {64, 48, 3}.
    const uint32_t rows = blockRows(2 * this->waveSize(), tile, this->waveSize());
    const Problem p{2 * rows, 3 * tile, 3};
    // One of two row blocks, two of three column tiles, two of three samples; the next launch
    // instead covers all rows and samples but a single column tile.
    this->backwardAndCheck(p, dim3(1, 2, 2), rows, 2 * tile, 2);
    this->backwardAndCheck(p, dim3(2, 1, 3), 2 * rows, tile, 3);
}

// Reconstruction then backward, as the host programs chain them, equals the
// host gradient of the packed interaction.
TEST(DlrmBackwardChain, ReconstructionFeedsTheBackwardKernel) {
    const Problem p{32, 48, 2};
    const auto inputHost = smallIntegers<float>(size_t(p.b) * p.inputOffset(), 1);
    const auto upstreamHost = smallIntegers<float>(size_t(p.b) * p.packedOffset(), 2);
    DeviceArray<float> input(inputHost.size()), upstream(upstreamHost.size());
    input.write(inputHost);
    upstream.write(upstreamHost);
    DeviceArray<float> acc(size_t(p.b) * p.accOffset()), grad(size_t(p.b) * p.inputOffset()),
        bottom(size_t(p.b) * p.k);
    const float* in = input.get();
    const float* up = upstream.get();
    float *a = acc.get(), *g = grad.get(), *bg = bottom.get();
    uint32_t m = p.m, k = p.k, b = p.b;
    uint32_t inOffset = p.inputOffset(), upOffset = p.packedOffset(), accOffset = p.accOffset();
    // Has to succeed before the backward launch, as acc holds only sentinel bytes until then. 32 *
    // 32 elements at 128 threads make 8 blocks per sample.
    ASSERT_EQ(launch(reinterpret_cast<const void*>(&trilReconstruct<float>), trilGrid(p, 128),
                     dim3(128), {&up, &a, &m, &k, &b, &upOffset, &accOffset}, 0),
              zelSuccess);
    // The grid is computed for a fixed wave size of 64: 128 * 16 / 64 = 32 rows per block, hence 1
    // x 3 x 2 blocks.
    ASSERT_EQ(launch(reinterpret_cast<const void*>(&dlrmDotBwd<float, 16>),
                     backwardGrid(p, 16, 128, 64), dim3(128),
                     {&in, &up, &g, &bg, &a, &m, &k, &b, &inOffset, &upOffset, &accOffset}, 0),
              zelSuccess);
    const auto gradHost = grad.read();
    for (uint32_t z = 0; z < p.b; ++z) {
        // A spot check: steps of 7 and 5 do not divide the tile of 16, so the probes land at
        // varying positions within the tiles.
        for (uint32_t i = 0; i < p.m; i += 7) {
            for (uint32_t c = 0; c < p.k; c += 5) {
                double expected = 0;
                for (uint32_t j = 0; j < p.m; ++j) {
                    expected += symmetric(upstreamHost, p, z, i, j) *
                                inputHost[size_t(z) * inOffset + j * p.k + c];
                }
                EXPECT_EQ(gradHost[size_t(z) * inOffset + i * p.k + c], float(expected))
                    << z << " " << i << " " << c;
            }
        }
    }
}

// As for the forward kernel: one group of 65536 samples and three more, the
// input and the accumulator each staged in groups; then samples whose input
// is larger than the kept staging.
using DlrmBackwardHalf = DlrmBackward<Variant<_Float16, 16, false>>;
TEST_F(DlrmBackwardHalf, BatchPastTheKeptStagingIsConvertedInGroups) {
    useDevice("tarnc");
    // The second problem has 16 * (2^20 + 16) = 2^24 + 256 input elements in its one sample, just
    // over the 2^24 kept.
    for (const Problem p : {Problem{16, 16, (1u << 24) / (16 * 16) + 3}, Problem{16, (1u << 20) + 16, 1}}) {
        backwardAndCheck(p, backwardGrid(p, 16, 2 * waveSize(), waveSize()), p.m, p.k, p.b);
    }
}

}  // namespace
}  // namespace dlrm_test
