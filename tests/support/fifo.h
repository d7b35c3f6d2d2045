#pragma once
// A guard for tests that hand a FIFO to code that must never block on it:
// while the guard lives, the FIFO gets a writer (opened and closed again) every
// few milliseconds once two seconds have passed, so that a reader stuck in its
// open gets out and the test ends; Blocked() says whether that had to happen.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

class FifoUnblocker {
public:
    explicit FifoUnblocker(const std::string& fifo)
        : thread_([this, fifo] {
              for (int i = 0; !done_; ++i) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
                  if (i < 200)
                      continue;
                  // Succeeds only while a reader has the FIFO open.
                  const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                  if (fd >= 0) {
                      blocked_ = true;
                      close(fd);
                  }
              }
          })
    {
    }
    ~FifoUnblocker() { Stop(); }
    FifoUnblocker(const FifoUnblocker&) = delete;
    FifoUnblocker& operator=(const FifoUnblocker&) = delete;

    // Ends the guard; true when a reader was found waiting in the FIFO.
    bool Blocked()
    {
        Stop();
        return blocked_;
    }

private:
    void Stop()
    {
        done_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    std::atomic<bool> done_{false};
    std::atomic<bool> blocked_{false};
    std::thread thread_;
};
