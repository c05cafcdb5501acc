#pragma once

// Threads that run tasks and hand their failures back to the thread that waits for them: no
// exception ever leaves a std::thread.

#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace orv {

/// A set of threads, each running one task; Wait joins them all and rethrows the first failure.
class ThreadGroup {
  public:
    ThreadGroup() = default;
    /// Joins every thread still running; a failure not collected by Wait is dropped.
    ~ThreadGroup();
    ThreadGroup(const ThreadGroup&) = delete;
    ThreadGroup& operator=(const ThreadGroup&) = delete;

    /// Runs `task` on a new thread. Throws std::system_error when no thread can be started (the
    /// threads already started keep running until Wait or destruction).
    void Start(std::function<void()> task);

    /// Joins every thread started so far, then rethrows the first exception a task threw, if any.
    /// Afterwards the group is empty and can start new tasks.
    void Wait();

    /// Whether threads were started and not yet waited for.
    bool Running() const noexcept { return !m_threads.empty(); }

  private:
    void JoinAll() noexcept;

    std::vector<std::thread> m_threads;
    std::mutex m_mutex;  // guards m_failure
    std::exception_ptr m_failure;
};

}  // namespace orv
