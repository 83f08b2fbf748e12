// parallelFor: every index exactly once, nesting, exceptions, concurrency.
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <zel/emulation.h>

namespace {

using zel_emulation::parallelFor;

const std::thread::id caller = std::this_thread::get_id();

// Runs parallelFor over `count` and checks each index was visited once.
void expectEachIndexOnce(uint64_t count) {
    std::vector<std::atomic<int>> visits(count);
    parallelFor(count, [&](uint64_t begin, uint64_t end) {
        ASSERT_LE(begin, end);
        ASSERT_LE(end, count);
        for (uint64_t i = begin; i < end; ++i) visits[i].fetch_add(1);
    });
    for (uint64_t i = 0; i < count; ++i) ASSERT_EQ(visits[i].load(), 1) << "index " << i;
}

TEST(ParallelForTest, CoversEveryIndexExactlyOnce) {
    for (uint64_t count : {0u, 1u, 2u, 7u, 64u, 1000u, 100003u}) {
        SCOPED_TRACE(count);
        expectEachIndexOnce(count);
    }
}

// Every call but the last gets at least `grain` indices, so a job of
// `chunks` grains wakes at most chunks - 1 workers; one grain runs inline.
TEST(ParallelForTest, GrainBoundsTheChunksAndTheThreads) {
    struct Case {
        uint64_t count, grain;
    };
    for (const Case c : {Case{5, 5}, Case{5, 8}, Case{10, 5}, Case{300, 100}, Case{100000, 7}}) {
        SCOPED_TRACE(::testing::Message() << "count " << c.count << " grain " << c.grain);
        std::mutex mutex;
        std::set<std::thread::id> threads;
        std::vector<std::pair<uint64_t, uint64_t>> calls;
        parallelFor(
            c.count,
            [&](uint64_t begin, uint64_t end) {
                std::lock_guard<std::mutex> lock(mutex);
                threads.insert(std::this_thread::get_id());
                calls.emplace_back(begin, end);
                if (c.count <= c.grain) {
                    EXPECT_EQ(std::this_thread::get_id(), caller);
                }
            },
            c.grain);
        uint64_t covered = 0;
        for (const auto& [begin, end] : calls) {
            covered += end - begin;
            if (end != c.count) {
                EXPECT_GE(end - begin, c.grain);
            }
        }
        EXPECT_EQ(covered, c.count);
        EXPECT_LE(threads.size(), (c.count + c.grain - 1) / c.grain);
    }
}

// A job of many slow chunks is shared: workers take part, not the caller
// alone (a pool whose workers never wake gives the same values, slowly).
TEST(ParallelForTest, WorkersTakePartInALongJob) {
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one core";
    // The pool exists and its workers are parked, as between a program's launches.
    parallelFor(64, [](uint64_t, uint64_t) {}, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::mutex mutex;
    std::set<std::thread::id> threads;
    parallelFor(
        128,
        [&](uint64_t, uint64_t) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                threads.insert(std::this_thread::get_id());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        },
        1);
    EXPECT_GT(threads.size(), 1u);
}

TEST(ParallelForTest, NestedCallRunsInlineOnTheSameThread) {
    std::atomic<uint64_t> total{0};
    std::atomic<bool> sameThread{true};
    parallelFor(64, [&](uint64_t begin, uint64_t end) {
        const auto outer = std::this_thread::get_id();
        for (uint64_t i = begin; i < end; ++i) {
            parallelFor(10, [&](uint64_t b, uint64_t e) {
                if (std::this_thread::get_id() != outer) sameThread = false;
                total += e - b;
            });
        }
    });
    EXPECT_EQ(total.load(), 640u);
    EXPECT_TRUE(sameThread.load());
}

TEST(ParallelForTest, ExceptionReachesTheCallerAndThePoolStaysUsable) {
    EXPECT_THROW(parallelFor(1000,
                             [](uint64_t begin, uint64_t end) {
                                 if (begin <= 500 && 500 < end) throw std::runtime_error("x");
                             }),
                 std::runtime_error);
    expectEachIndexOnce(5000);
}

TEST(ParallelForTest, ConcurrentCallersEachGetTheirWholeRange) {
    constexpr int kCallers = 6;
    std::vector<uint64_t> sums(kCallers, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kCallers; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                std::atomic<uint64_t> sum{0};
                parallelFor(10000, [&](uint64_t b, uint64_t e) {
                    for (uint64_t i = b; i < e; ++i) sum += i;
                });
                sums[t] += sum.load();
            }
        });
    }
    for (auto& th : threads) th.join();
    for (uint64_t s : sums) EXPECT_EQ(s, 20u * (9999u * 10000u / 2));
}

}  // namespace

// A forked child has only the forking thread: its parallelFor must not use
// the parent's pool, whose workers it lacks and whose lock one of them may
// have held at the fork (googletest's death tests fork, for one). Forks
// right after jobs, when the workers are taking that lock to finish.
TEST(ParallelForTest, AForkedChildRunsItsOwnWorkers) {
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        expectEachIndexOnce(100000);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            alarm(10);  // a child stuck on the parent's pool ends here
            std::atomic<uint64_t> total{0};
            parallelFor(100000, [&](uint64_t begin, uint64_t end) { total += end - begin; }, 1000);
            _exit(total.load() == 100000 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "child ended by signal " << WTERMSIG(status);
        ASSERT_EQ(WEXITSTATUS(status), 0);
    }
}
