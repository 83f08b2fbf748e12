// Own options of the GPU programs, parsed in-process.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <velmosa/velmosa-version.hpp>

#include "temp_directory.hpp"
#include "velmosa_options.hpp"

namespace {

using velmosa::VelmosaOptions;

// Feeds argument lists to VelmosaOptions and checks the omit flags, emulation level and results
// stream that come out. The parse helper builds what main would receive: the program name first,
// then the arguments, then a null pointer that the count leaves out. It inserts the name before
// taking any pointers, since an insert can move the strings. The table tests use a new options
// object for each row, so no setting carries over.
void parse(VelmosaOptions& options, std::vector<std::string> args) {
    args.insert(args.begin(), "program");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    options.parseOptions(static_cast<int>(args.size()), argv.data());
}

// The four flags stand for the mask bits 1, 2, 4 and 8, in this order.
struct OmitCase {
    std::vector<std::string> args;
    bool skipped, failed, passed, cout;
};

TEST(VelmosaOptions, OmitMasksOnlySetFlags) {
    // Repeated masks add up: 1, 4 and 0 give 5, so skipped and passed are set and the final 0
    // clears nothing. In the same way 12 is 4 + 8, passed and cout. Bits above 8 set no flag,
    // which is why 16 and the lowest int leave all four false.
    const std::vector<OmitCase> cases = {
        {{}, false, false, false, false},
        {{"--omit", "3"}, true, true, false, false},
        {{"--omit", "1", "--omit", "4", "--omit", "0"}, true, false, true, false},
        {{"--omit", "-1"}, true, true, true, true},
        {{"--omit", "16"}, false, false, false, false},
        {{"--omit", "8"}, false, false, false, true},
        // Read as std::stoi reads: white space, sign, digits, then anything.
        {{"--omit", "  12abc"}, false, false, true, true},
        {{"--omit", "+2"}, false, true, false, false},
        // The ends of int are masks too.
        {{"--omit", "2147483647"}, true, true, true, true},
        {{"--omit", "-2147483648"}, false, false, false, false},
    };
    for (const OmitCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        VelmosaOptions options;
        parse(options, c.args);
        EXPECT_EQ(options.omitSkipped(), c.skipped);
        EXPECT_EQ(options.omitFailed(), c.failed);
        EXPECT_EQ(options.omitPassed(), c.passed);
        EXPECT_EQ(options.omitCout(), c.cout);
    }
}

struct EmulationCase {
    std::vector<std::string> args;
    velmosa::EmulationOption level;
};

TEST(VelmosaOptions, EmulationLevels) {
    // Level names ignore case but option names do not. The value must be an argument of its own,
    // not joined with an equals sign, and the last level given wins.
    const std::vector<EmulationCase> cases = {
        {{}, velmosa::NONE},
        {{"--emulation", "sMoKe"}, velmosa::SMOKE},
        {{"--emulation", "regression"}, velmosa::REGRESSION},
        {{"--emulation", "EXTENDED"}, velmosa::EXTENDED},
        {{"--emulation", "smoke", "--emulation", "extended"}, velmosa::EXTENDED},
        {{"--EMULATION", "smoke"}, velmosa::NONE},
        {{"--emulation=smoke"}, velmosa::NONE},
        // A value option consumes the next argument, whatever it looks like.
        {{"-os", "--emulation", "smoke"}, velmosa::NONE},
    };
    for (const EmulationCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        VelmosaOptions options;
        parse(options, c.args);
        EXPECT_EQ(options.emulationOption(), c.level);
    }
}

struct ErrorCase {
    std::vector<std::string> args;
    std::string message;
    std::string usage;
    int versionRequests;
};

// A command-line error is decided before anything is applied: the message,
// its usage line and the -v options before it, with the options read so far
// dropped.
TEST(VelmosaOptions, CommandLineErrorsKeepWhatWasRead) {
    const std::string omitUsage = "Usage: --omit *integer_mask*";
    const std::string emulationUsage = "Usage: --emulation [smoke|regression|extended]";
    const std::vector<ErrorCase> cases = {
        {{"-v", "-os"}, "Missing output stream", "Usage: -os || --output_stream *file.csv*", 1},
        {{"--omit"}, "Missing omit integer mask", omitUsage, 0},
        {{"-v", "--omit", "1", "-v", "--omit", "x"}, "Invalid omit integer mask: x", omitUsage, 2},
        {{"--omit", "2147483648"}, "Invalid omit integer mask: 2147483648", omitUsage, 0},
        {{"--omit", ""}, "Invalid omit integer mask: ", omitUsage, 0},
        {{"--emulation"}, "Missing emulation option", emulationUsage, 0},
        {{"--emulation", "smoke", "--emulation", "Fast"}, "Invalid emulation option: Fast", emulationUsage, 0},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        velmosa::CommandLine read{5, "kept.csv", 6, velmosa::EXTENDED};
        velmosa::CommandLineError error;
        EXPECT_FALSE(velmosa::readCommandLine(c.args, &read, &error));
        EXPECT_EQ(error.message, c.message);
        EXPECT_EQ(error.usage, c.usage);
        EXPECT_EQ(error.versionRequests, c.versionRequests);
        EXPECT_EQ(read.versionRequests, 5);
        EXPECT_EQ(read.fileName, "kept.csv");
        EXPECT_EQ(read.omitMask, 6);
        EXPECT_EQ(read.emulation, velmosa::EXTENDED);
    }
}

TEST(VelmosaOptions, ResultsStreamOpensAfterTheLastName) {
    // Declared before the options, so it is destroyed after them and their stream.
    const check::TempDirectory scratch;
    const std::string directory = scratch.path() + "/";
    VelmosaOptions options;
    EXPECT_FALSE(options.ostream().isOpen());
    // The two spellings name the same option.
    parse(options, {"-os", directory + "velmosa_first.csv", "--output_stream", directory + "velmosa_last.csv"});
    EXPECT_TRUE(options.ostream().isOpen());
    options.ostream().fstream() << "row" << std::endl;

    VelmosaOptions empty;
    parse(empty, {"-os", ""});
    EXPECT_FALSE(empty.ostream().isOpen());
}

// A program started with no arguments at all, not even its name.
TEST(VelmosaOptions, AnEmptyArgumentVectorHoldsNoOptions) {
    VelmosaOptions options;
    // The array holds just the closing null, so a parser that skipped a program name without
    // looking at the count would read past its end.
    char* argv[] = {nullptr};
    options.parseOptions(0, argv);
    EXPECT_EQ(options.emulationOption(), velmosa::NONE);
    EXPECT_FALSE(options.ostream().isOpen());
}

// Pins the exact text, so a change of version has to be made here too.
TEST(VelmosaOptions, VersionString) { EXPECT_EQ(velmosa_get_version(), "2.2.2"); }

}  // namespace
