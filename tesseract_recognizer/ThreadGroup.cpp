/*
 * Runs each task on its own std::thread inside a noexcept wrapper that keeps only the first
 * exception, under the mutex. Wait joins every thread before it takes and rethrows that exception,
 * so the group is empty afterwards and can be used again.
 */
#include "tesseract_recognizer/ThreadGroup.h"

#include <utility>

namespace orv {

// Joining here is required because destroying a joinable std::thread ends the program.
ThreadGroup::~ThreadGroup() {
    JoinAll();
}

void ThreadGroup::Start(std::function<void()> task) {
    m_threads.reserve(m_threads.size() + 1);  // so that emplace_back cannot fail after the start
    m_threads.emplace_back([this, task = std::move(task)]() noexcept {
        try {
            task();
        } catch (...) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_failure) {
                m_failure = std::current_exception();
            }
        }
    });
}

void ThreadGroup::Wait() {
    JoinAll();
    std::exception_ptr failure;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Swapping clears the stored failure, so the next round of tasks starts with none.
        std::swap(failure, m_failure);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void ThreadGroup::JoinAll() noexcept {
    for (std::thread& thread : m_threads) {
        if (thread.joinable()) {
            thread.join();
        }
    }
    m_threads.clear();
}

}  // namespace orv
