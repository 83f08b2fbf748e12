// The GEMM harness inside a program, on emulated devices: the results table
// on standard output and in the results file, the omit flags, the warm-up
// and buffer-set rules of the fixture, launch geometry, efficiency against
// the device peak, the parameter text googletest prints, and the fatal
// runtime and BLAS errors.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <vantor/vantor.h>
#include <zel/zel_runtime.h>

#include "check_model.hpp"
#include "program_test_util.hpp"
#include "results.hpp"

namespace {

using check::RunOptions;
using check::RunResult;
using Env = std::map<std::string, std::string>;

// Runs the GEMM probe on emulated devices and checks what comes out: exit status, standard output,
// standard error and the results file. Tests choose cases with a googletest filter, set device,
// clock, faults and logging through environment variables, and start the program through runProbe.
// tableLines and caseLines then cut the captured text down to the results table and the per-test
// log. kWave64Table and kWave64Log hold the whole probe in run order and other tests take entries
// from them by index, so adding or moving a probe case shifts those indices.
RunResult runProbe(const std::vector<std::string>& args, const Env& env = {},
                   const std::string& workingDirectory = "") {
    RunOptions options;
    options.env = env;
    options.workingDirectory = workingDirectory;
    return check::runProgram(GEMM_PROBE, args, options);
}

// Colons in the pattern separate alternatives. A filter selects but does not order: cases run as
// they were registered, so expected rows must follow the probe's order and not the pattern's.
std::string filter(const std::string& pattern) {
    return "--gtest_filter=" + pattern;
}

// The results-table lines of an output: the header and the rows.
std::vector<std::string> tableLines(const std::string& text) { return check::resultTable(text).lines; }

// The probe's per-test log lines (GEMM_PROBE_LOG).
std::vector<std::string> caseLines(const std::string& text) {
    std::vector<std::string> cases;
    for (const std::string& line : check::lines(text)) {
        // The prefix is the one LaunchLogListener prints, so other text on standard error is
        // dropped. Without GEMM_PROBE_LOG in the environment the result is empty.
        if (line.rfind("case ", 0) == 0) cases.push_back(line);
    }
    return cases;
}

// The headers, the GFlop strings and the tables below are built during static initialisation, in
// the order they stand here. kWave64Table copies the headers and the GFlop strings, so these must
// stay above it.
const std::string kFullHeader = check_model::gemmHeader("", true);
const std::string kFloat8Header = check_model::gemmHeader("", false);

// Rows from their configuration columns, with placeholders for the figures.
std::string bench(const std::string& config, const std::string& gflops) {
    // The configuration fills 16 columns, from the thread block to the type names, and seven more
    // follow: time, GFlop, TFlop/s, efficiency, reference TFlop/s, reference efficiency and
    // status. That makes 23. Only the GFlop figure is given, as it depends on the problem size
    // alone; the others vary with the run.
    return config + ", <g>, " + gflops + ", <g>, <i>, <f>, <i>, BENCH";
}
// The 8-bit float form lacks the two reference columns, so it has 21 columns where the full form
// has 23.
std::string bench8(const std::string& config, const std::string& gflops) {
    return config + ", <g>, " + gflops + ", <g>, <i>, BENCH";
}
// Six n/a entries and the status keep a skipped row at the 23 columns of the full form.
std::string skipped(const std::string& config) {
    return config + ", n/a, n/a, n/a, n/a, n/a, n/a, SKIPPED";
}

// GFlop is 2 x M x N x K / 1e9. For this size that is 2 x 64 x 32 x 64 = 262144 flops, or
// 0.000262144.
const std::string kSmall = "0.000262144";   // 64 x 32 x 64
const std::string kSquare = "0.000524288";  // 64 x 64 x 64
// The exact value is 0.002097152; the table prints six significant digits.
const std::string kLarge = "0.00209715";    // 128 x 128 x 64

// The whole probe on a wave-64 device.
const std::vector<std::string> kWave64Table = {
    kFloat8Header,
    bench8("64, 4, 16, 16, 32, 64, 64, 64, 2, 64, 64, 2, 64, 64, T_T_N_N, bf8_f32_f32", kSquare),
    bench8("128, 2, 16, 16, 32, 64, 64, 64, 2, 64, 64, 2, 64, 64, T_T_N_N, bf8_f32_f32", kSquare),
    bench8("256, 1, 16, 16, 32, 64, 64, 64, 2, 64, 64, 2, 64, 64, T_T_N_N, bf8_f32_f32", kSquare),
    skipped("64, 4, 16, 16, 16, 64, 32, 64, 2, 64, 32, 2, 64, 64, T_T_N_N, bf16_f32_f32"),
    bench("64, 4, 16, 16, 16, 128, 128, 64, 2, 64, 128, 2, 128, 128, T_T_N_N, bf16_f32_f32",
          kLarge),
    bench("128, 2, 16, 16, 16, 64, 32, 64, 2, 64, 32, 2, 64, 64, T_T_N_N, bf16_f32_f32", kSmall),
    bench("128, 2, 16, 16, 16, 128, 128, 64, 2, 64, 128, 2, 128, 128, T_T_N_N, bf16_f32_f32",
          kLarge),
    bench("256, 1, 16, 16, 16, 64, 32, 64, 2, 64, 32, 2, 64, 64, T_T_N_N, bf16_f32_f32", kSmall),
    bench("256, 1, 16, 16, 16, 128, 128, 64, 2, 64, 128, 2, 128, 128, T_T_N_N, bf16_f32_f32",
          kLarge),
    skipped("64, 4, 16, 16, 16, 64, 32, 64, 2, 64, 32, 2, 32, 32, N_T_T_T, bf16_f32_f32"),
    bench("64, 4, 16, 16, 16, 128, 128, 64, 2, 128, 128, 2, 128, 128, N_T_T_T, bf16_f32_f32",
          kLarge),
    bench("128, 2, 16, 16, 16, 64, 32, 64, 2, 64, 32, 2, 32, 32, N_T_T_T, bf16_f32_f32", kSmall),
    bench("128, 2, 16, 16, 16, 128, 128, 64, 2, 128, 128, 2, 128, 128, N_T_T_T, bf16_f32_f32",
          kLarge),
    bench("256, 1, 16, 16, 16, 64, 32, 64, 2, 64, 32, 2, 32, 32, N_T_T_T, bf16_f32_f32", kSmall),
    bench("256, 1, 16, 16, 16, 128, 128, 64, 2, 128, 128, 2, 128, 128, N_T_T_T, bf16_f32_f32",
          kLarge),
    skipped("64, 4, 32, 32, 16, 64, 32, 64, 2, 64, 64, 2, 64, 64, N_N_N_N, f32_f32_f32"),
    bench("64, 4, 32, 32, 16, 128, 128, 64, 2, 128, 64, 2, 128, 128, N_N_N_N, f32_f32_f32", kLarge),
    skipped("128, 2, 32, 32, 16, 64, 32, 64, 2, 64, 64, 2, 64, 64, N_N_N_N, f32_f32_f32"),
    bench("128, 2, 32, 32, 16, 128, 128, 64, 2, 128, 64, 2, 128, 128, N_N_N_N, f32_f32_f32",
          kLarge),
    skipped("256, 1, 32, 32, 16, 64, 32, 64, 2, 64, 64, 2, 64, 64, N_N_N_N, f32_f32_f32"),
    bench("256, 1, 32, 32, 16, 128, 128, 64, 2, 128, 64, 2, 128, 128, N_N_N_N, f32_f32_f32",
          kLarge),
    bench("128, 2, 16, 16, 16, 64, 64, 64, 2, 64, 64, 2, 64, 64, T_N_N_N, i8_i32_i32", kSquare),
    bench("128, 2, 16, 16, 16, 64, 64, 64, 2, 64, 64, 2, 64, 64, N_T_N_N, f64_f64_f64", kSquare),
    bench("128, 2, 16, 16, 16, 64, 64, 64, 2, 64, 64, 2, 64, 64, T_T_N_N, xf32_f32_f32", kSquare),
    bench("128, 2, 16, 16, 16, 64, 64, 64, 2, 64, 64, 2, 64, 64, T_T_N_N, bf16_f32_f32", kSquare),
    bench8("128, 2, 16, 16, 32, 64, 64, 64, 2, 64, 64, 2, 64, 64, T_T_N_N, f8(fnuz)_f32_f32",
           kSquare),
};

TEST(GemmProgram, TableOnStandardOutputAndInTheResultsFile) {
    const check::TempDirectory scratch;
    const std::string& directory = scratch.path();
    // The relative file name resolves against the scratch directory passed as the working
    // directory, which is where the file is read back.
    const RunResult result = runProbe({"-os", "results.csv"}, {}, directory);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::vector<std::string> table = tableLines(result.out);
    check::expectTable(table, kWave64Table);

    // The file holds the same lines and nothing else.
    std::string expectedFile;
    // The expected file is built from the captured table, not from kWave64Table, because the
    // measured figures differ from run to run and the two outputs must agree to the character.
    for (const std::string& line : table) expectedFile += line + "\n";
    EXPECT_EQ(check::readFile(directory + "/results.csv"), expectedFile);
}

// On the fixed event clock (0.25 ms a launch, 0.125 ms a BLAS call) and one
// compute unit at 1 MHz the figures are known to the last digit, in both
// row forms, on standard output and in the results file alike: 64^3 is
// 0.000524288 GFlop, five hot runs take 1.25 ms (0.00209715 TFlop/s) and
// five reference runs 0.625 ms (0.004194 TFlop/s); the peak is the input
// type's multiplier in MFlop/s.
TEST(GemmProgram, FiguresOnTheFixedClock) {
    const check::TempDirectory scratch;
    const std::string& directory = scratch.path();
    // The clock values are in nanoseconds: 250000 is 0.25 ms a launch, 125000 is 0.125 ms a BLAS
    // call. With one unit at 1000 kHz the f64 multiplier of 256 gives a peak of 0.000256 TFlop/s,
    // and 0.00209715 / 0.000256 is 819 percent. For bf16 the multiplier is 1024, which gives 205
    // percent. The reference is twice as fast, hence 1638 and 410.
    const RunResult result = runProbe(
        {filter("Probe/ProbeTypes.*/3:Probe/ProbeTypes.*/1:Probe/ProbeFp8Late.*"), "-os",
         "results.csv"},
        {{"KORZEL_FIXED_CLOCK", "250000,125000"}, {"KORZEL_CU_COUNT", "1"}, {"KORZEL_CLOCK_KHZ", "1000"}},
        directory);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string config = "128, 2, 16, 16, 16, 64, 64, 64, 2, 64, 64, 2, 64, 64, ";
    const std::vector<std::string> expected = {
        kFullHeader,
        config + "N_T_N_N, f64_f64_f64, 1.25, 0.000524288, 0.00209715, 819, 0.004194, 1638, BENCH",
        config + "T_T_N_N, bf16_f32_f32, 1.25, 0.000524288, 0.00209715, 205, 0.004194, 410, BENCH",
        "128, 2, 16, 16, 32, 64, 64, 64, 2, 64, 64, 2, 64, 64, T_T_N_N, f8(fnuz)_f32_f32, 1.25, "
        "0.000524288, 0.00209715, 0, BENCH",
    };
    // Exact comparison works here because the fixed clock removes the variation that the
    // placeholders stand for elsewhere.
    EXPECT_EQ(tableLines(result.out), expected);
    EXPECT_EQ(check::lines(check::readFile(directory + "/results.csv")), expected);
}

// The first reported case settles the header for the whole run. Here that is an i8 case, so the
// full header is printed once, and the later 8-bit float row keeps its shorter form under it
// without a second header.
TEST(GemmProgram, EightBitRowsAfterAFullHeader) {
    const RunResult result = runProbe({filter("Probe/ProbeTypes.*:Probe/ProbeFp8Late.*")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> expected = {kFullHeader};
    // The last five entries are the four ProbeTypes rows and the one ProbeFp8Late row; a row
    // appended to kWave64Table would move this window.
    expected.insert(expected.end(), kWave64Table.end() - 5, kWave64Table.end());
    check::expectTable(tableLines(result.out), expected);
}

// One setting of --omit and the table it leaves in each output. When withFile is false no -os is
// passed, and file is not compared: the test then expects that no table.csv exists.
struct OmitCase {
    const char* label;
    std::vector<std::string> options;
    bool withFile;
    std::vector<std::string> out;   // table on standard output
    std::vector<std::string> file;  // table in the results file
};

TEST(GemmProgram, OmitFlags) {
    // A skipped case, a runnable one, and a skipped one of another type pair.
    const std::string cases = filter(
        "Probe/ProbeBench.RunKernel/0:Probe/ProbeBench.RunKernel/1:"
        "Probe/ProbeBench.RunKernel/12");
    // ProbeBench case n sits at index 4 + n, after the header and three 8-bit rows: case 0 at 4,
    // case 1 at 5, case 12 at 16.
    const std::string skipped0 = kWave64Table[4], runnable1 = kWave64Table[5],
                      skipped12 = kWave64Table[16];
    // The option is a set of bits. 1 drops skipped rows, 2 drops every row but leaves the header,
    // 4 changes nothing here because no row is validated, and 8 silences the table on standard
    // output, header included, without touching the file. So 9 = 8 + 1 prints nothing and writes
    // the header and the runnable row.
    const std::vector<OmitCase> omitCases = {
        {"none",
         {},
         true,
         {kFullHeader, skipped0, runnable1, skipped12},
         {kFullHeader, skipped0, runnable1, skipped12}},
        {"skipped rows", {"--omit", "1"}, false, {kFullHeader, runnable1}, {}},
        {"failed rows: every row", {"--omit", "2"}, true, {kFullHeader}, {kFullHeader}},
        {"passed rows: none is validated",
         {"--omit", "4"},
         false,
         {kFullHeader, skipped0, runnable1, skipped12},
         {}},
        {"standard output",
         {"--omit", "8"},
         true,
         {},
         {kFullHeader, skipped0, runnable1, skipped12}},
        {"standard output, no file", {"--omit", "8"}, false, {}, {}},
        {"bits add up", {"--omit", "9"}, true, {}, {kFullHeader, runnable1}},
    };
    for (const OmitCase& c : omitCases) {
        SCOPED_TRACE(c.label);
        // A fresh directory for each setting keeps a table.csv from an earlier one from satisfying
        // or breaking the file checks below.
        const check::TempDirectory scratch;
        const std::string& directory = scratch.path();
        std::vector<std::string> args = c.options;
        args.push_back(cases);
        if (c.withFile) args.insert(args.end(), {"-os", "table.csv"});
        const RunResult result = runProbe(args, {}, directory);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        check::expectTable(tableLines(result.out), c.out);
        if (c.withFile) {
            check::expectTable(check::lines(check::readFile(directory + "/table.csv")), c.file);
        } else {
            EXPECT_FALSE(check::fileExists(directory + "/table.csv"));
        }
    }
}

// Per test of the whole probe on tarnc: launches of the GEMM kernel, of the
// fills and of the BLAS gemm, device bytes left allocated, and the first
// launch's geometry.
const std::vector<std::string> kWave64Log = {
    // 8-bit floats: no reference, so D is not filled again.
    "case Probe/ProbeFp8First.RunKernelWithoutWarmup/0: gemm=6 fill=3 fillVal=1 vantor=0 live=40960 grid=4,1,1 block=64,4,1",
    "case Probe/ProbeFp8First.RunKernelWithoutWarmup/1: gemm=6 fill=3 fillVal=1 vantor=0 live=40960 grid=2,2,1 block=128,2,1",
    "case Probe/ProbeFp8First.RunKernelWithoutWarmup/2: gemm=6 fill=3 fillVal=1 vantor=0 live=40960 grid=1,4,1 block=256,1,1",
    // The first benchmark case is skipped: no warm-up, now or later. Its
    // set replaces the 8-bit one, which is released.
    "case Probe/ProbeBench.RunKernel/0: gemm=0 fill=0 fillVal=0 vantor=0 live=0 grid=- block=-",
    "case Probe/ProbeBench.RunKernel/1: gemm=6 fill=3 fillVal=2 vantor=6 live=163840 grid=8,2,1 block=64,4,1",
    // Smaller cases of the same set keep its capacity.
    "case Probe/ProbeBench.RunKernel/2: gemm=6 fill=3 fillVal=2 vantor=6 live=163840 grid=2,1,1 block=128,2,1",
    "case Probe/ProbeBench.RunKernel/3: gemm=6 fill=3 fillVal=2 vantor=6 live=163840 grid=4,4,1 block=128,2,1",
    "case Probe/ProbeBench.RunKernel/4: gemm=6 fill=3 fillVal=2 vantor=6 live=163840 grid=1,2,1 block=256,1,1",
    "case Probe/ProbeBench.RunKernel/5: gemm=6 fill=3 fillVal=2 vantor=6 live=163840 grid=2,8,1 block=256,1,1",
    "case Probe/ProbeBench.RunKernel/6: gemm=0 fill=0 fillVal=0 vantor=0 live=163840 grid=- block=-",
    // Row-major C: refilled column-major for the reference.
    "case Probe/ProbeBench.RunKernel/7: gemm=6 fill=4 fillVal=2 vantor=6 live=163840 grid=8,2,1 block=64,4,1",
    "case Probe/ProbeBench.RunKernel/8: gemm=6 fill=4 fillVal=2 vantor=6 live=163840 grid=2,1,1 block=128,2,1",
    "case Probe/ProbeBench.RunKernel/9: gemm=6 fill=4 fillVal=2 vantor=6 live=163840 grid=4,4,1 block=128,2,1",
    "case Probe/ProbeBench.RunKernel/10: gemm=6 fill=4 fillVal=2 vantor=6 live=163840 grid=1,2,1 block=256,1,1",
    "case Probe/ProbeBench.RunKernel/11: gemm=6 fill=4 fillVal=2 vantor=6 live=163840 grid=2,8,1 block=256,1,1",
    "case Probe/ProbeBench.RunKernel/12: gemm=0 fill=0 fillVal=0 vantor=0 live=0 grid=- block=-",
    "case Probe/ProbeBench.RunKernel/13: gemm=6 fill=3 fillVal=2 vantor=6 live=196608 grid=4,1,1 block=64,4,1",
    "case Probe/ProbeBench.RunKernel/14: gemm=0 fill=0 fillVal=0 vantor=0 live=196608 grid=- block=-",
    "case Probe/ProbeBench.RunKernel/15: gemm=6 fill=3 fillVal=2 vantor=6 live=196608 grid=2,2,1 block=128,2,1",
    "case Probe/ProbeBench.RunKernel/16: gemm=0 fill=0 fillVal=0 vantor=0 live=196608 grid=- block=-",
    "case Probe/ProbeBench.RunKernel/17: gemm=6 fill=3 fillVal=2 vantor=6 live=196608 grid=1,4,1 block=256,1,1",
    // Each change of type pair releases the previous set.
    "case Probe/ProbeTypes.RunKernelWithoutWarmup/0: gemm=6 fill=3 fillVal=2 vantor=6 live=40960 grid=2,2,1 block=128,2,1",
    "case Probe/ProbeTypes.RunKernelWithoutWarmup/1: gemm=6 fill=3 fillVal=2 vantor=6 live=131072 grid=2,2,1 block=128,2,1",
    "case Probe/ProbeTypes.RunKernelWithoutWarmup/2: gemm=6 fill=3 fillVal=2 vantor=6 live=65536 grid=2,2,1 block=128,2,1",
    "case Probe/ProbeTypes.RunKernelWithoutWarmup/3: gemm=6 fill=3 fillVal=2 vantor=6 live=49152 grid=2,2,1 block=128,2,1",
    "case Probe/ProbeFp8Late.RunKernelWithoutWarmup/0: gemm=6 fill=3 fillVal=1 vantor=0 live=40960 grid=2,2,1 block=128,2,1",
};

// Six GEMM launches a case are one cold and five hot runs, and the reference makes the same number
// of BLAS calls. The live bytes are the four buffers of the current set. For 128 x 128 x 64 in
// bf16 and f32, A and B take 16384 bytes each and C and D 65536 each, 163840 together.
TEST(GemmProgram, LaunchesAndBufferSetsCaseByCase) {
    const RunResult result = runProbe({}, {{"GEMM_PROBE_LOG", "1"}});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(caseLines(result.err), kWave64Log);
}

// A filter pattern and the log lines it must produce, in run order. Doubled counts in a line mean
// that the warm-up ran within that test.
struct WarmupCase {
    const char* label;
    std::string filter;
    std::vector<std::string> log;
};

// The warm-up repeats the whole case, set-up and reference included, so the counts of the test
// that performs it double: 12 launches, 6 fills and 12 BLAS calls in place of 6, 3 and 6. The
// buffers are reused, so the live bytes stay those of one set. The expected lines taken from
// kWave64Log show the usual counts, as there the skipped first benchmark case has already used the
// warm-up up.
TEST(GemmProgram, WarmupOncePerProcess) {
    const std::vector<WarmupCase> cases = {
        {"first runnable benchmark case runs and is set up twice",
         "Probe/ProbeBench.RunKernel/1:Probe/ProbeBench.RunKernel/3",
         {"case Probe/ProbeBench.RunKernel/1: gemm=12 fill=6 fillVal=4 vantor=12 live=163840 grid=8,2,1 block=64,4,1",
          kWave64Log[6]}},
        {"a suite without warm-up neither runs nor marks it",
         "Probe/ProbeFp8First.RunKernelWithoutWarmup/0:Probe/ProbeBench.RunKernel/2",
         {kWave64Log[0],
          "case Probe/ProbeBench.RunKernel/2: gemm=12 fill=6 fillVal=4 vantor=12 live=28672 grid=2,1,1 block=128,2,1"}},
        {"a skipped first case uses up the warm-up",
         "Probe/ProbeBench.RunKernel/0:Probe/ProbeBench.RunKernel/2",
         {kWave64Log[3],
          "case Probe/ProbeBench.RunKernel/2: gemm=6 fill=3 fillVal=2 vantor=6 live=28672 grid=2,1,1 block=128,2,1"}},
    };
    for (const WarmupCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each entry starts the probe anew, because the warm-up state lasts as long as the
        // process.
        const RunResult result = runProbe({filter(c.filter)}, {{"GEMM_PROBE_LOG", "1"}});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(caseLines(result.err), c.log);
    }
}

// Halving the wave size halves the block's x size but not the number of waves, so the tile a block
// covers and the grid stay as on a wave-64 device. With the 16 x 16 tile, a 32 x 4 block covers 16
// x 64 of C, and 128 x 128 needs a grid of 8 x 2.
TEST(GemmProgram, WaveThirtyTwoGeometry) {
    const RunResult result =
        runProbe({filter("Probe/ProbeBench.RunKernel/1:Probe/ProbeBench.RunKernel/13:"
                         "Probe/ProbeBench.RunKernel/15:Probe/ProbeBench.RunKernel/17")},
                 {{"KORZEL_DEVICE", "lumea"}, {"GEMM_PROBE_LOG", "1"}});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Thread blocks (32, 4), (64, 2), (128, 1); with the 32 x 32 tile a
    // 32 x 4 block covers 32 x 128 of C.
    check::expectTable(
        tableLines(result.out),
        {kFullHeader,
         bench("32, 4, 16, 16, 16, 128, 128, 64, 2, 64, 128, 2, 128, 128, T_T_N_N, bf16_f32_f32",
               kLarge),
         bench("32, 4, 32, 32, 16, 128, 128, 64, 2, 128, 64, 2, 128, 128, N_N_N_N, f32_f32_f32",
               kLarge),
         bench("64, 2, 32, 32, 16, 128, 128, 64, 2, 128, 64, 2, 128, 128, N_N_N_N, f32_f32_f32",
               kLarge),
         bench("128, 1, 32, 32, 16, 128, 128, 64, 2, 128, 64, 2, 128, 128, N_N_N_N, f32_f32_f32",
               kLarge)});
    // The first case carries the warm-up and logs double counts, yet the table above has a single
    // row for it: the warm-up is not reported. Case 13 uses other types and a new buffer set, and
    // still gets no warm-up of its own.
    const std::vector<std::string> expected = {
        "case Probe/ProbeBench.RunKernel/1: gemm=12 fill=6 fillVal=4 vantor=12 live=163840 grid=8,2,1 block=32,4,1",
        "case Probe/ProbeBench.RunKernel/13: gemm=6 fill=3 fillVal=2 vantor=6 live=196608 grid=4,1,1 block=32,4,1",
        "case Probe/ProbeBench.RunKernel/15: gemm=6 fill=3 fillVal=2 vantor=6 live=196608 grid=2,2,1 block=64,2,1",
        "case Probe/ProbeBench.RunKernel/17: gemm=6 fill=3 fillVal=2 vantor=6 live=196608 grid=1,4,1 block=128,1,1",
    };
    EXPECT_EQ(caseLines(result.err), expected);
}

// A device profile with its peak rates. The multipliers must stand in the order of the ProbeTypes
// cases, since the test pairs them with the table rows by position.
struct PeakCase {
    const char* profile;
    // Flops per clock and compute unit of i8, f64, xf32 and bf16 on it.
    std::vector<double> multipliers;
};

// Efficiency is recomputed from the printed TFlop/s, so the test needs no fixed clock. At a
// realistic peak the emulated runs would round to 0 percent and the comparison would show nothing.
TEST(GemmProgram, EfficiencyAgainstTheDevicePeak) {
    // One compute unit at 1 MHz: a peak small enough for nonzero figures.
    const std::vector<PeakCase> cases = {
        {"tarnc", {1024, 256, 0, 1024}},
        {"tarna", {1024, 0, 0, 512}},
    };
    for (const PeakCase& c : cases) {
        SCOPED_TRACE(c.profile);
        const RunResult result =
            runProbe({filter("Probe/ProbeTypes.*")}, {{"KORZEL_DEVICE", c.profile},
                                                      {"KORZEL_CU_COUNT", "1"},
                                                      {"KORSMI_CLOCK_HZ", "1000000"}});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const std::vector<std::string> table = tableLines(result.out);
        // One header and four rows; the loop below reads table[i + 1] to step over the header.
        ASSERT_EQ(table.size(), 5u);
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(table[i + 1]);
            const std::vector<std::string> fields = check::splitRow(table[i + 1]);
            ASSERT_EQ(fields.size(), 23u);
            // The peak is in GFlop/s: units x multiplier x MHz x 0.001, so 1024 gives 1.024.
            // TFlop/s over GFlop/s lacks a factor of 1000 and a percentage needs another 100,
            // hence the 1e5 below.
            const double peak = 1 * c.multipliers[i] * 1 * 0.001;
            // Counting from 0, field 18 is the kernel's TFlop/s with its efficiency in 19, and
            // field 20 is the reference's with its efficiency in 21.
            const double tflops = std::stod(fields[18]);
            const double refTflops = std::stod(fields[20]);
            ASSERT_GT(tflops, 0.0);
            ASSERT_GT(refTflops, 0.0);
            // A zero multiplier gives no peak to divide by, and the table must then show 0 for
            // both efficiencies. This covers xf32 on both profiles and f64 on tarna.
            if (peak == 0.0) {
                EXPECT_EQ(fields[19], "0");
                EXPECT_EQ(fields[21], "0");
            } else {
                // The printed figures carry six digits.
                EXPECT_NEAR(std::stoi(fields[19]), tflops / peak * 1e5, 1.0);
                EXPECT_NEAR(std::stoi(fields[21]), refTflops / peak * 1e5, 1.0);
            }
        }
    }
}

// googletest's own text of a parameter, as its JSON listing holds it, with
// the escapes of "/" and of line ends undone.
std::string listedParameters(const std::string& pattern) {
    const check::TempDirectory scratch;
    const std::string& directory = scratch.path();
    // With --gtest_list_tests the JSON output holds the listing and no case is run, so the
    // parameters appear as they are before any kernel has been set up.
    const RunResult result = runProbe(
        {"--gtest_list_tests", filter(pattern), "--gtest_output=json:list.json"}, {}, directory);
    // EXPECT and not ASSERT, because the fatal form returns without a value and so does not
    // compile in a function that returns a string.
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::string text = check::readFile(directory + "/list.json");
    for (const auto& [escaped, plain] :
         std::vector<std::pair<std::string, std::string>>{{"\\/", "/"}, {"\\n", "\n"}}) {
        // The search restarts from the beginning after each replacement. It ends because every
        // replacement makes the text one character shorter.
        for (size_t at; (at = text.find(escaped)) != std::string::npos;)
            text.replace(at, escaped.size(), plain);
    }
    return text;
}

// A kernel that has not been set up prints zeros for the thread block, sizes and strides, while
// its tile sizes, layouts and types are already there because they are template arguments.
// Efficiency starts at -1, which sets it apart from a computed 0, and the status starts as BENCH.
TEST(GemmProgram, ParametersPrintTheUnsetKernel) {
    const std::string text = listedParameters("Probe/ProbeBench.RunKernel/0:Probe/ProbeFp8First.*");
    // After the kernel's text come the other tuple members: thread block, problem size, alpha and
    // beta. The closing parenthesis and quote tie the match to the end of the JSON value.
    EXPECT_NE(text.find(", value = " + kFullHeader +
                        "\n0, 0, 16, 16, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, T_T_N_N, bf16_f32_f32, "
                        "0, 0, 0, -1, 0.000000, -1, BENCH\n), (64, 4), (64, 32, 64), 2, 2)\""),
              std::string::npos)
        << text;
    // This is case 2 of ProbeFp8First, the one with the (256, 1) block. Its text has the 8-bit
    // header and no reference figures.
    EXPECT_NE(text.find(", value = " + kFloat8Header +
                        "\n0, 0, 16, 16, 32, 0, 0, 0, 0, 0, 0, 0, 0, 0, T_T_N_N, bf8_f32_f32, "
                        "0, 0, 0, -1, BENCH\n), (256, 1), (64, 64, 64), 2, 2)\""),
              std::string::npos)
        << text;
}

// The line number is looked up in the harness source from the text of the checked call, so edits
// that move the call need no change here. Rewording the call does: the needle has to follow it.
std::string vantorErrorLine(const std::string& needle) {
    const char* file = "test/gemm/gemm_reference.cpp";
    return std::string("Vantor error: '") + vantor_status_to_string(vantor_status_internal_error) +
           "'(" + std::to_string(int(vantor_status_internal_error)) + ") at " +
           file + ":" + std::to_string(check::lineOf(file, needle));
}

// Does for runtime errors in the timing code what vantorErrorLine does for BLAS errors. Some
// needles stop partway through the call, giving just enough of it to tell the start event from the
// stop event.
std::string timingErrorLine(zelError_t status, const std::string& needle) {
    return check::zelErrorLine(zelGetErrorString(status), status, "test/gemm/gemm_timing.cpp",
                               needle);
}

// The environment that injects one fault, and the one line of standard error it must cause.
struct FatalCase {
    const char* label;
    Env env;
    std::string expected;
};

TEST(GemmProgram, RuntimeAndBlasFailuresAreFatal) {
    const std::vector<FatalCase> cases = {
        {"first event",
         {{"KORZEL_FAIL", "zelEventCreate"}},
         timingErrorLine(zelErrorInvalidValue, "CHECK_ZEL_ERROR(zelEventCreate(&startEvent))")},
        {"second event",
         {{"KORZEL_FAIL", "zelEventCreate@2"}},
         timingErrorLine(zelErrorInvalidValue, "CHECK_ZEL_ERROR(zelEventCreate(&stopEvent))")},
        {"first event of the reference",
         {{"KORZEL_FAIL", "zelEventCreate@3"}},
         timingErrorLine(zelErrorInvalidValue, "CHECK_ZEL_ERROR(zelEventCreate(&startEvent))")},
        {"record after the cold runs",
         {{"KORZEL_FAIL", "zelEventRecord"}},
         timingErrorLine(zelErrorInvalidValue, "CHECK_ZEL_ERROR(zelEventRecord(stopEvent")},
        {"record before a hot run",
         {{"KORZEL_FAIL", "zelEventRecord@2"}},
         timingErrorLine(zelErrorInvalidValue, "CHECK_ZEL_ERROR(zelEventRecord(startEvent")},
        {"wait after the cold runs",
         {{"KORZEL_FAIL", "zelEventSynchronize"}},
         timingErrorLine(zelErrorInvalidValue, "CHECK_ZEL_ERROR(zelEventSynchronize(stopEvent))")},
        {"elapsed time",
         {{"KORZEL_FAIL", "zelEventElapsedTime"}},
         timingErrorLine(zelErrorInvalidValue, "CHECK_ZEL_ERROR(zelEventElapsedTime(")},
        {"event release",
         {{"KORZEL_FAIL", "zelEventDestroy"}},
         timingErrorLine(zelErrorInvalidValue, "CHECK_ZEL_ERROR(zelEventDestroy(startEvent))")},
        {"second event release",
         {{"KORZEL_FAIL", "zelEventDestroy@2"}},
         timingErrorLine(zelErrorInvalidValue, "CHECK_ZEL_ERROR(zelEventDestroy(stopEvent))")},
        {"failed launch",
         {{"KORZEL_FAIL", "zelExtLaunchKernel@4"}},
         timingErrorLine(zelErrorLaunchFailure, "CHECK_ZEL_ERROR(zelGetLastError())")},
        {"last-error query",
         {{"KORZEL_FAIL", "zelGetLastError"}},
         timingErrorLine(zelErrorInvalidValue, "CHECK_ZEL_ERROR(zelGetLastError())")},
        {"buffer allocation",
         {{"KORZEL_FAIL", "zelMalloc@5"}},
         check::zelErrorLine(zelGetErrorString(zelErrorOutOfMemory), zelErrorOutOfMemory,
                             "test/zel_resource_impl.hpp", "CHECK_ZEL_ERROR(zelMalloc")},
        {"BLAS handle",
         {{"VANTOR_FAIL", "vantor_create_handle"}},
         vantorErrorLine("CHECK_VANTOR_ERROR(vantor_create_handle(&handle))")},
        {"BLAS gemm of a hot run",
         {{"VANTOR_FAIL", "vantor_gemm_ex@4"}},
         vantorErrorLine("CHECK_VANTOR_ERROR(gemmStatus)")},
    };
    for (const FatalCase& c : cases) {
        SCOPED_TRACE(c.label);
        const RunResult result =
            runProbe({filter("Probe/ProbeTypes.RunKernelWithoutWarmup/3")}, c.env);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(check::lines(result.err), std::vector<std::string>{c.expected});
        EXPECT_TRUE(tableLines(result.out).empty()) << result.out;
    }
}

}  // namespace

namespace {

// A launch fault and the exit status it must lead to; 0 also means that the case is still
// reported.
struct LaunchFailureCase {
    const char* label;
    const char* fault;  // KORZEL_FAIL
    int exitCode;
};

// The fills' launches are not checked: a failed one leaves its buffer as it
// was and the case is still measured and reported. The benchmarked launch
// is checked and ends the program.
TEST(GemmProgram, FailedFillsGoOnAFailedBenchmarkLaunchEnds) {
    // Fills go through zelLaunchKernel and the benchmarked kernel through zelExtLaunchKernel, so
    // the two can be failed apart. The fills of A, B and C are launches 1 to 3, D is the fourth,
    // and its second fill for the reference is the fifth.
    const std::vector<LaunchFailureCase> cases = {
        {"fill of A", "zelLaunchKernel", 0},
        {"fill of D", "zelLaunchKernel@4", 0},
        {"fill of D for the reference", "zelLaunchKernel@5", 0},
        {"launch configuration of a fill", "__zelPushCallConfiguration@2", 0},
        {"benchmarked launch", "zelExtLaunchKernel", 1},
    };
    for (const LaunchFailureCase& c : cases) {
        SCOPED_TRACE(c.label);
        const RunResult result = runProbe({filter("Probe/ProbeTypes.RunKernelWithoutWarmup/3")},
                                          {{"KORZEL_FAIL", c.fault}});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        const std::vector<std::string> table = tableLines(result.out);
        if (c.exitCode == 0) {
            ASSERT_EQ(table.size(), 2u) << result.out;
            // The last seven characters are the status column with its separator: the row counts
            // as measured, not as skipped.
            EXPECT_EQ(table[1].substr(table[1].size() - 7), ", BENCH");
            // The fill's failure must leave no trace here, so it must not surface in the later
            // last-error check of the benchmarked launch either.
            EXPECT_EQ(result.err, "");
        } else {
            EXPECT_TRUE(table.empty()) << result.out;
        }
    }
}

}  // namespace
