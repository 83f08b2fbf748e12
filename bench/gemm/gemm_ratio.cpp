// Times the multi-block GEMM kernel and vantor_gemm_ex on the same square
// problems, the way the benchmark harness launches them, and prints the
// kernel's throughput as a fraction of the reference's per input type.
//
// usage: bench_gemm_ratio [size...]    (default 1024 2048)
// Runs on the default emulated device (tarnc). Exit status 2 when a ratio
// falls below 0.5.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <vantor/vantor.h>
#include <velmosa/velmosa.hpp>
#include <zel/emulation.h>
#include <zel/zel_runtime.h>
#include <zel_device/gemm_kernels.h>

namespace {

using velmosa::col_major;
using velmosa::row_major;

constexpr int kColdRuns = 1;
constexpr int kHotRuns = 5;
// A block works on kBlocks x kBlocks = 4 tiles of 16 x 16 per wave, against the single tile of the
// single-block kernel.
constexpr uint32_t kTBlockX = 128, kTBlockY = 2, kBlock = 16, kBlocks = 2;
// The instances are built for the default emulated device.
constexpr uint32_t kWaveSize = 64, kTarnc = 0x0102u;
// Applied to the lowest ratio of each input type over all sizes, not to an average.
constexpr double kRequiredRatio = 0.5;

struct Config {};

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "bench_gemm_ratio: %s failed\n", what);
        std::exit(1);
    }
}

// Fills a host vector first and writes it to the device in one go. The caller owns the returned
// array.
template <typename T>
T* deviceMatrix(uint64_t elements, int seed) {
    std::vector<T> host(elements);
    for (uint64_t i = 0; i < elements; ++i) {
        // Values run from -2 to 2, exact in both input types. With seed 3, element 4 is (28 + 3) %
        // 5 - 2 = -1. The inner cast to int keeps the subtraction signed.
        host[i] = T(float(int((i * 7 + uint64_t(seed)) % 5) - 2));
    }
    void* p = nullptr;
    check(zelMalloc(&p, elements * sizeof(T)) == zelSuccess, "zelMalloc");
    check(zel_emulation::writeDevice(p, host.data(), host.size() * sizeof(T)), "writeDevice");
    return static_cast<T*>(p);
}

// Mean milliseconds of the hot runs, after the cold runs.
template <typename F>
double meanMs(F&& run) {
    // The cold run is left out of the total so that first-use costs do not enter the mean.
    for (int i = 0; i < kColdRuns; ++i) run();
    double total = 0.0;
    for (int i = 0; i < kHotRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
    }
    // A mean lets one slow run raise the result, so a load on the machine shows up here more than
    // it would in a minimum.
    return total / kHotRuns;
}

struct Result {
    double kernelMs, referenceMs;
};

