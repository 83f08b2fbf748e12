#include "velmosa_ostream.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velmosa {

namespace {

// The offset just past the last line end among the first `size` bytes of
// the file, 0 when there is none, -1 when the file cannot be read.
off_t endOfLastLine(int fd, off_t size) {
    char chunk[4096];
    for (off_t end = size; end > 0;) {
        const off_t start = end > off_t(sizeof chunk) ? end - off_t(sizeof chunk) : 0;
        if (pread(fd, chunk, size_t(end - start), start) != end - start) {
            return -1;
        }
        for (off_t i = end - start; i > 0; --i) {
            if (chunk[i - 1] == '\n') return start + i;
        }
        end = start;
    }
    return 0;
}

// Cuts a regular file back to the end of its last whole line. A write that
// stopped part way (at a file-size limit, say) leaves the start of a row
// behind, of no use to a reader of the table.
void dropPartialLine(const std::string& fileName) {
    struct stat info {};
    if (stat(fileName.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return;
    }
    const int fd = open(fileName.c_str(), O_RDWR);
    if (fd < 0) {
        return;
    }
    const off_t kept = endOfLastLine(fd, info.st_size);
    if (kept >= 0 && kept < info.st_size) {
        // A file that cannot be cut stays as it is; the error line reports
        // the lost rows either way.
        const int cut = ftruncate(fd, kept);
        static_cast<void>(cut);
    }
    close(fd);
}

}  // namespace

velmosaOStream::~velmosaOStream() {
    if (mFstream.is_open()) {
        mFstream.close();
    }
}

void velmosaOStream::initializeStream(std::string fileName) {
    mFileName = fileName;
    mOpenError.clear();
    errno = 0;
    mFstream.open(fileName, std::ios::out | std::ios::trunc);
    if (!mFstream.is_open()) {
        const int error = errno;
        mOpenError = error != 0 ? std::strerror(error) : "open failed";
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
    dropPartialLine(mFileName);
    return false;
}

const std::string& velmosaOStream::fileName() const { return mFileName; }

const std::string& velmosaOStream::openError() const { return mOpenError; }

}  // namespace velmosa
