#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A fixed set of threads that run queued jobs in the order they were
// posted: the service's slow work (database statements, password hashes)
// runs here, never on the threads that serve the network, so a slow job
// costs one worker and leaves every connection answered.
// Thread-safe; jobs must not throw.
class WorkerPool final {
public:
    using Job = std::function<void()>;
    using Clock = std::chrono::steady_clock;

    // Starts `threads` workers (at least one).
    explicit WorkerPool(int threads);
    ~WorkerPool(); // shutdown()
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    // False, and the job dropped, once shutdown() began.
    bool post(Job job);
    // Queues the job once `due` has passed; meanwhile it holds no worker.
    bool postAt(Clock::time_point due, Job job);

    // Runs every job queued or delayed (delayed ones at once), then joins
    // the threads. Later posts are refused.
    void shutdown();

    int size() const { return int(FThreads.size()); }

private:
    struct Worker {
        std::condition_variable wake;
        bool woken = false;
    };
    void work(Worker &self);
    void timer();
    void wakeOne(); // FMutex held

    std::mutex FMutex;
    std::deque<Job> FQueue;
    std::multimap<Clock::time_point, Job> FDelayed;
    // Idle workers, the one idle the shortest time last: it is woken first,
    // its caches (and its usual database connection) still warm.
    std::vector<Worker *> FIdle;
    std::condition_variable FTimerWake; // a delayed job, or stopping
    bool FStopping = false;
    bool FTimerDone = false; // delayed jobs all handed over
    std::vector<std::unique_ptr<Worker>> FWorkers;
    std::vector<std::thread> FThreads;
    std::thread FTimer;
};
