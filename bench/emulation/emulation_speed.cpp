// The emulation's speed as ratios measured side by side in one run: every
// element type's GEMM kernel against the float kernel, the float kernel
// against the BLAS reference, the half-precision DLRM kernels against the
// float ones, and the CPU time a smoke run burns per second of wall time.
// The two sides of a ratio run in turns, each counting its fastest run, so
// that a load on the machine weighs on both alike. Each ratio is the median
// over the repeats; the exit status is 2 when one is past its bound.
//
// usage: bench_emulation_speed <fernlow> [repeats]   (default 3 repeats)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <zel/emulation.h>

#include "speed_rows.hpp"

namespace {

using bench::GemmType;
using bench::Launch;
using bench::Timing;

constexpr int kGemmHotRuns = 5;
constexpr int kDlrmHotRuns = 3;

constexpr uint32_t kGemmSize = 2048;
constexpr uint32_t kDlrmM = 1024, kDlrmK = 1024, kDlrmB = 64;

struct Row {
    std::string name;
    double bound;
    bool atMost;  // the bound is a ceiling, not a floor
    // One repeat: the ratio, and the CPU-time ratio beside it (0: none).
    std::function<std::pair<double, double>()> measure;
    std::vector<double> values{}, cpuValues{};
};

// Throughput of `other` over `base`, measured side by side: from the
// fastest runs' wall times and from the CPU times of all runs.
std::pair<double, double> ratios(const Launch& base, const Launch& other, int hotRuns) {
    const auto [baseTime, otherTime] = bench::sideBySide(base, other, hotRuns);
    return {baseTime.wallMs / otherTime.wallMs, baseTime.cpuMs / otherTime.cpuMs};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::vector<Row> rows(const char* fernlow) {
    std::vector<Row> table;
    const std::string gemm = "gemm " + std::to_string(kGemmSize) + "^3 kernel, ";
    for (const GemmType type : {GemmType::I8, GemmType::F8Fnuz, GemmType::H16, GemmType::Bf8Fnuz,
                                GemmType::Bf16, GemmType::F16, GemmType::Xf32}) {
        table.push_back({gemm + bench::gemmTypeName(type) + " vs f32", 0.85, false, [type] {
                             return ratios(bench::gemmKernel(GemmType::F32, kGemmSize),
                                           bench::gemmKernel(type, kGemmSize), kGemmHotRuns);
                         }});
    }
    table.push_back({gemm + "f32 vs vantor f32", 0.5, false, [] {
                         return ratios(bench::gemmReference(kGemmSize),
                                       bench::gemmKernel(GemmType::F32, kGemmSize), kGemmHotRuns);
                     }});
    const std::string dlrm = "dlrm (" + std::to_string(kDlrmM) + ", " + std::to_string(kDlrmK) +
                             ", " + std::to_string(kDlrmB) + ") ";
    table.push_back({dlrm + "backward, f16 vs f32", 0.8, false, [] {
                         return ratios(bench::dlrmBackward(false, kDlrmM, kDlrmK, kDlrmB),
                                       bench::dlrmBackward(true, kDlrmM, kDlrmK, kDlrmB),
                                       kDlrmHotRuns);
                     }});
    table.push_back({dlrm + "forward, f16 vs f32", 0.8, false, [] {
                         return ratios(bench::dlrmForward(false, kDlrmM, kDlrmK, kDlrmB),
                                       bench::dlrmForward(true, kDlrmM, kDlrmK, kDlrmB),
                                       kDlrmHotRuns);
                     }});
    table.push_back({"fernlow --emulation smoke, CPU time / wall time", 1.5, true, [fernlow] {
                         const char* const arguments[] = {fernlow, "--emulation", "smoke", nullptr};
                         const Timing run = bench::childRun(fernlow, arguments);
                         return std::pair<double, double>(run.cpuMs / run.wallMs, 0.0);
                     }});
    return table;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <fernlow> [repeats]\n", argv[0]);
        return 1;
    }
    const int repeats = argc == 3 ? std::atoi(argv[2]) : 3;
    if (repeats < 1) {
        std::fprintf(stderr, "%s: repeats must be at least 1\n", argv[0]);
        return 1;
    }
    if (!zel_emulation::configure({{"KORZEL_DEVICE", "tarnc"}})) {
        std::fprintf(stderr, "%s: device configuration failed\n", argv[0]);
        return 1;
    }
    std::vector<Row> table = rows(argv[1]);
    for (int r = 0; r < repeats; ++r) {
        for (Row& row : table) {
            const auto [value, cpu] = row.measure();
            row.values.push_back(value);
            row.cpuValues.push_back(cpu);
        }
    }
    std::printf("%-52s %8s %17s %8s %9s %s\n", "row", "median", "range", "bound", "cpu-ratio",
                "verdict");
    bool ok = true;
    for (const Row& row : table) {
        const double value = median(row.values);
        const bool pass = row.atMost ? value <= row.bound : value >= row.bound;
        ok = ok && pass;
        const auto [low, high] = std::minmax_element(row.values.begin(), row.values.end());
        char range[32];
        std::snprintf(range, sizeof range, "%.3f - %.3f", *low, *high);
        const double cpu = median(row.cpuValues);
        char cpuText[16] = "-";
        if (cpu > 0) std::snprintf(cpuText, sizeof cpuText, "%.3f", cpu);
        std::printf("%-52s %8.3f %17s %s%6.2f %9s %s\n", row.name.c_str(), value, range,
                    row.atMost ? "<=" : ">=", row.bound, cpuText,
                    pass ? "ok" : (row.atMost ? "ABOVE" : "BELOW"));
    }
    return ok ? 0 : 2;
}
