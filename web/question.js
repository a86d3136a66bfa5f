// SPDX-License-Identifier: MIT
// "Fullscreen?", asked before the demo plays: Yes plays it in full screen, No in the page, Cancel
// (or Escape) not at all. The question is answered once.

// BOX holds the question and its YES, NO and CANCEL buttons; ANSWERED(fullscreen) runs after Yes
// or No, CANCELLED() after Cancel, once the box is hidden.
export function askQuestion({ box, yes, no, cancel }, { answered, cancelled }) {
  let open = true;
  const answer = (button, then) => button.addEventListener('click', () => {
    if (!open) return;
    open = false;
    box.hidden = true;
    then();
  });
  answer(yes, () => answered(true));
  answer(no, () => answered(false));
  answer(cancel, cancelled);
  document.addEventListener('keydown', (event) => {
    if (open && event.key === 'Escape') cancel.click();
  });
  box.hidden = false;
  yes.focus();
}
