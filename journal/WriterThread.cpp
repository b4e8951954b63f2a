#include "journal/WriterThread.h"

namespace journal {

WriterThread::WriterThread(BatchRunner runBatch)
    : m_runBatch(std::move(runBatch)), m_thread([this] { Run(); }) {}

WriterThread::~WriterThread() {
  {
    std::lock_guard lock(m_mutex);
    m_ending = true;
  }
  m_changed.notify_all();
  m_thread.join();
}

void WriterThread::Post(Task task) {
  bool wasIdle = false;
  {
    std::lock_guard lock(m_mutex);
    wasIdle = m_waiting.empty() && !m_busy;
    m_waiting.push_back(std::move(task));
  }
  // A busy thread looks for more work on its own before it sleeps.
  if (wasIdle) m_changed.notify_all();
}

bool WriterThread::Settled(bool wait) {
  std::unique_lock lock(m_mutex);
  const auto settled = [this] { return m_waiting.empty() && !m_busy; };
  if (wait) m_changed.wait(lock, settled);
  return settled();
}

void WriterThread::Run() {
  std::vector<Task> batch;
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_changed.wait(lock, [this] { return !m_waiting.empty() || m_ending; });
    if (m_waiting.empty()) return;
    batch.swap(m_waiting);
    m_busy = true;
    lock.unlock();
    m_runBatch(batch);
    batch.clear();
    lock.lock();
    m_busy = false;
    m_changed.notify_all();
  }
}

}  // namespace journal
