// SPDX-License-Identifier: MIT
#include "platform/thread_hand_off.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <thread>

namespace {

// Asks the main thread Count times to run Work, then ends.
class TRequestingThread final : public TThread {
 public:
  // Start comes last, in the body, so the count, the work and the zeroed counter are all set
  // before Execute can read them.
  TRequestingThread(int Count, std::function<void()> Work) : Count_(Count), Work_(std::move(Work)) { Start(); }
  // Waiting here keeps the members alive until Execute has ended, even when a test leaves early.
  ~TRequestingThread() override { WaitFor(); }
  int Returned() const { return Returned_; }

 protected:
  void Execute() override {
    for (int I = 0; I < Count_; ++I) {
      Synchronize(Work_);
      ++Returned_;
    }
  }

 private:
  int Count_;
  std::function<void()> Work_;
  int Returned_ = 0;
};

}  // namespace

// No message loop runs here: WaitFor alone serves every request, on the waiting thread.
TEST(ThreadHandOff, WaitForServesTheRequestsOfTheThreadItWaitsFor) {
  const auto Main = std::this_thread::get_id();
  int Served = 0;
  bool OnMain = true;
  TRequestingThread Thread(25, [&] {
    ++Served;
    OnMain = OnMain && std::this_thread::get_id() == Main;
  });
  // Execute does not look for a stop request, so all 25 rounds are still expected after Terminate.
  Thread.Terminate();
  Thread.WaitFor();
  EXPECT_EQ(Served, 25);
  EXPECT_EQ(Thread.Returned(), 25);
  EXPECT_TRUE(OnMain);
  EXPECT_FALSE(CheckSynchronize()) << "nothing is left pending";
}

TEST(ThreadHandOff, AFailingRequestIsReportedAndTheThreadGoesOn) {
  int Calls = 0;
  testing::internal::CaptureStderr();
  TRequestingThread Thread(3, [&] {
    // Only the second call throws. The third must still run, and Returned must reach 3, so the
    // exception may not escape from Synchronize into Execute.
    if (++Calls == 2) throw std::runtime_error("Integer overflow");
  });
  Thread.WaitFor();
  const std::string Reported = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Calls, 3);
  EXPECT_EQ(Thread.Returned(), 3);
  EXPECT_NE(Reported.find("Integer overflow"), std::string::npos) << Reported;
}

TEST(ThreadHandOff, CheckSynchronizeRunsOneRequestAtATime) {
  int Served = 0;
  TRequestingThread Thread(4, [&] { ++Served; });
  int Runs = 0;
  // CheckSynchronize returns false while the thread has not posted its next request, so the loop
  // counts successes rather than attempts.
  while (Runs < 4) {
    if (CheckSynchronize()) {
      ++Runs;
      EXPECT_EQ(Served, Runs);
    }
    std::this_thread::yield();
  }
  Thread.WaitFor();
  EXPECT_EQ(Served, 4);
}
