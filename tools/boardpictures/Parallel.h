#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

// Runs work(i) for i in [0, count) on a few threads. The build runs several
// generators at once, so a handful of threads is plenty.
inline void parallelFor(int count, const std::function<void(int)>& work)
{
    const int threads = std::max(1, std::min<int>(4, int(std::thread::hardware_concurrency())));
    std::atomic<int> next{0};
    auto run = [&] {
        for (int i = next++; i < count; i = next++)
            work(i);
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < std::min(threads, count); ++t)
        pool.emplace_back(run);
    run();
    for (std::thread& thread : pool)
        thread.join();
}
