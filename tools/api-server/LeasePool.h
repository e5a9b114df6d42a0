#pragma once
// Database connections lent to one operation at a time: opened on first
// need up to `size`, then reused; a borrower waits while all are out.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace apiserver {

template <class Connection>
class LeasePool {
 public:
  using Open = std::function<std::unique_ptr<Connection>()>;
  LeasePool(Open open, std::size_t size) : open(std::move(open)), size(size) {}

  // The connection for the lease's lifetime.
  class Lease {
   public:
    Lease(LeasePool& pool, std::unique_ptr<Connection> connection) : pool(pool), connection(std::move(connection)) {}
    ~Lease() { pool.Return(std::move(connection)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Connection* operator->() { return connection.get(); }
    Connection& operator*() { return *connection; }

   private:
    LeasePool& pool;
    std::unique_ptr<Connection> connection;
  };

  // Throws what opening a connection throws.
  Lease Acquire() {
    std::unique_lock lock(mutex);
    returned.wait(lock, [&] { return !idle.empty() || opened < size; });
    if (!idle.empty()) {
      auto connection = std::move(idle.back());
      idle.pop_back();
      return Lease(*this, std::move(connection));
    }
    ++opened;
    lock.unlock();
    try {
      return Lease(*this, open());
    } catch (...) {
      std::lock_guard relock(mutex);
      --opened;
      returned.notify_one();
      throw;
    }
  }

 private:
  void Return(std::unique_ptr<Connection> connection) {
    std::lock_guard lock(mutex);
    idle.push_back(std::move(connection));
    returned.notify_one();
  }

  const Open open;
  const std::size_t size;
  std::mutex mutex;
  std::condition_variable returned;
  std::vector<std::unique_ptr<Connection>> idle;
  std::size_t opened = 0;
};

}  // namespace apiserver
