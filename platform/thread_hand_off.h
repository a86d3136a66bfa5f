// SPDX-License-Identifier: MIT
// A thread that hands work to the main thread: Synchronize posts the request as a message and
// blocks until the main thread has run it (CheckSynchronize, from its message loop). WaitFor, on
// the main thread, keeps serving such requests while it waits, so a thread that is blocked in
// Synchronize can always finish. Only one thread may synchronize at a time, which is all the
// program needs. An exception thrown by the requested work is reported on stderr by the main
// thread and never reaches the requesting thread.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

class TThread {
 public:
  TThread() = default;
  virtual ~TThread();
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  void Terminate() { Terminated_ = true; }
  void WaitFor();

 protected:
  // Derived classes call this at the end of their constructor ("created running").
  void Start();
  virtual void Execute() = 0;
  bool Terminated() const { return Terminated_; }
  void Synchronize(const std::function<void()>& Method);

 private:
  void Run();

  std::thread Thread_;
  std::atomic<bool> Terminated_{false};
  bool Finished_ = false;  // guarded by the hand-off's mutex
};

// Runs the pending Synchronize request on the calling thread, if there is one. True if one ran.
bool CheckSynchronize();
