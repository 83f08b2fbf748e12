// The optional results file.
#pragma once

#include <fstream>
#include <string>

namespace velmosa {

class velmosaOStream {
public:
    velmosaOStream() = default;
    ~velmosaOStream();
    velmosaOStream(const velmosaOStream&) = delete;
    velmosaOStream& operator=(const velmosaOStream&) = delete;

    // Creates or truncates the file. A file that cannot be opened leaves the
    // stream closed, with the reason in openError().
    void initializeStream(std::string fileName);
    bool isOpen() const;
    std::ofstream& fstream();

    // Flushes and closes the file. False, with `reason` set, when anything
    // written to it did not reach it; a regular file is then cut back to the
    // end of its last whole line, so that it holds whole rows only. True
    // when it was never open.
    bool close(std::string* reason);
    const std::string& fileName() const;
    const std::string& openError() const;

protected:
    std::ofstream mFstream;
    std::string mFileName;
    std::string mOpenError;
};

}  // namespace velmosa
