// A persistent worker pool that spreads the blocks of a launch over the
// host's cores.
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "zel/emulation.h"

namespace {

// True on pool workers, and on a caller while its job runs: a nested
// parallelFor then runs inline instead of waiting on the busy pool.
thread_local bool tInsidePool = false;

using Body = std::function<void(uint64_t, uint64_t)>;

class Pool {
public:
    explicit Pool(unsigned workers) : mWorkers(workers) {
        for (unsigned i = 0; i < workers; ++i) std::thread([this] { workerLoop(); }).detach();
    }

    // Runs the job with the caller taking part; false if another job is
    // running (the caller then runs it inline).
    bool run(uint64_t count, const Body& body) {
        std::unique_lock<std::mutex> submit(mSubmit, std::try_to_lock);
        if (!submit.owns_lock()) return false;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mBody = &body;
            mCount = count;
            mChunk = std::max<uint64_t>(1, count / (uint64_t(mWorkers + 1) * 4));
            mNext.store(0);
            mFinished = 0;
            mError = nullptr;
            ++mGeneration;
        }
        mWake.notify_all();
        tInsidePool = true;
        work();
        tInsidePool = false;
        std::unique_lock<std::mutex> lock(mMutex);
        mDone.wait(lock, [this] { return mFinished == mWorkers; });
        mBody = nullptr;
        if (mError) std::rethrow_exception(mError);
        return true;
    }

private:
    void workerLoop() {
        tInsidePool = true;
        uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mMutex);
                mWake.wait(lock, [&] { return mGeneration != seen; });
                seen = mGeneration;
            }
            work();
            {
                std::lock_guard<std::mutex> lock(mMutex);
                ++mFinished;
            }
            mDone.notify_one();
        }
    }

    // Takes chunks until none is left.
    void work() {
        for (;;) {
            const uint64_t begin = mNext.fetch_add(mChunk);
            if (begin >= mCount) return;
            const uint64_t end = std::min(mCount, begin + mChunk);
            try {
                (*mBody)(begin, end);
            } catch (...) {
                std::lock_guard<std::mutex> lock(mMutex);
                if (!mError) mError = std::current_exception();
            }
        }
    }

    const unsigned mWorkers;
    std::mutex mSubmit;  // one job at a time
    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mDone;
    uint64_t mGeneration = 0;
    unsigned mFinished = 0;
    const Body* mBody = nullptr;
    uint64_t mCount = 0;
    uint64_t mChunk = 1;
    std::atomic<uint64_t> mNext{0};
    std::exception_ptr mError;
};

std::atomic<Pool*> gPool{nullptr};
std::mutex gPoolCreation;

// A forked child has only the forking thread: it must not wait on the
// parent's workers, so it builds a pool of its own on first use.
void forgetPoolInChild() { gPool.store(nullptr); }

// Created on first use and never destroyed: workers stay parked until exit.
Pool* pool() {
    Pool* p = gPool.load();
    if (p) return p;
    std::lock_guard<std::mutex> lock(gPoolCreation);
    p = gPool.load();
    if (!p) {
        static const bool atforkInstalled =
            pthread_atfork(nullptr, nullptr, &forgetPoolInChild) == 0;
        (void)atforkInstalled;
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        p = new Pool(cores - 1);
        gPool.store(p);
    }
    return p;
}

}  // namespace

namespace zel_emulation {

void parallelFor(uint64_t count, const std::function<void(uint64_t, uint64_t)>& body) {
    if (count == 0) return;
    if (count == 1 || tInsidePool || std::thread::hardware_concurrency() <= 1 ||
        !pool()->run(count, body)) {
        body(0, count);
    }
}

}  // namespace zel_emulation
