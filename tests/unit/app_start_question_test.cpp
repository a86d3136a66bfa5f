// SPDX-License-Identifier: MIT
#include "app/start_question.h"

#include <gtest/gtest.h>

// From what the message box reports to what the program does next.
TEST(StartQuestion, MapsEveryWayOfAnsweringToTheDemoMode) {
  struct TCase {
    const char* Name;
    // A ButtonId of -1 gives mrCancel when ShowResult is 0 but mrNone when ShowResult is -1, so a
    // closed box is told apart from one that never appeared.
    int ShowResult, ButtonId;
    TModalResult Answer;
    TStartChoice Choice;
  };
  const TCase Cases[] = {
      {"Yes", 0, mrYes, mrYes, TStartChoice::FullScreen},
      {"No", 0, mrNo, mrNo, TStartChoice::Windowed},
      {"Cancel", 0, mrCancel, mrCancel, TStartChoice::Quit},
      {"box closed", 0, -1, mrCancel, TStartChoice::Quit},
      {"box could not be shown", -1, -1, mrNone, TStartChoice::Windowed},
      {"shown, unknown button", 0, 42, mrNone, TStartChoice::Windowed},
  };
  for (const auto& C : Cases) {
    const TModalResult Answer = ModalResultFor(C.ShowResult, C.ButtonId, TMessageButtons::YesNoCancel);
    // The answer in between is checked too, because mrNo and mrNone both lead to Windowed and the
    // choice alone could not tell them apart.
    EXPECT_EQ(Answer, C.Answer) << C.Name;
    EXPECT_EQ(StartChoiceFor(Answer), C.Choice) << C.Name;
  }
}

TEST(StartQuestion, AnOkBoxAnswersOkHoweverItIsDismissed) {
  EXPECT_EQ(ModalResultFor(0, mrOk, TMessageButtons::Ok), mrOk);
  // With only OK on offer a closed box counts as mrOk, where YesNoCancel turns the same -1 into
  // mrCancel.
  EXPECT_EQ(ModalResultFor(0, -1, TMessageButtons::Ok), mrOk);
  EXPECT_EQ(ModalResultFor(-1, -1, TMessageButtons::Ok), mrNone);
}
