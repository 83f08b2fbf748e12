/*
 * Grows, hands out and releases the working buffers each thread keeps for itself. A request within
 * the current size reuses the memory with its old contents, and trim frees a buffer above the
 * given limit.
 */
#include "scratch.hpp"

#include <algorithm>
#include <new>

namespace host_gemm::detail {

namespace {
constexpr size_t kAlignment = 64;
// Buffers up to this size stay for the next call.
constexpr size_t kKeptBytes = size_t(256) << 20;
}  // namespace

void* Scratch::bytes(size_t size) {
    if (size > mSize || !mData) {
        const size_t rounded =
            (std::max<size_t>(size, 1) + kAlignment - 1) / kAlignment * kAlignment;
        // The old buffer goes first, so the two never coexist, and the zero size stays true if the
        // allocation below throws.
        mData.reset();
        mSize = 0;
        void* p = std::aligned_alloc(kAlignment, rounded);
        if (p == nullptr) throw std::bad_alloc();
        mData.reset(p);
        mSize = rounded;
    }
    return mData.get();
}

void Scratch::trim(size_t maxBytes) {
    if (mSize > maxBytes) {
        mData.reset();
        mSize = 0;
    }
}

void Scratches::trim() {
    a.trim(kKeptBytes);
    b.trim(kKeptBytes);
    acc.trim(kKeptBytes);
    tileFloat.trim(kTileKeptBytes);
    tileInt.trim(kTileKeptBytes);
}

Scratches& threadScratch() {
    thread_local Scratches scratches;
    return scratches;
}

}  // namespace host_gemm::detail
