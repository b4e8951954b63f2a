#pragma once

// One thread that carries out tasks in the order they were given, so a journal's writes overlap
// the collector's next request instead of holding it up.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace journal {

class WriterThread {
 public:
  WriterThread();
  // Carries out every task given, then ends the thread.
  ~WriterThread();
  WriterThread(const WriterThread&) = delete;
  WriterThread& operator=(const WriterThread&) = delete;

  // Queues `task` behind every task given before it.
  void Post(std::function<void()> task);
  // Returns once every task given so far has been carried out.
  void Settle();

 private:
  void Run();

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<std::function<void()>> m_tasks;
  bool m_busy = false;
  bool m_ending = false;
  std::thread m_thread;  // last: it starts once everything it reads is made
};

}  // namespace journal
