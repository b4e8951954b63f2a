#pragma once

// One thread that carries out a journal's writes in the order they were given, so that they
// overlap the collector's next request instead of holding it up. The writes waiting at one time
// are carried out together, as one batch: a thread that falls behind catches up with one
// transaction instead of many.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace journal {

class WriterThread {
 public:
  using Task = std::function<bool()>;
  // Carries out a batch of tasks, in order.
  using BatchRunner = std::function<void(std::vector<Task>& batch)>;

  explicit WriterThread(BatchRunner runBatch);
  // Carries out every task given, then ends the thread.
  ~WriterThread();
  WriterThread(const WriterThread&) = delete;
  WriterThread& operator=(const WriterThread&) = delete;

  // Queues `task` behind every task given before it.
  void Post(Task task);
  // Whether every task given so far has been carried out; with `wait`, returns once it has.
  bool Settled(bool wait);

 private:
  void Run();

  BatchRunner m_runBatch;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<Task> m_waiting;
  bool m_busy = false;
  bool m_ending = false;
  std::thread m_thread;  // last: it starts once everything it reads is made
};

}  // namespace journal
