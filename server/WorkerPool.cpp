#include "WorkerPool.h"

WorkerPool::WorkerPool(int threads)
{
    const int n = threads < 1 ? 1 : threads;
    FWorkers.reserve(size_t(n));
    FThreads.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        FWorkers.push_back(std::make_unique<Worker>());
        Worker *w = FWorkers.back().get();
        FThreads.emplace_back([this, w] { work(*w); });
    }
    FTimer = std::thread([this] { timer(); });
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
    FTimerWake.notify_all();
    // The timer first: it hands the delayed jobs to the workers.
    if (FTimer.joinable())
        FTimer.join();
    {
        std::lock_guard lock(FMutex);
        for (auto &w : FWorkers) {
            w->woken = true;
            w->wake.notify_one();
        }
        FIdle.clear();
    }
    for (std::thread &t : FThreads)
        if (t.joinable())
            t.join();
}

void WorkerPool::wakeOne()
{
    if (FIdle.empty())
        return; // every worker is busy: the first one done takes the job
    Worker *w = FIdle.back();
    FIdle.pop_back();
    w->woken = true;
    w->wake.notify_one();
}

bool WorkerPool::post(Job job)
{
    std::lock_guard lock(FMutex);
    if (FStopping)
        return false;
    FQueue.push_back(std::move(job));
    wakeOne();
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
    FTimerWake.notify_one(); // it may have to wake earlier
    return true;
}

void WorkerPool::work(Worker &self)
{
    std::unique_lock lock(FMutex);
    for (;;) {
        if (!FQueue.empty()) {
            Job job = std::move(FQueue.front());
            FQueue.pop_front();
            lock.unlock();
            job();
            lock.lock();
            continue;
        }
        if (FTimerDone)
            return; // stopping, nothing left
        self.woken = false;
        FIdle.push_back(&self);
        self.wake.wait(lock, [&self] { return self.woken; });
    }
}

// Moves delayed jobs to the queue when they fall due. One thread for all of
// them, so that a delay costs no worker.
void WorkerPool::timer()
{
    std::unique_lock lock(FMutex);
    while (!FStopping) {
        if (FDelayed.empty()) {
            FTimerWake.wait(lock);
            continue;
        }
        const auto due = FDelayed.begin()->first;
        if (Clock::now() < due) {
            FTimerWake.wait_until(lock, due);
            continue;
        }
        FQueue.push_back(std::move(FDelayed.begin()->second));
        FDelayed.erase(FDelayed.begin());
        wakeOne();
    }
    // Delayed jobs still run at the end: each one has a suspended
    // connection waiting for it.
    for (auto &[due, job] : FDelayed)
        FQueue.push_back(std::move(job));
    FDelayed.clear();
    FTimerDone = true;
}
