/*
 * Reads the program's own command-line options, applies them, and closes the outputs at the end of
 * the run. readCommandLine only parses, into a CommandLine or a CommandLineError; parseOptions
 * then prints the requested version lines, ends the program on an error, or stores the settings
 * and opens the results file. The omit mask must be stored before the file is opened, because the
 * handling of a failed open depends on it. closeOutputs comes last and tells the caller whether
 * the outputs were written completely.
 */
#include "velmosa_options.hpp"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <vector>

#include <velmosa/velmosa-version.hpp>

#include "program_exit.hpp"
#include "velmosa_stdout.hpp"

namespace velmosa {

// Shared by all instances and read while parseOptions runs, so it has to be set before that call
// to have an effect.
bool VelmosaOptions::sRowsOnStandardOutputOnly = false;

namespace {

// Leaves through exitProgram, so that a fatal error raised by a destructor during exit does not
// call exit a second time.
[[noreturn]] void commandLineError(const std::string& message, const char* usage) {
    std::cerr << message << std::endl << usage << std::endl;
    exitProgram(EXIT_FAILURE);
}

constexpr const char* kOmitUsage = "Usage: --omit *integer_mask*";
constexpr const char* kEmulationUsage = "Usage: --emulation [smoke|regression|extended]";
constexpr const char* kStreamUsage = "Usage: -os || --output_stream *file.csv*";

// Reads a decimal int the way std::stoi does (leading white space, optional
// sign, digits; the rest ignored), but rejects a value without a number or
// outside int instead of throwing.
bool parseOmitMask(const std::string& value, int* mask) {
    const char* begin = value.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it; a stale ERANGE would reject a good value.
    errno = 0;
    const long number = std::strtol(begin, &end, 10);
    const bool hasDigits = end != begin;
    // Where long has 64 bits, 3000000000 parses without ERANGE, so the int range needs its own
    // test. "12abc" yields 12, "abc" is rejected, and *mask is left untouched on rejection.
    if (!hasDigits || errno == ERANGE || number < INT32_MIN || number > INT32_MAX) return false;
    *mask = static_cast<int>(number);
    return true;
}

// The level a --emulation value names, in any case; NONE for anything else.
EmulationOption emulationOptionNamed(const std::string& value) {
    std::string lowered = value;
    for (char& c : lowered) {
        // tolower is undefined for negative values other than EOF, hence the cast to unsigned char
        // first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (lowered == "smoke") return SMOKE;
    if (lowered == "regression") return REGRESSION;
    if (lowered == "extended") return EXTENDED;
    return NONE;
}

}  // namespace

// Works on a local copy, so *commandLine changes only on success. Repeated omit masks are combined
// (1 and 4 give 5), while the last file name or emulation level wins. Unknown arguments are
// skipped without an error.
bool readCommandLine(const std::vector<std::string>& args, CommandLine* commandLine,
                     CommandLineError* error) {
    CommandLine read;
    // The version requests counted so far travel with the error, so they are still answered before
    // it is reported.
    const auto fail = [&](const std::string& message, const char* usage) {
        *error = {message, usage, read.versionRequests};
        return false;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "-v" || arg == "--version") {
            ++read.versionRequests;
        } else if (arg == "-os" || arg == "--output_stream") {
            if (!hasValue) return fail("Missing output stream", kStreamUsage);
            // The next argument is taken as the value whatever it looks like: "-os --omit" names a
            // file "--omit".
            read.fileName = args[++i];
        } else if (arg == "--omit") {
            if (!hasValue) return fail("Missing omit integer mask", kOmitUsage);
            const std::string& value = args[++i];
            int mask = 0;
            if (!parseOmitMask(value, &mask)) {
                return fail("Invalid omit integer mask: " + value, kOmitUsage);
            }
            read.omitMask |= mask;
        } else if (arg == "--emulation") {
            if (!hasValue) return fail("Missing emulation option", kEmulationUsage);
            const std::string& value = args[++i];
            const EmulationOption option = emulationOptionNamed(value);
            if (option == NONE) return fail("Invalid emulation option: " + value, kEmulationUsage);
            read.emulation = option;
        }
    }
    *commandLine = read;
    return true;
}

void VelmosaOptions::parseOptions(int argc, char** argv) {
    // Drops the program name; with argc 0 both ends are argv and the list is empty.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    CommandLine commandLine;
    CommandLineError error;
    const bool valid = readCommandLine(args, &commandLine, &error);
    const int versionRequests = valid ? commandLine.versionRequests : error.versionRequests;
    for (int i = 0; i < versionRequests; ++i) {
        std::cout << "Velmosa Version: " << velmosa_get_version() << std::endl;
    }
    if (!valid) commandLineError(error.message, error.usage);

    // Nothing is applied until the whole command line has proved valid.
    setOmits(commandLine.omitMask);
    if (commandLine.emulation != NONE) setEmulationOption(commandLine.emulation);
    if (!commandLine.fileName.empty()) {
        mOstream.initializeStream(commandLine.fileName);
        if (!mOstream.isOpen()) {
            reportUnopenedResultsFile();
        }
    }
}

void VelmosaOptions::reportUnopenedResultsFile() {
    const std::string file = "cannot open results file '" + mOstream.fileName() + "': " + mOstream.openError();
    // With sRowsOnStandardOutputOnly set, the run continues even if the mask omits standard
    // output.
    if (mOmitCout && !sRowsOnStandardOutputOnly) {
        // Every row of the run would be lost: better no run at all.
        std::cerr << "error: " << file << "; standard output is omitted, so no row would be kept"
                  << std::endl;
        exitProgram(EXIT_FAILURE);
    }
    std::cerr << "warning: " << file << "; rows go to standard output only" << std::endl;
}

// Both outputs are finished even if the first fails, so one run can report two errors; either
// makes the result false.
bool VelmosaOptions::closeOutputs() {
    bool complete = true;
    std::string reason;
    if (!mOstream.close(&reason)) {
        std::cerr << "error: cannot write results file '" << mOstream.fileName() << "': " << reason
                  << std::endl;
        complete = false;
    }
    if (!flushStandardOutput(&reason)) {
        std::cerr << "error: cannot write standard output: " << reason << std::endl;
        complete = false;
    }
    return complete;
}

// Bits only switch omissions on, so a later call cannot undo an earlier one. Mask 5 omits skipped
// and passed rows; bits above 8 are ignored.
void VelmosaOptions::setOmits(int mask) {
    if (mask & 1) mOmitSkipped = true;
    if (mask & 2) mOmitFailed = true;
    if (mask & 4) mOmitPassed = true;
    if (mask & 8) mOmitCout = true;
}

void VelmosaOptions::setEmulationOption(EmulationOption option) { mEmulationOption = option; }

void VelmosaOptions::setRowsOnStandardOutputOnly() { sRowsOnStandardOutputOnly = true; }

velmosaOStream& VelmosaOptions::ostream() { return mOstream; }
bool VelmosaOptions::omitSkipped() const { return mOmitSkipped; }
bool VelmosaOptions::omitFailed() const { return mOmitFailed; }
bool VelmosaOptions::omitPassed() const { return mOmitPassed; }
bool VelmosaOptions::omitCout() const { return mOmitCout; }
EmulationOption VelmosaOptions::emulationOption() const { return mEmulationOption; }

}  // namespace velmosa
