/*
 * Sends std::cout through C stdout, so both share one buffer and keep their order, and a lost
 * write can still be reported at the end. StdoutBuffer keeps the first error, and
 * flushStandardOutput combines it with the state of both streams.
 */
#include "velmosa_stdout.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <streambuf>

namespace velmosa {

namespace {

// Sets up no put area, so single characters reach overflow at once and nothing is held back here.
class StdoutBuffer : public std::streambuf {
public:
    int error() const { return mError; }

protected:
    int_type overflow(int_type c) override {
        // An eof argument carries no character to write; success must be answered with something
        // other than eof.
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        if (std::fputc(traits_type::to_char_type(c), stdout) == EOF) {
            noteFailure();
            return traits_type::eof();
        }
        return c;
    }

    std::streamsize xsputn(const char* text, std::streamsize count) override {
        const size_t written = std::fwrite(text, 1, static_cast<size_t>(count), stdout);
        if (written < static_cast<size_t>(count)) {
            noteFailure();
        }
        return static_cast<std::streamsize>(written);
    }

    int sync() override {
        if (std::fflush(stdout) != 0) {
            noteFailure();
            return -1;
        }
        return 0;
    }

private:
    void noteFailure() {
        if (mError == 0) {
            // EIO replaces a zero errno, so a nonzero mError always means failure.
            mError = errno != 0 ? errno : EIO;
        }
    }

    int mError = 0;
};

// Never destroyed: std::cout may be used until the process ends.
StdoutBuffer* sBuffer = nullptr;

}  // namespace

void trackStandardOutput() {
    if (sBuffer == nullptr) {
        sBuffer = new StdoutBuffer;
        std::cout.rdbuf(sBuffer);
    }
}

bool flushStandardOutput(std::string* reason) {
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int flushError = errno;
    const int recorded = sBuffer != nullptr ? sBuffer->error() : 0;
    if (flushed && recorded == 0 && !std::ferror(stdout) && !std::cout.bad()) {
        return true;
    }
    // The first recorded error wins over the flush error.
    const int error = recorded != 0 ? recorded : (flushed ? 0 : flushError);
    *reason = error != 0 ? std::strerror(error) : "write error";
    return false;
}

}  // namespace velmosa
