// A persistent worker pool that spreads the blocks of a launch over the
// host's cores. Workers sleep on a condition variable between jobs, and a
// job wakes only the workers it has chunks for.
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
    // running or the job is a single chunk (the caller then runs it inline).
    bool run(uint64_t count, uint64_t grain, const Body& body) {
        const uint64_t chunk = std::max<uint64_t>(grain, count / (uint64_t(mWorkers + 1) * 4));
        const uint64_t chunks = (count + chunk - 1) / chunk;
        if (chunks <= 1) return false;
        std::unique_lock<std::mutex> submit(mSubmit, std::try_to_lock);
        if (!submit.owns_lock()) return false;
        const unsigned helpers = unsigned(std::min<uint64_t>(mWorkers, chunks - 1));
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mBody = &body;
            mCount = count;
            mChunk = chunk;
            mNext.store(0);
            mTickets = helpers;
            mJoined = 0;
            mFinished = 0;
            mError = nullptr;
            ++mGeneration;
        }
        for (unsigned i = 0; i < helpers; ++i) mWake.notify_one();
        tInsidePool = true;
        work();
        tInsidePool = false;
        std::unique_lock<std::mutex> lock(mMutex);
        // Workers that have not joined yet would find no work left.
        mTickets = 0;
        mDone.wait(lock, [this] { return mFinished == mJoined; });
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
                mWake.wait(lock, [&] { return mTickets > 0 && mGeneration != seen; });
                seen = mGeneration;
                --mTickets;
                ++mJoined;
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
    unsigned mTickets = 0;   // workers still wanted by the current job
    unsigned mJoined = 0;    // workers that took part in it
    unsigned mFinished = 0;  // of those, the ones done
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

void parallelFor(uint64_t count, const std::function<void(uint64_t, uint64_t)>& body,
                 uint64_t grain) {
    if (count == 0) return;
    if (count <= std::max<uint64_t>(grain, 1) || tInsidePool ||
        std::thread::hardware_concurrency() <= 1 ||
        !pool()->run(count, std::max<uint64_t>(grain, 1), body)) {
        body(0, count);
    }
}

}  // namespace zel_emulation
