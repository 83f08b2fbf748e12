// Standard output of the GPU programs: rows and googletest's console output.
#pragma once

#include <string>

namespace velmosa {

// Makes std::cout write through the C standard output, unbuffered, as the
// synchronised default does, and remember the errno of its first failed
// write. Call before anything is written to std::cout.
void trackStandardOutput();

// Flushes standard output. False, with `reason` set, when anything written
// to it (by std::cout or the C standard output) was lost.
bool flushStandardOutput(std::string* reason);

}  // namespace velmosa