// One problem with A row-major and B, C and D column-major.
template <typename In>
Result measure(uint32_t size, vantor_datatype inputType) {
    // Widened before multiplying, because size * size no longer fits 32 bits from 65536 on.
    const uint64_t elements = uint64_t(size) * size;
    In* a = deviceMatrix<In>(elements, 1);
    In* b = deviceMatrix<In>(elements, 2);
    float* c = deviceMatrix<float>(elements, 3);
    float* d = deviceMatrix<float>(elements, 4);
    uint32_t m = size, n = size, k = size, lda = size, ldb = size, ldc = size, ldd = size;
    // Both sides get the same scalars and the same four arrays, so their times are for the same
    // arithmetic.
    float alpha = 2.0f, beta = 2.0f;

    const void* handle = reinterpret_cast<const void*>(
        &gemm_PGR0_LB0_MP0_MB_NC<kBlock, kBlock, kBlock, In, float, float, row_major, col_major,
                                 col_major, col_major, kBlocks, kBlocks, kTBlockX, kTBlockY,
                                 kWaveSize, kTarnc>);
    // 128 * 16 * 2 / 64 = 64 rows and 2 * 16 * 2 = 64 columns per block. Size 1024 takes a 16 x 16
    // grid, and so does 1000, as the division rounds up.
    const uint32_t tileX = kTBlockX * kBlock * kBlocks / kWaveSize;
    const uint32_t tileY = kTBlockY * kBlock * kBlocks;
    const dim3 grid((m + tileX - 1) / tileX, (n + tileY - 1) / tileY, 1);
    const double kernelMs = meanMs([&] {
        void* args[] = {&m, &n, &k, &a, &b, &c, &d, &lda, &ldb, &ldc, &ldd, &alpha, &beta};
        zelExtLaunchKernel(handle, grid, dim3(kTBlockX, kTBlockY, 1), args, 0, nullptr, nullptr,
                           nullptr, 0);
        check(zelGetLastError() == zelSuccess, "kernel launch");
    });
    const double referenceMs = meanMs([&] {
        // Creating and destroying the handle happens inside the timed call, so its cost is part of
        // the reference time.
        vantor_handle blas = nullptr;
        check(vantor_create_handle(&blas) == vantor_status_success, "vantor_create_handle");
        // The row-major A is passed as a transposed column-major matrix. m stands in for the
        // leading dimensions of C and D, which equal it on a square problem.
        check(vantor_gemm_ex(blas, vantor_operation_transpose, vantor_operation_none, int(m),
                             int(n), int(k), &alpha, a, inputType, int(lda), b, inputType,
                             int(ldb), &beta, c, vantor_datatype_f32_r, int(m), d,
                             vantor_datatype_f32_r, int(m), vantor_datatype_f32_r,
                             vantor_gemm_algo_standard, 0, 0) == vantor_status_success,
              "vantor_gemm_ex");
        vantor_destroy_handle(blas);
    });
    // The casts to void pointers give the list one element type, since a and b may be _Float16
    // while c and d are float.
    for (void* p : {static_cast<void*>(a), static_cast<void*>(b), static_cast<void*>(c),
                    static_cast<void*>(d)}) {
        zelFree(p);
    }
    return {kernelMs, referenceMs};
}

// Flops per millisecond times 1e-9 is TFlop/s. Size 1024 in 10 ms gives 2.147 / 10, about 0.215.
double tflops(uint32_t size, double ms) { return 2.0 * size * size * double(size) * 1e-9 / ms; }

}  // namespace

int main(int argc, char** argv) {
    std::vector<uint32_t> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(uint32_t(std::strtoul(argv[i], nullptr, 10)));
    if (sizes.empty()) sizes = {1024, 2048};
    // Must come before the first measurement, because the kernel instances are fixed to wave 64
    // and the tarnc target.
    check(zel_emulation::configure({{"KORZEL_DEVICE", "tarnc"}}), "device configuration");

    std::printf("%-9s %6s %12s %12s %10s %10s %7s\n", "type", "size", "kernel ms", "vantor ms",
                "kernel TF", "vantor TF", "ratio");
    // The entries stand in the same order as the results array below, as one index t reads both.
    // Each worst value starts high enough for the first ratio to replace it.
    struct TypeRow {
        const char* name;
        double worst = 1e300;
    } rows[] = {{"float"}, {"_Float16"}};
    for (const uint32_t size : sizes) {
        const Result results[] = {measure<float>(size, vantor_datatype_f32_r),
                                  measure<_Float16>(size, vantor_datatype_f16_r)};
        for (int t = 0; t < 2; ++t) {
            // The flop count is equal on both sides and cancels, so the throughput ratio is the
            // inverse time ratio: 4 ms for the reference and 5 ms for the kernel give 0.8.
            const double ratio = results[t].referenceMs / results[t].kernelMs;
            rows[t].worst = std::min(rows[t].worst, ratio);
            std::printf("%-9s %6u %12.3f %12.3f %10.4f %10.4f %7.3f\n", rows[t].name, size,
                        results[t].kernelMs, results[t].referenceMs,
                        tflops(size, results[t].kernelMs), tflops(size, results[t].referenceMs),
                        ratio);
        }
    }
    bool ok = true;
    // Goes through all types before returning, so a failing one does not hide the next.
    for (const TypeRow& row : rows) {
        const bool pass = row.worst >= kRequiredRatio;
        ok = ok && pass;
        std::printf("%s: lowest kernel/vantor throughput ratio %.3f (%s %.1f)\n", row.name,
                    row.worst, pass ? "at least" : "BELOW", kRequiredRatio);
    }
    return ok ? 0 : 2;
}
