#include "velmosa_ostream.hpp"

#include <cerrno>
#include <cstring>
#include <iostream>

namespace velmosa {

velmosaOStream::~velmosaOStream() {
    if (mFstream.is_open()) {
        mFstream.close();
    }
}

void velmosaOStream::initializeStream(std::string fileName) {
    mFileName = fileName;
    errno = 0;
    mFstream.open(fileName, std::ios::out | std::ios::trunc);
    if (!mFstream.is_open()) {
        const int error = errno;
        std::cerr << "warning: cannot open results file '" << fileName
                  << "': " << (error != 0 ? std::strerror(error) : "open failed")
                  << "; rows go to standard output only" << std::endl;
    }
}

bool velmosaOStream::isOpen() const { return mFstream.is_open(); }

std::ofstream& velmosaOStream::fstream() { return mFstream; }

bool velmosaOStream::close(std::string* reason) {
    if (!mFstream.is_open()) {
        return true;
    }
    // Closing flushes once more. A failed write keeps its data in the
    // buffer, so this retries it and leaves the reason in errno.
    const bool complete = !mFstream.fail();
    errno = 0;
    mFstream.close();
    if (complete && !mFstream.fail()) {
        return true;
    }
    const int error = errno;
    *reason = error != 0 ? std::strerror(error) : "write error";
    return false;
}

const std::string& velmosaOStream::fileName() const { return mFileName; }

}  // namespace velmosa
