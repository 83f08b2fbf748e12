#include "dlrm_blas.hpp"

#include <cblas.h>

#include <algorithm>

#include <zel/emulation.h>

namespace zel_device::dlrm {

namespace {

class SingleThreadedBlas {
public:
    SingleThreadedBlas() : mSaved(openblas_get_num_threads()) {
        if (mSaved != 1) openblas_set_num_threads(1);
    }
    ~SingleThreadedBlas() {
        if (mSaved != 1) openblas_set_num_threads(mSaved);
    }
    SingleThreadedBlas(const SingleThreadedBlas&) = delete;
    SingleThreadedBlas& operator=(const SingleThreadedBlas&) = delete;

private:
    int mSaved;
};

}  // namespace

void forEachRowBlock(uint64_t samples, uint64_t rows,
                     const std::function<void(uint64_t, uint64_t, uint64_t)>& task) {
    const uint64_t blocks = (rows + kRowBlock - 1) / kRowBlock;
    if (samples == 0 || blocks == 0) return;
    const SingleThreadedBlas singleThreaded;
    zel_emulation::parallelFor(samples * blocks, [&](uint64_t first, uint64_t last) {
        for (uint64_t t = first; t < last; ++t) {
            const uint64_t sample = t / blocks, row = (t % blocks) * kRowBlock;
            task(sample, row, std::min(rows, row + kRowBlock));
        }
    });
}

}  // namespace zel_device::dlrm
