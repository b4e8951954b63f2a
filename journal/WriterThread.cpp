/*
 * Runs posted tasks one at a time on a single background thread, in the order they were posted.
 * Post, Settle, Run and the destructor share one mutex and one condition variable.
 */
#include "journal/WriterThread.h"

namespace journal {

WriterThread::WriterThread() : m_thread([this] { Run(); }) {}

WriterThread::~WriterThread() {
  {
    std::lock_guard lock(m_mutex);
    m_ending = true;
  }
  m_changed.notify_all();
  m_thread.join();
}

void WriterThread::Post(std::function<void()> task) {
  {
    std::lock_guard lock(m_mutex);
    m_tasks.push_back(std::move(task));
  }
  m_changed.notify_all();
}

void WriterThread::Settle() {
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [this] { return m_tasks.empty() && !m_busy; });
}

void WriterThread::Run() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_changed.wait(lock, [this] { return !m_tasks.empty() || m_ending; });
    // The queue can only be empty here when the object is ending, so every task posted before
    // destruction runs before the thread exits.
    if (m_tasks.empty()) return;
    std::function<void()> task = std::move(m_tasks.front());
    m_tasks.pop_front();
    // m_busy covers a task after it has left the queue, so Settle does not return while that task
    // is still running.
    m_busy = true;
    lock.unlock();
    task();
    lock.lock();
    m_busy = false;
    m_changed.notify_all();
  }
}

}  // namespace journal
