/*
 * Cancelled request threads are kept together with their jobs under one mutex. Adopt sweeps out
 * the workers whose job reports Finished, and JoinAll, which the destructor also runs, takes the
 * whole list. Every join happens after the lock is released, so a slow thread never holds up
 * another Adopt or Count.
 */
#include "web/AbandonedWorkers.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace web {

AbandonedWorkers::~AbandonedWorkers() {
  JoinAll();
}

void AbandonedWorkers::Adopt(std::thread worker, std::shared_ptr<RequestJob> job) {
  std::vector<Worker> ended;
  {
    const std::lock_guard lock(m_mutex);
    // The partition puts the unfinished workers first, so the finished ones form the tail that is
    // moved out and erased.
    const auto firstEnded = std::partition(m_workers.begin(), m_workers.end(),
                                           [](Worker& kept) { return !kept.job->Finished(); });
    std::move(firstEnded, m_workers.end(), std::back_inserter(ended));
    m_workers.erase(firstEnded, m_workers.end());
    m_workers.push_back({std::move(worker), std::move(job)});
  }
  for (Worker& done : ended) {
    done.thread.join();
  }
}

void AbandonedWorkers::JoinAll() {
  std::vector<Worker> all;
  {
    const std::lock_guard lock(m_mutex);
    // The swap empties the list under the lock; a worker adopted during the joins is left for the
    // next JoinAll.
    all.swap(m_workers);
  }
  for (Worker& worker : all) {
    worker.thread.join();
  }
}

std::size_t AbandonedWorkers::Count() {
  const std::lock_guard lock(m_mutex);
  return m_workers.size();
}

}  // namespace web
