// Throughput of the emulated DLRM forward kernel against the CPU BLAS
// computing the same per-sample products X * X^T with sgemm.
//
// Usage: bench_dlrm_forward [m k b [repeats]]   (default 1024 1024 64 3)
// Prints one line per element type and, last, "ratio <value>": the float
// kernel's throughput over sgemm's.
#include <cblas.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <zel/emulation.h>
#include <zel/zel_runtime.h>
#include <zel_device/dlrm_kernels.h>

namespace {

struct Size {
    uint32_t m = 1024, k = 1024, b = 64;
    uint32_t repeats = 3;
    // Counts a multiply and an add for every element of the full m x m product, per sample. The
    // leading 2.0 makes the whole chain double, so large sizes do not wrap. The defaults give 2 *
    // 1024 * 1024 * 1024 * 64 * 1e-9, about 137.4 GFlop.
    double gflop() const { return 2.0 * m * m * double(k) * b * 1e-9; }
    // Elements per sample in the output: the m * (m - 1) / 2 pairs strictly below the diagonal
    // plus k more. For m = k = 1024 that is 523776 + 1024 = 524800. The product is formed in 32
    // bits, which holds for m up to 65536.
    uint32_t trilSize() const { return m * (m - 1) / 2 + k; }
};

template <typename T>
T* deviceArray(size_t count) {
    void* pointer = nullptr;
    // A failed allocation ends the program, so callers need no null test. The caller owns the
    // array and releases it with zelFree.
    if (zelMalloc(&pointer, count * sizeof(T)) != zelSuccess) {
        std::fprintf(stderr, "device allocation of %zu bytes failed\n", count * sizeof(T));
        std::exit(1);
    }
    return static_cast<T*>(pointer);
}

template <typename T>
std::vector<T> smallIntegers(size_t count) {
    std::vector<T> values(count);
    // Gives values from -2 to 2, which float and _Float16 both hold exactly. The cast to int comes
    // before the subtraction because i is unsigned and 0 - 2 would wrap. The i / 13 term shifts
    // the pattern so that it does not simply repeat every five elements.
    for (size_t i = 0; i < count; ++i) values[i] = T(int((i * 7 + i / 13) % 5) - 2);
    return values;
}

template <typename F>
double bestSeconds(uint32_t repeats, F&& run) {
    // Starts above any real run time, so the first run replaces it. With zero repeats it would be
    // returned as is, which main rules out.
    double best = 1e30;
    for (uint32_t r = 0; r < repeats; ++r) {
        const auto start = std::chrono::steady_clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                                  .count());
    }
    return best;
}

// GFlop/s of the forward kernel, launched as the host program launches it:
// blocks of two waves, each covering 2 * 16 rows of 16 columns.
template <typename T>
double kernelGflops(const Size& s) {
    const uint64_t inputCount = uint64_t(s.m) * s.k * s.b;
    T* input = deviceArray<T>(inputCount);
    T* output = deviceArray<T>(uint64_t(s.trilSize()) * s.b);
    // The accumulator stays float for the _Float16 kernel too.
    float* acc = deviceArray<float>(uint64_t(s.m) * s.m * s.b);
    const auto host = smallIntegers<T>(inputCount);
    zel_emulation::writeDevice(input, host.data(), inputCount * sizeof(T));

    const uint32_t wave = uint32_t(zel_emulation::device().warpSize);
    // The wave size cancels out: rows is 2 * 16 = 32 on any device. The grid rounds up so that a
    // partial tile still gets a block; the defaults give 32 x 64 x 64 blocks.
    const uint32_t tile = 16, blockX = 2 * wave, rows = blockX * tile / wave;
    const dim3 grid((s.m + rows - 1) / rows, (s.m + tile - 1) / tile, s.b);
    uint32_t m = s.m, k = s.k, b = s.b, inOffset = s.m * s.k, outOffset = s.trilSize(),
             accOffset = s.m * s.m;
    // Holds the addresses of these locals, not their values, so they have to outlive every launch
    // made below.
    void* args[] = {&input, &output, &acc, &m, &k, &b, &inOffset, &outOffset, &accOffset};
    const void* handle = reinterpret_cast<const void*>(&dlrmDotFwd<T, 16>);
    const double seconds = bestSeconds(s.repeats, [&] {
        if (zelExtLaunchKernel(handle, grid, dim3(blockX), args, 0, nullptr, nullptr, nullptr, 0) !=
            zelSuccess) {
            std::fprintf(stderr, "forward launch failed\n");
            std::exit(1);
        }
    });
    zelFree(input);
    zelFree(output);
    zelFree(acc);
    return s.gflop() / seconds;
}

// GFlop/s of sgemm computing X * X^T for every sample.
double sgemmGflops(const Size& s) {
    const uint64_t perSample = uint64_t(s.m) * s.k;
    const auto input = smallIntegers<float>(perSample * s.b);
    std::vector<float> acc(uint64_t(s.m) * s.m * s.b);
    const double seconds = bestSeconds(s.repeats, [&] {
        for (uint32_t z = 0; z < s.b; ++z) {
            const float* x = input.data() + z * perSample;
            // X is m x k in row-major order, hence the leading dimension k for both operands. Beta
            // is 0, so the old contents of acc do not enter the result.
            cblas_sgemm(CblasRowMajor, CblasNoTrans, CblasTrans, int(s.m), int(s.m), int(s.k), 1.0f,
                        x, int(s.k), x, int(s.k), 0.0f, acc.data() + uint64_t(z) * s.m * s.m,
                        int(s.m));
        }
    });
    return s.gflop() / seconds;
}

}  // namespace

int main(int argc, char** argv) {
    Size s;
    // Sizes are taken only when all three are given; with one or two the defaults stay.
    if (argc >= 4) {
        s.m = uint32_t(std::atoi(argv[1]));
        s.k = uint32_t(std::atoi(argv[2]));
        s.b = uint32_t(std::atoi(argv[3]));
    }
    if (argc >= 5) s.repeats = uint32_t(std::atoi(argv[4]));
    // atoi yields 0 for text that is not a number, so such arguments end here as well.
    if (s.m < 2 || s.k == 0 || s.b == 0 || s.repeats == 0) {
        std::fprintf(stderr, "usage: %s [m k b [repeats]]\n", argv[0]);
        return 2;
    }
    std::printf("forward (m, k, b) = (%u, %u, %u), %.3f GFlop per launch\n", s.m, s.k, s.b,
                s.gflop());
    // The float sgemm figure is the divisor for both kernels, including the _Float16 one.
    const double blas = sgemmGflops(s);
    const double f32 = kernelGflops<float>(s);
    const double f16 = kernelGflops<_Float16>(s);
    std::printf("sgemm     %10.1f GFlop/s\n", blas);
    std::printf("f32 kernel %9.1f GFlop/s (%.2f of sgemm)\n", f32, f32 / blas);
    std::printf("f16 kernel %9.1f GFlop/s (%.2f of sgemm)\n", f16, f16 / blas);
    std::printf("ratio %.3f\n", f32 / blas);
    return 0;
}
