// Reusable working buffers of the calling thread, so repeated launches do
// not pay for fresh memory each time.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

namespace host_gemm::detail {

class Scratch {
public:
    // Uninitialised room for `count` elements of T (trivial types only);
    // valid until the next get or trim.
    template <typename T>
    T* get(size_t count) {
        return static_cast<T*>(bytes(count * sizeof(T)));
    }

    // Gives memory back when the buffer is larger than `maxBytes`.
    void trim(size_t maxBytes);

private:
    struct Free {
        void operator()(void* p) const { std::free(p); }
    };
    void* bytes(size_t size);

    std::unique_ptr<void, Free> mData;
    size_t mSize = 0;
};

// Tile buffers up to this size stay for the next tile.
inline constexpr size_t kTileKeptBytes = size_t(16) << 20;

// One buffer per role: the two converted operands and the accumulator of a
// product, and the partial sums of one tile of it (in float and in 32-bit
// integers).
struct Scratches {
    Scratch a, b, acc, tileFloat, tileInt;
    void trim();
};

Scratches& threadScratch();

}  // namespace host_gemm::detail
