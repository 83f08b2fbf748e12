/*
 * Prepares kernel launches as callable objects and times them, in this process or as a child
 * program. Each preparing function allocates and fills device arrays, works out the launch grid
 * and returns a closure that shares ownership of the arrays, so the timed part holds just the
 * argument setup and the launches. The device must be configured before a launch is prepared,
 * because the DLRM grids are computed from its wave size at that moment. Any failed step goes
 * through one check that ends the program, so a returned timing stands for runs that succeeded.
 */
#include "speed_rows.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <vector>

#include <vantor/vantor.h>
#include <zel/emulation.h>
#include <zel/zel_runtime.h>
#include <zel_device/dlrm_kernels.h>
#include <zel_device/gemm_kernels.h>
#include <velmosa/velmosa.hpp>

namespace bench {

namespace {

using velmosa::col_major;
using velmosa::row_major;

// The instances are built for the default emulated device (tarnc, wave 64).
constexpr uint32_t kWaveSize = 64, kTarnc = 0x0102u;
// 128 * 2 = 256 threads per block, which is four waves of 64.
constexpr uint32_t kTBlockX = 128, kTBlockY = 2;

// Leaves through exit, so device arrays still held by local objects are not freed on this path.
void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "bench_emulation_speed: %s failed\n", what);
        std::exit(1);
    }
}

