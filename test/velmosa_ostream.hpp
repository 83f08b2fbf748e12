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

    // Creates or truncates the file. A failure leaves the stream closed and
    // is not reported.
    void initializeStream(std::string fileName);
    bool isOpen() const;
    std::ofstream& fstream();

protected:
    std::ofstream mFstream;
};

}  // namespace velmosa
