// Process-wide command-line options of the GPU programs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "singleton.hpp"
#include "velmosa_ostream.hpp"

namespace velmosa {

enum EmulationOption : uint32_t {
    NONE = 0,
    SMOKE = 1,
    REGRESSION = 2,
    EXTENDED = 3,
};

// The program's own options as a command line gives them, before any is
// applied. Arguments that are not the program's own are left to googletest.
struct CommandLine {
    int versionRequests = 0;           // -v or --version, each answered with the version
    std::string fileName;              // the last -os value; empty: no results file
    int omitMask = 0;                  // every --omit mask, or-ed
    EmulationOption emulation = NONE;  // the last --emulation value
};

// A command-line error: the message, the usage line, and the -v options
// given before it (answered before the error is reported).
struct CommandLineError {
    std::string message;
    const char* usage = "";
    int versionRequests = 0;
};

// Reads the program's own options from `args` (the arguments after the
// program name). On a command-line error returns false, sets `error` and
// leaves `commandLine` unchanged.
bool readCommandLine(const std::vector<std::string>& args, CommandLine* commandLine,
                     CommandLineError* error);

class VelmosaOptions : public LazySingleton<VelmosaOptions> {
public:
    VelmosaOptions() = default;

    // Reads the program's own options; leaves argv untouched. A command-line
    // error ends the program with a message and a usage line, as does a
    // results file that cannot be opened when no row would reach any output.
    void parseOptions(int argc, char** argv);

    void setOmits(int mask);
    void setEmulationOption(EmulationOption option);

    // Declares that the program's rows go to standard output whatever the
    // omit mask and the results file say (the DLRM tables). Called before
    // main, by a static initialiser of the program's own units.
    static void setRowsOnStandardOutputOnly();

    // At the end of the run: closes the results file and flushes standard
    // output. Writes one error line to standard error for each of them that
    // lost anything written to it; false when one did.
    bool closeOutputs();

    velmosaOStream& ostream();
    bool omitSkipped() const;
    bool omitFailed() const;
    bool omitPassed() const;
    bool omitCout() const;
    EmulationOption emulationOption() const;

private:
    VelmosaOptions(const VelmosaOptions&);
    VelmosaOptions& operator=(const VelmosaOptions&);

    // A results file that could not be opened: a warning while the rows
    // still reach standard output, otherwise an error that ends the program
    // before any case runs.
    void reportUnopenedResultsFile();

    static bool sRowsOnStandardOutputOnly;

    velmosaOStream mOstream;
    bool mOmitSkipped = false;
    bool mOmitFailed = false;
    bool mOmitPassed = false;
    bool mOmitCout = false;
    EmulationOption mEmulationOption = NONE;
};

}  // namespace velmosa
