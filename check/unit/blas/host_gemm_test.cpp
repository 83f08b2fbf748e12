// The host GEMM engine on products large enough to be split into tiles over
// the worker pool: every layout and leading dimension, exact 8-bit sums
// across tiles and inner chunks, and a CPU BLAS that leaves no thread
// running behind.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>

#include <chrono>
#include <thread>

#include <host_gemm/host_gemm.hpp>

#include "host_matrix.hpp"

namespace {

using gemm_test::HostMatrix;
using host_gemm::Type;

struct Layouts {
    bool a, b, c, d;  // row-major?
};

// Every layout of A, B and D; C in the other layout of D's.
std::vector<Layouts> everyLayout() {
    std::vector<Layouts> all;
    for (int bits = 0; bits < 8; ++bits) {
        const bool d = bits & 4;
        all.push_back({bool(bits & 1), bool(bits & 2), !d, d});
    }
    return all;
}

template <typename T>
host_gemm::Matrix in(const HostMatrix<T>& m, Type type) {
    return {m.data.data(), type, m.rowMajor, m.ld};
}

// D = alpha * A * B + beta * C for an m x n x k problem with padded leading
// dimensions, against the exact reference rounded once to Out; D's padding
// must stay as it was.
template <typename In, typename Out>
void expectTiledProduct(Type inType, Type outType, host_gemm::Compute compute, uint64_t m,
                        uint64_t n, uint64_t k, const Layouts& l, double alpha, double beta,
                        int range) {
    SCOPED_TRACE(::testing::Message() << "A" << (l.a ? 'R' : 'C') << " B" << (l.b ? 'R' : 'C')
                                      << " C" << (l.c ? 'R' : 'C') << " D" << (l.d ? 'R' : 'C'));
    HostMatrix<In> a(m, k, l.a, (l.a ? k : m) + 3, 0), b(k, n, l.b, (l.b ? n : k) + 1, 0);
    HostMatrix<Out> c(m, n, l.c, (l.c ? n : m) + 2, 0), d(m, n, l.d, (l.d ? n : m) + 5, 77);
    a.fillPattern(1, range);
    b.fillPattern(2, range);
    c.fillPattern(3, 3);
    // The reference on double copies of A (row-major) and B (column-major).
    std::vector<double> aRows(m * k), bCols(k * n);
    for (uint64_t r = 0; r < m; ++r) {
        for (uint64_t i = 0; i < k; ++i) aRows[r * k + i] = a.at(r, i);
    }
    for (uint64_t col = 0; col < n; ++col) {
        for (uint64_t i = 0; i < k; ++i) bCols[col * k + i] = b.at(i, col);
    }
    HostMatrix<Out> expected = d;
    for (uint64_t r = 0; r < m; ++r) {
        for (uint64_t col = 0; col < n; ++col) {
            double sum = 0.0;
            for (uint64_t i = 0; i < k; ++i) sum += aRows[r * k + i] * bCols[col * k + i];
            expected.set(r, col, alpha * sum + beta * c.at(r, col));
        }
    }
    host_gemm::Scalar alphaValue{}, betaValue{};
    if (compute == host_gemm::Compute::F64) {
        alphaValue.f64 = alpha;
        betaValue.f64 = beta;
    } else {
        alphaValue.f32 = float(alpha);
        betaValue.f32 = float(beta);
    }
    host_gemm::gemm(m, n, k, compute, alphaValue, in(a, inType), in(b, inType), betaValue,
                    in(c, outType), {d.data.data(), outType, d.rowMajor, d.ld});
    EXPECT_EQ(gemm_test::differences(d.data, expected.data), "");
}

// 301 x 283 x 203 splits into a 2 x 2 grid of tiles with ragged edges.
constexpr uint64_t kM = 301, kN = 283, kK = 203;

TEST(HostGemmTiles, HalfInputsAndBfloat16OutputInEveryLayout) {
    // Sums up to 203 * 4 exceed bfloat16's integers: D is the rounded exact sum.
    for (const Layouts& l : everyLayout()) {
        expectTiledProduct<_Float16, zel_bfloat16>(Type::F16, Type::BF16, host_gemm::Compute::F32,
                                                   kM, kN, kK, l, 3.0, -2.0, 2);
    }
}

TEST(HostGemmTiles, DoubleProductsInEveryLayout) {
    for (const Layouts& l : everyLayout()) {
        expectTiledProduct<double, double>(Type::F64, Type::F64, host_gemm::Compute::F64, kM, kN,
                                           kK, l, 0.5, 3.0, 7);
    }
}

// 8-bit operands of extreme values over an inner size of 2.5 chunks: most
// products are the odd 127 * 127, so each sum runs past 2^24, where float
// would round it, and alpha and beta wrap like 32-bit integers.
TEST(HostGemmTiles, IntegerSumsStayExactAcrossTilesAndChunks) {
    const uint64_t m = 131, n = 149, k = 2600;
    const int32_t alpha = 65537, beta = -7;
    for (const Layouts& l :
         {Layouts{true, false, true, false}, Layouts{false, true, false, true}}) {
        HostMatrix<signed char> a(m, k, l.a, l.a ? k : m + 1, 0), b(k, n, l.b, l.b ? n : k, 0);
        HostMatrix<int32_t> c(m, n, l.c, l.c ? n : m, 0), d(m, n, l.d, (l.d ? n : m) + 1, 5);
        for (uint64_t r = 0; r < m; ++r) {
            for (uint64_t i = 0; i < k; ++i) a.set(r, i, (i + r) % 13 == 0 ? -128 : 127);
        }
        for (uint64_t i = 0; i < k; ++i) {
            for (uint64_t col = 0; col < n; ++col)
                b.set(i, col, (i + 2 * col) % 11 == 0 ? -128 : 127);
        }
        c.fillPattern(4, 100);
        HostMatrix<int32_t> expected = d;
        for (uint64_t r = 0; r < m; ++r) {
            for (uint64_t col = 0; col < n; ++col) {
                int64_t sum = 0;
                for (uint64_t i = 0; i < k; ++i) sum += int64_t(a.at(r, i)) * int64_t(b.at(i, col));
                const uint32_t wrapped = uint32_t(alpha) * uint32_t(sum) +
                                         uint32_t(beta) * uint32_t(int32_t(c.at(r, col)));
                expected.data[expected.index(r, col)] = int32_t(wrapped);
            }
        }
        host_gemm::Scalar alphaValue{}, betaValue{};
        alphaValue.i32 = alpha;
        betaValue.i32 = beta;
        host_gemm::gemm(m, n, k, host_gemm::Compute::I32, alphaValue, in(a, Type::I8),
                        in(b, Type::I8), betaValue, in(c, Type::I32),
                        {d.data.data(), Type::I32, d.rowMajor, d.ld});
        EXPECT_EQ(d.data, expected.data);
    }
}

double processCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec * 1e-3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

unsigned threadCount() {
    unsigned count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks)) count += entry->d_name[0] != '.';
        closedir(tasks);
    }
    return count;
}

