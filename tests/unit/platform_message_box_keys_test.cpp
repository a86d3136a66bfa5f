// SPDX-License-Identifier: MIT
#include "platform/message_box_keys.h"

#include <gtest/gtest.h>

#include "platform/sdl_window.h"

namespace {

constexpr int Question[] = {mrYes, mrNo, mrCancel};
constexpr int Ok[] = {mrOk};

}  // namespace

// Each key from each place of the focus in the question's row: where the focus goes and what the
// key answers with (an index into the row, -1 for none).
TEST(MessageBoxKeys, QuestionRowAnswersAndMovesAsTheSystemsBoxDoes) {
  struct TCase {
    TBoxKey Key;
    int Focus;
    int FocusAfter, Chosen;
  };
  const TCase Cases[] = {
      {TBoxKey::Yes, 2, 2, 0},       {TBoxKey::No, 0, 0, 1},        {TBoxKey::Escape, 1, 1, 2},
      {TBoxKey::Press, 0, 0, 0},     {TBoxKey::Press, 1, 1, 1},     {TBoxKey::Press, 2, 2, 2},
      {TBoxKey::Next, 0, 1, -1},     {TBoxKey::Next, 1, 2, -1},     {TBoxKey::Next, 2, 0, -1},
      {TBoxKey::Previous, 0, 2, -1}, {TBoxKey::Previous, 2, 1, -1}, {TBoxKey::Other, 1, 1, -1},
  };
  for (const TCase& C : Cases) {
    const TBoxKeyOutcome Outcome = BoxKeyOutcome(C.Key, C.Focus, Question, 2);
    EXPECT_EQ(Outcome.Focus, C.FocusAfter) << static_cast<int>(C.Key) << " from " << C.Focus;
    EXPECT_EQ(Outcome.Chosen, C.Chosen) << static_cast<int>(C.Key) << " from " << C.Focus;
  }
}

// A box with OK alone: Y and N are not its buttons, the focus has nowhere to go, Escape is OK.
TEST(MessageBoxKeys, OkBoxIgnoresYesAndNo) {
  EXPECT_EQ(BoxKeyOutcome(TBoxKey::Yes, 0, Ok, 0).Chosen, -1);
  EXPECT_EQ(BoxKeyOutcome(TBoxKey::No, 0, Ok, 0).Chosen, -1);
  EXPECT_EQ(BoxKeyOutcome(TBoxKey::Next, 0, Ok, 0).Focus, 0);
  EXPECT_EQ(BoxKeyOutcome(TBoxKey::Escape, 0, Ok, 0).Chosen, 0);
  EXPECT_EQ(BoxKeyOutcome(TBoxKey::Press, 0, Ok, 0).Chosen, 0);
}
