// SPDX-License-Identifier: MIT
#include "platform/message_box_keys.h"

#include <algorithm>

#include "platform/message_box_answers.h"

namespace {

// The first match counts. The -1 for a missing id goes straight into Chosen, so Y does nothing in
// a box without a Yes button.
int IndexOf(std::span<const int> ButtonIds, int Id) {
  const auto Found = std::find(ButtonIds.begin(), ButtonIds.end(), Id);
  return Found == ButtonIds.end() ? -1 : static_cast<int>(Found - ButtonIds.begin());
}

}  // namespace

TBoxKeyOutcome BoxKeyOutcome(TBoxKey Key, int Focus, std::span<const int> ButtonIds, int EscapeIndex) {
  const int Count = static_cast<int>(ButtonIds.size());
  TBoxKeyOutcome Outcome{Focus, -1};
  // Must come before the switch, whose focus moves divide by Count.
  if (Count == 0) return Outcome;
  switch (Key) {
    case TBoxKey::Yes: Outcome.Chosen = IndexOf(ButtonIds, mrYes); break;
    case TBoxKey::No: Outcome.Chosen = IndexOf(ButtonIds, mrNo); break;
    case TBoxKey::Escape: Outcome.Chosen = EscapeIndex; break;
    case TBoxKey::Press: Outcome.Chosen = Focus; break;
    case TBoxKey::Next: Outcome.Focus = (Focus + 1) % Count; break;
    // Count is added before the 1 is taken off, so the remainder never sees a negative number:
    // from button 0 of three, (0 + 3 - 1) % 3 is 2.
    case TBoxKey::Previous: Outcome.Focus = (Focus + Count - 1) % Count; break;
    case TBoxKey::Other: break;
  }
  return Outcome;
}

TBoxKey BoxKeyForPad(TPadButton Button) {
  switch (Button) {
    case TPadButton::A: return TBoxKey::Press;
    case TPadButton::B: return TBoxKey::Escape;
    case TPadButton::Up:
    case TPadButton::Left: return TBoxKey::Previous;
    case TPadButton::Down:
    case TPadButton::Right: return TBoxKey::Next;
    default: return TBoxKey::Other;
  }
}