// ThreadSanitizer keeps one background thread of its own.
#if defined(VELMOSA_THREAD_SANITIZER)
constexpr unsigned kSanitizerThreads = 1;
#else
constexpr unsigned kSanitizerThreads = 0;
#endif

// The worker pool is the only owner of threads: after a product spread over
// it, the process holds the pool's workers and nothing else, and while it
// waits it burns no CPU (a BLAS worker spinning on sched_yield would burn
// about 100 ms per core).
TEST(HostGemmThreads, NoThreadSpinsAfterAProduct) {
    const uint64_t size = 512;
    std::vector<float> a(size * size, 1.0f), b(size * size, 2.0f), d(size * size);
    host_gemm::Scalar alpha{}, beta{};
    alpha.f32 = 1.0f;
    beta.f32 = 0.0f;
    const host_gemm::Matrix ma{a.data(), Type::F32, true, size},
        mb{b.data(), Type::F32, true, size};
    host_gemm::gemm(size, size, size, host_gemm::Compute::F32, alpha, ma, mb, beta,
                    {d.data(), Type::F32, true, size}, {d.data(), Type::F32, true, size});
    ASSERT_EQ(d[0], 2.0f * size);
    EXPECT_LE(threadCount(), std::max(1u, std::thread::hardware_concurrency()) + kSanitizerThreads);

    const double before = processCpuMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LT(processCpuMs() - before, 20.0);
}

}  // namespace
