#include "WorkerPool.h"

WorkerPool::WorkerPool(int threads)
{
    const int n = threads < 1 ? 1 : threads;
    FThreads.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        FThreads.emplace_back([this] { work(); });
    FTimer = std::thread([this] { wake(); });
}

WorkerPool::~WorkerPool()
{
    shutdown();
}

void WorkerPool::shutdown()
{
    {
        std::lock_guard lock(FMutex);
        if (FStopping && !FTimer.joinable())
            return;
        FStopping = true;
    }
    FReady.notify_all();
    // The timer first: it hands the delayed jobs to the workers.
    if (FTimer.joinable())
        FTimer.join();
    FReady.notify_all();
    for (std::thread &t : FThreads)
        if (t.joinable())
            t.join();
}

bool WorkerPool::post(Job job)
{
    {
        std::lock_guard lock(FMutex);
        if (FStopping)
            return false;
        FQueue.push_back(std::move(job));
    }
    FReady.notify_all();
    return true;
}

bool WorkerPool::postAt(Clock::time_point due, Job job)
{
    if (due <= Clock::now())
        return post(std::move(job));
    {
        std::lock_guard lock(FMutex);
        if (FStopping)
            return false;
        FDelayed.emplace(due, std::move(job));
    }
    FReady.notify_all(); // the timer may have to wake earlier
    return true;
}

void WorkerPool::work()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(FMutex);
            FReady.wait(lock, [this] { return !FQueue.empty() || FTimerDone; });
            if (FQueue.empty())
                return; // stopping, nothing left
            job = std::move(FQueue.front());
            FQueue.pop_front();
        }
        job();
    }
}

// Moves delayed jobs to the queue when they fall due. One thread for all of
// them, so that a delay costs no worker.
void WorkerPool::wake()
{
    std::unique_lock lock(FMutex);
    while (!FStopping) {
        if (FDelayed.empty()) {
            FReady.wait(lock);
            continue;
        }
        const auto due = FDelayed.begin()->first;
        if (Clock::now() < due) {
            FReady.wait_until(lock, due);
            continue;
        }
        FQueue.push_back(std::move(FDelayed.begin()->second));
        FDelayed.erase(FDelayed.begin());
        FReady.notify_all();
    }
    // Delayed jobs still run at the end: each one has a suspended
    // connection waiting for it.
    for (auto &[due, job] : FDelayed)
        FQueue.push_back(std::move(job));
    FDelayed.clear();
    FTimerDone = true;
    FReady.notify_all();
}
