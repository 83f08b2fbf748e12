#include "velmosa_ostream.hpp"

namespace velmosa {

velmosaOStream::~velmosaOStream() {
    if (mFstream.is_open()) {
        mFstream.close();
    }
}

void velmosaOStream::initializeStream(std::string fileName) {
    mFstream.open(fileName, std::ios::out | std::ios::trunc);
}

bool velmosaOStream::isOpen() const { return mFstream.is_open(); }

std::ofstream& velmosaOStream::fstream() { return mFstream; }

}  // namespace velmosa
