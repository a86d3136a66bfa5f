// SPDX-License-Identifier: MIT
#include "platform/termination_signals.h"

#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <new>

namespace {

constexpr int ExitOnSignal = 0;
constexpr int HandledSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Lock-free atomics: safe in a signal handler, and read by the frame clock's thread too.
std::atomic<bool> Requested{false};
std::atomic<bool> Orderly{false};
std::atomic<bool> BoxShown{false};
static_assert(std::atomic<bool>::is_always_lock_free);
pid_t Program = 0;
static_assert(std::atomic<pid_t>::is_always_lock_free, "shared with a child process");
// The newest child's process id, written by the child itself (a fork's return value never reaches
// us from inside SDL). Shared memory, so the child's write is seen here.
std::atomic<pid_t>* NewestChild = nullptr;

// The process id of the box that was killed, 0 when none was shown.
pid_t KillShownBox() {
  if (!BoxShown || !NewestChild) return 0;
  const pid_t Child = NewestChild->load();
  if (Child <= 0) return 0;
  kill(Child, SIGKILL);
  return Child;
}

void OnTerminationSignal(int) {
  Requested = true;
  const pid_t Box = KillShownBox();
  if (Orderly) return;  // SDL, waiting for the box, collects it
  // Collected here, or it would stay a zombie until init got round to it.
  if (Box > 0) waitpid(Box, nullptr, 0);
  _exit(ExitOnSignal);
}

// Runs in every child we fork, SDL's message box included.
void InChild() {
  struct sigaction Default {};
  Default.sa_handler = SIG_DFL;
  for (const int Signal : HandledSignals) sigaction(Signal, &Default, nullptr);
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The parent may have died before the line above took effect.
  if (getppid() != Program) _exit(1);
  if (NewestChild) NewestChild->store(getpid());
}

}  // namespace

void InstallTerminationHandling() {
  Program = getpid();
  void* Shared = mmap(nullptr, sizeof(std::atomic<pid_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (Shared != MAP_FAILED) NewestChild = new (Shared) std::atomic<pid_t>(0);
  pthread_atfork(nullptr, nullptr, &InChild);
  struct sigaction Action {};
  Action.sa_handler = &OnTerminationSignal;
  sigemptyset(&Action.sa_mask);
  for (const int Signal : HandledSignals) sigaddset(&Action.sa_mask, Signal);
  for (const int Signal : HandledSignals) sigaction(Signal, &Action, nullptr);
}

bool TerminationRequested() { return Requested; }

void RequireOrderlyEnd() { Orderly = true; }

void BeginMessageBox() {
  if (NewestChild) NewestChild->store(0);
  BoxShown = true;
}

void EndMessageBox() { BoxShown = false; }
