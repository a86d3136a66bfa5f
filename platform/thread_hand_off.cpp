// SPDX-License-Identifier: MIT
#include "platform/thread_hand_off.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>

#include "platform/problem_report.h"
#include "platform/sdl_messages.h"

namespace {

// One mutex and one condition variable serve every TThread: they cover the pending request, its
// completion flag and each object's Finished_.
std::mutex HandOff;
std::condition_variable Changed;
const std::function<void()>* Pending = nullptr;
bool Served = false;

}  // namespace

TThread::~TThread() {
  if (Thread_.joinable()) {
    Terminate();
    WaitFor();
  }
}

void TThread::Start() {
  Thread_ = std::thread([this] { Run(); });
}

void TThread::Run() {
  try {
    Execute();
  } catch (const std::exception& Failure) {
    ReportProblem(TProblem::ClockThread, std::string("thread ended by an error: ") + Failure.what());
  }
  // Reached after a caught exception too, since WaitFor leaves its loop only once Finished_ is
  // set.
  std::lock_guard Lock(HandOff);
  Finished_ = true;
  Changed.notify_all();
}

void TThread::Synchronize(const std::function<void()>& Method) {
  std::unique_lock Lock(HandOff);
  // Only the address is kept; the caller's function outlives its use because this call blocks
  // until Served.
  Pending = &Method;
  Served = false;
  PostMessage(TMessageKind::Synchronize);
  Changed.notify_all();
  Changed.wait(Lock, [] { return Served; });
}

bool CheckSynchronize() {
  std::unique_lock Lock(HandOff);
  if (!Pending) return false;
  const std::function<void()>* Method = Pending;
  Pending = nullptr;
  // The work runs unlocked, so it may take the mutex itself.
  Lock.unlock();
  try {
    (*Method)();
  } catch (const std::exception& Failure) {
    // The work handed over is the frame: it is drawn and presented on the main thread.
    ReportProblem(TProblem::Frame, Failure.what());
  } catch (...) {
    // Swallowing everything lets Served be set below; otherwise the requester would wait forever.
    ReportProblem(TProblem::Frame, "unknown error");
  }
  Lock.lock();
  Served = true;
  Changed.notify_all();
  return true;
}

void TThread::WaitFor() {
  if (!Thread_.joinable()) return;
  std::unique_lock Lock(HandOff);
  while (!Finished_) {
    Changed.wait(Lock, [this] { return Pending != nullptr || Finished_; });
    if (Pending) {
      // CheckSynchronize locks the same non-recursive mutex, so holding it here would deadlock.
      Lock.unlock();
      CheckSynchronize();
      Lock.lock();
    }
  }
  Lock.unlock();
  Thread_.join();
}