// Adds user and system time for `who`, the process itself or its waited-for children. One second
// and 500000 microseconds become 1000 + 500 = 1500 ms. Only differences between two calls are
// used.
double cpuMsNow(int who) {
    rusage usage{};
    getrusage(who, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec * 1e-3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// A device array of `count` elements holding small integers (exact in
// every element type), freed with the object.
template <typename T>
class DeviceArray {
public:
    // The seed shifts the pattern so that the operands differ: element 0 is -1 for seed 1 and 0
    // for seed 2. Seeds that differ by a multiple of five would give equal arrays.
    DeviceArray(uint64_t count, int seed) {
        check(zelMalloc(&mData, count * sizeof(T)) == zelSuccess, "zelMalloc");
        std::vector<T> host(count);
        for (uint64_t i = 0; i < count; ++i) {
            const float value = float(int((i * 7 + uint64_t(seed) + i / 13) % 5) - 2);
            // velmosa_xfloat32 is built with braces, the other types by conversion from float.
            if constexpr (std::is_same_v<T, velmosa_xfloat32>) {
                host[i] = T{value};
            } else {
                host[i] = T(value);
            }
        }
        check(zel_emulation::writeDevice(mData, host.data(), count * sizeof(T)), "writeDevice");
    }
    ~DeviceArray() { zelFree(mData); }
    // A copy would free the same device pointer a second time, so copying is ruled out.
    DeviceArray(const DeviceArray&) = delete;
    DeviceArray& operator=(const DeviceArray&) = delete;
    T* get() const { return static_cast<T*>(mData); }

private:
    void* mData = nullptr;
};

// Takes the outcome from zelGetLastError instead of the return value, and ends the program on an
// error.
void launch(const void* handle, dim3 grid, dim3 block, void** args) {
    zelExtLaunchKernel(handle, grid, block, args, 0, nullptr, nullptr, nullptr, 0);
    check(zelGetLastError() == zelSuccess, "kernel launch");
}

template <typename In, typename Out, typename Compute, uint32_t BlockK>
Launch gemmKernelOf(uint32_t size) {
    constexpr uint32_t kBlock = 16;
    // `elements` has to stay the first member: members are initialised in declaration order and
    // the array initialisers read it.
    struct State {
        uint64_t elements;
        DeviceArray<In> a{elements, 1}, b{elements, 2};
        DeviceArray<Out> c{elements, 3}, d{elements, 4};
    };
    // std::function needs a callable that can be copied, which the arrays cannot be. Sharing the
    // state lets copies of the Launch use the same arrays, freed when the last copy goes.
    const auto state = std::shared_ptr<State>(new State{uint64_t(size) * size});
    const void* handle = reinterpret_cast<const void*>(
        &gemm_PGR0_LB0_MP0_SB_NC<kBlock, kBlock, BlockK, In, Out, Compute, row_major, col_major,
                                 col_major, col_major, kTBlockX, kTBlockY, kWaveSize, kTarnc>);
    // A block covers 128 * 16 / 64 = 32 rows and 2 * 16 = 32 columns. Size 2048 therefore needs a
    // 64 x 64 grid; other sizes round up to cover the edge.
    const uint32_t tileX = kTBlockX * kBlock / kWaveSize, tileY = kTBlockY * kBlock;
    const dim3 grid((size + tileX - 1) / tileX, (size + tileY - 1) / tileY, 1);
    return [state, handle, grid, size] {
        // The pointers are copied to locals because the argument list needs the address of a
        // variable holding each one.
        const In* aData = state->a.get();
        const In* bData = state->b.get();
        const Out* cData = state->c.get();
        Out* dData = state->d.get();
        uint32_t m = size, n = size, k = size, lda = size, ldb = size, ldc = size, ldd = size;
        // The scalars have the compute type, so they are int32_t for the i8 kernel and float for
        // the others.
        Compute alpha = Compute(2), beta = Compute(2);
        void* args[] = {&m,   &n,   &k,   &aData, &bData, &cData, &dData,
                        &lda, &ldb, &ldc, &ldd,   &alpha, &beta};
        launch(handle, grid, dim3(kTBlockX, kTBlockY, 1), args);
    };
}

template <typename T>
Launch dlrmForwardOf(uint32_t m, uint32_t k, uint32_t b) {
    struct State {
        // trilSize comes before the arrays because the output array's length is computed from it.
        // The order also matches the braced list that creates the state.
        uint32_t m, k, b, trilSize;
        DeviceArray<T> input{uint64_t(m) * k * b, 1}, output{uint64_t(trilSize) * b, 2};
        DeviceArray<float> acc{uint64_t(m) * m * b, 3};
    };
    const auto state = std::shared_ptr<State>(new State{m, k, b, m * (m - 1) / 2 + k});
    const uint32_t wave = uint32_t(zel_emulation::device().warpSize);
    // rows is 32 for any wave size, since blockX grows with the wave. For m = 1024 and b = 64 the
    // grid is 32 x 64 x 64.
    const uint32_t tile = 16, blockX = 2 * wave, rows = blockX * tile / wave;
    const dim3 grid((m + rows - 1) / rows, (m + tile - 1) / tile, b);
    const void* handle = reinterpret_cast<const void*>(&dlrmDotFwd<T, 16>);
    return [state, handle, grid, blockX] {
        const T* inputData = state->input.get();
        T* outputData = state->output.get();
        float* accData = state->acc.get();
        uint32_t m = state->m, k = state->k, b = state->b;
        // Distances between consecutive samples, counted in elements: a full m x k input, one
        // packed output and one m x m accumulator.
        uint32_t inOffset = m * k, outOffset = state->trilSize, accOffset = m * m;
        void* args[] = {&inputData, &outputData, &accData,   &m,        &k,
                        &b,         &inOffset,   &outOffset, &accOffset};
        launch(handle, grid, dim3(blockX), args);
    };
}

template <typename T>
Launch dlrmBackwardOf(uint32_t m, uint32_t k, uint32_t b) {
    struct State {
        uint32_t m, k, b, trilSize;
        DeviceArray<T> input{uint64_t(m) * k * b, 1}, upstream{uint64_t(trilSize) * b, 2},
            grad{uint64_t(m) * k * b, 3}, bottom{uint64_t(k) * b, 4}, acc{uint64_t(m) * m * b, 5};
    };
    const auto state = std::shared_ptr<State>(new State{m, k, b, m * (m - 1) / 2 + k});
    const uint32_t wave = uint32_t(zel_emulation::device().warpSize);
    const uint32_t tile = 16, blockX = 2 * wave, rows = blockX * tile / wave;
    // The second dimension runs over k, not m as in the forward launch, because the gradient has
    // the m x k shape of the input.
    const dim3 grid((m + rows - 1) / rows, (k + tile - 1) / tile, b);
    // One thread for each of the m * m accumulator elements, rounded up to whole blocks. With m =
    // 1024 and blocks of 128 threads that is 8192 blocks per sample.
    const dim3 trilGrid((m * m + blockX - 1) / blockX, 1, b);
    const void* tril = reinterpret_cast<const void*>(&trilReconstruct<T>);
    const void* backward = reinterpret_cast<const void*>(&dlrmDotBwd<T, 16>);
    return [state, tril, backward, grid, trilGrid, blockX] {
        const T* inputData = state->input.get();
        const T* upstreamData = state->upstream.get();
        T* gradData = state->grad.get();
        T* bottomData = state->bottom.get();
        T* accData = state->acc.get();
        uint32_t m = state->m, k = state->k, b = state->b;
        uint32_t inOffset = m * k, upOffset = state->trilSize, accOffset = m * m;
        void* trilArgs[] = {&upstreamData, &accData, &m, &k, &b, &upOffset, &accOffset};
        void* args[] = {&inputData, &upstreamData, &gradData, &bottomData, &accData, &m, &k,
                        &b,         &inOffset,     &upOffset, &accOffset};
        // The reconstruction goes before the backward kernel and both get the same accData, so the
        // order must stay. A timing of this Launch covers the two together.
        launch(tril, trilGrid, dim3(blockX), trilArgs);
        launch(backward, grid, dim3(blockX), args);
    };
}

}  // namespace

std::string gemmTypeName(GemmType type) {
    switch (type) {
        case GemmType::F32: return "f32";
        case GemmType::I8: return "i8";
        case GemmType::F8Fnuz: return "f8(fnuz)";
        case GemmType::H16: return "h16";
        case GemmType::Bf8Fnuz: return "bf8(fnuz)";
        case GemmType::Bf16: return "bf16";
        case GemmType::F16: return "f16";
        case GemmType::Xf32: return "xf32";
    }
    // Reached only by a value outside the enumerators, as the switch has a case for each.
    return "?";
}

// The two 8-bit float types use a BlockK of 32, the rest 16. Integer input accumulates in int32_t;
// all other types produce float. A new enumerator needs a case both here and in gemmTypeName.
Launch gemmKernel(GemmType type, uint32_t size) {
    switch (type) {
        case GemmType::F32: return gemmKernelOf<float, float, float, 16>(size);
        case GemmType::I8: return gemmKernelOf<signed char, int32_t, int32_t, 16>(size);
        case GemmType::F8Fnuz: return gemmKernelOf<__zel_fp8_e4m3_fnuz, float, float, 32>(size);
        case GemmType::H16: return gemmKernelOf<__half, float, float, 16>(size);
        case GemmType::Bf8Fnuz: return gemmKernelOf<__zel_fp8_e5m2_fnuz, float, float, 32>(size);
        case GemmType::Bf16: return gemmKernelOf<zel_bfloat16, float, float, 16>(size);
        case GemmType::F16: return gemmKernelOf<_Float16, float, float, 16>(size);
        case GemmType::Xf32: return gemmKernelOf<velmosa_xfloat32, float, float, 16>(size);
    }
    // An empty Launch; calling it throws std::bad_function_call.
    return {};
}

Launch gemmReference(uint32_t size) {
    struct State {
        uint64_t elements;
        DeviceArray<float> a{elements, 1}, b{elements, 2}, c{elements, 3}, d{elements, 4};
    };
    // Seeds 1 to 4 match those in gemmKernelOf, so the float kernel and the reference work on
    // equal data.
    const auto state = std::shared_ptr<State>(new State{uint64_t(size) * size});
    return [state, size] {
        const int n = int(size);
        const float alpha = 2.0f, beta = 2.0f;
        vantor_handle blas = nullptr;
        check(vantor_create_handle(&blas) == vantor_status_success, "vantor_create_handle");
        // A is stored row-major, which a column-major interface sees as its transpose, hence the
        // transpose operation on A alone. The problem is square, so n serves as every size and
        // leading dimension.
        check(vantor_gemm_ex(blas, vantor_operation_transpose, vantor_operation_none, n, n, n,
                             &alpha, state->a.get(), vantor_datatype_f32_r, n, state->b.get(),
                             vantor_datatype_f32_r, n, &beta, state->c.get(), vantor_datatype_f32_r,
                             n, state->d.get(), vantor_datatype_f32_r, n, vantor_datatype_f32_r,
                             vantor_gemm_algo_standard, 0, 0) == vantor_status_success,
              "vantor_gemm_ex");
        vantor_destroy_handle(blas);
    };
}

Launch dlrmForward(bool half, uint32_t m, uint32_t k, uint32_t b) {
    return half ? dlrmForwardOf<_Float16>(m, k, b) : dlrmForwardOf<float>(m, k, b);
}

Launch dlrmBackward(bool half, uint32_t m, uint32_t k, uint32_t b) {
    return half ? dlrmBackwardOf<_Float16>(m, k, b) : dlrmBackwardOf<float>(m, k, b);
}

// Both launches must be non-empty, and hotRuns at least 1: with 0 the wall times would stay at
// 1e300.
std::pair<Timing, Timing> sideBySide(const Launch& base, const Launch& other, int hotRuns) {
    base();
    other();
    Timing timings[2];
    timings[0].wallMs = timings[1].wallMs = 1e300;
    for (int i = 0; i < hotRuns; ++i) {
        for (int side = 0; side < 2; ++side) {
            // The CPU clock is read outside the wall-clock interval, so getrusage does not count
            // towards the wall time.
            const double cpu0 = cpuMsNow(RUSAGE_SELF);
            const auto start = std::chrono::steady_clock::now();
            (side == 0 ? base : other)();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            timings[side].wallMs = std::min(timings[side].wallMs, ms);
            // CPU time is summed while wall time keeps the minimum. Three runs of 10 ms with four
            // busy threads give wallMs 10 and cpuMs about 120, so the two fields must not be
            // divided by each other here.
            timings[side].cpuMs += cpuMsNow(RUSAGE_SELF) - cpu0;
        }
    }
    return {timings[0], timings[1]};
}

// `arguments` must end with a null pointer and start with the program name, as execv expects.
Timing childRun(const char* program, const char* const* arguments) {
    const double cpu0 = cpuMsNow(RUSAGE_CHILDREN);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    check(child >= 0, "fork");
    if (child == 0) {
        const int devNull = open("/dev/null", O_WRONLY);
        // If /dev/null cannot be opened, the child still runs and writes to the inherited streams.
        if (devNull >= 0) {
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        execv(program, const_cast<char* const*>(arguments));
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied
        // from the parent, and the status 127 makes the parent's check fail.
        _exit(127);
    }
    int status = 0;
    check(waitpid(child, &status, 0) == child, "waitpid");
    // Death by a signal counts as a failure as well as a nonzero status.
    check(WIFEXITED(status) && WEXITSTATUS(status) == 0, program);
    Timing timing;
    timing.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Has to follow waitpid, since RUSAGE_CHILDREN includes a child only once it has been waited
    // for.
    timing.cpuMs = cpuMsNow(RUSAGE_CHILDREN) - cpu0;
    return timing;
}

}  // namespace bench
