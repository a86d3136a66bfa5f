// SPDX-License-Identifier: MIT
#include "platform/linux/x11_message_box.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include "platform/message_box_keys.h"

namespace {

// SDL's box on X, which this one stands in for: the same look, so that nobody sees a difference
// but the keys. The colours are given to Xlib as SDL gives them, as pixel values.
constexpr const char* FontPattern = "-*-*-medium-r-normal--*-120-*-*-*-*-*-*";
constexpr unsigned long Background = 0x383635;
constexpr unsigned long TextColour = 0xd1cfcd;
constexpr unsigned long ButtonBorder = 0x8c8781;
constexpr unsigned long ButtonFace = 0x696663;
constexpr unsigned long ButtonHovered = 0xcdca35;
// A floor for the label's room, not for the whole face: Lay adds one text height to it, so with
// 14-pixel text the narrowest button is 64 + 14 = 78 pixels wide.
constexpr int MinButtonWidth = 64;
constexpr int MinBoxWidth = 200;
constexpr int MinBoxHeight = 100;
constexpr int FocusBorder = 2;

// A line as a pointer into the request's text and a length. No terminator follows it there, so
// whatever reads it must go by Length.
struct TLine {
  const char* Text;
  int Length;
};

// Face is the rectangle that Draw outlines and ButtonAt tests; TextX and TextY are where the
// label's baseline starts, not its top left corner.
struct TButtonPlace {
  XRectangle Face{};
  int TextX = 0, TextY = 0;
};

// What the child tells the parent: whether the box was shown, the answer, and why not.
struct TOutcome {
  // 0 once Run has returned true. It starts at -1, so a box that fails is reported as a failure
  // without anything being set.
  int Shown = -1;
  int ButtonId = -1;
  // An array rather than a std::string: the struct crosses the pipe as raw bytes, and a pointer
  // from the child would mean nothing to the parent.
  char Reason[160] = {};
};

// Run drives the other methods: it opens the display and the font, Lay measures, Create makes a
// window of that size, and the event loop calls Draw. The box owns its X handles and frees them in
// the destructor, hence no copies.
class TBox {
 public:
  TBox(const TBoxRequest& Request, unsigned long Owner) : Request_(Request), Owner_(Owner) {}
  ~TBox();
  TBox(const TBox&) = delete;
  TBox& operator=(const TBox&) = delete;

  // Shows the box and waits for its answer; false (Reason set) when it cannot be shown.
  bool Run(int& ButtonId, std::string& Reason);

 private:
  void TextSize(const char* Text, int Length, int& Width, int& Height) const;
  void Lay();
  void Create();
  void Draw();
  int ButtonAt(int X, int Y) const;
  static TBoxKey KeyFor(const XKeyEvent& Event);
  std::vector<int> ButtonIds() const;

  // Held by reference, and Lines_ points into its text as well, so the request must outlive the
  // box.
  const TBoxRequest& Request_;
  unsigned long Owner_;
  Display* Display_ = nullptr;
  Window Window_ = None;
  GC Context_ = nullptr;
  XFontSet Font_ = nullptr;
  Atom DeleteWindow_ = None;
  std::vector<TLine> Lines_;
  std::vector<TButtonPlace> Buttons_;
  int Width_ = MinBoxWidth, Height_ = MinBoxHeight;
  int TextX_ = 0, TextY_ = 0, LineHeight_ = 0;
  // Indices into Buttons_. Pressed_ and Hovered_ are -1 for no button, while Focus_ stays 0 even
  // in a box without buttons.
  int Focus_ = 0, Pressed_ = -1, Hovered_ = -1;
};

// No handle is made before the display is open, so without one there is nothing to free. Run can
// give up halfway, hence the test of each handle; the connection goes last because the others are
// released through it.
TBox::~TBox() {
  if (!Display_) return;
  if (Context_) XFreeGC(Display_, Context_);
  if (Window_ != None) XDestroyWindow(Display_, Window_);
  if (Font_) XFreeFontSet(Display_, Font_);
  XCloseDisplay(Display_);
}

// Takes the logical extents, which include the font's spacing, rather than the ink, so that the
// height does not hang on which letters a line has. Font_ must be loaded first.
void TBox::TextSize(const char* Text, int Length, int& Width, int& Height) const {
  XRectangle Ink{}, Logical{};
  Xutf8TextExtents(Font_, Text, Length, &Ink, &Logical);
  Width = Logical.width;
  Height = Logical.height;
}

// Places everything from the font's measures alone, growing the window from its minimum size as
// needed. It appends to Lines_ and Buttons_, so it may run once per box, after the font is loaded
// and before Create uses the size.
void TBox::Lay() {
  int TextWidth = 0;
  // An empty line between two breaks is kept with length 0, but a break at the very end adds none:
  // the loop stops at the terminator. Empty text leaves Lines_ empty.
  for (const char* Text = Request_.Text; *Text;) {
    const char* End = std::strchr(Text, '\n');
    const int Length = End ? static_cast<int>(End - Text) : static_cast<int>(std::strlen(Text));
    Lines_.push_back({Text, Length > 0 && Text[Length - 1] == '\r' ? Length - 1 : Length});
    int Width = 0, Height = 0;
    TextSize(Text, Length, Width, Height);
    TextWidth = std::max(TextWidth, Width);
    LineHeight_ = std::max(LineHeight_, Height);
    if (!End) break;
    Text = End + 1;
  }
  int ButtonsTop = 0;
  int ButtonWidth = MinButtonWidth, ButtonTextHeight = 0;
  for (const TBoxButton& Button : Request_.Buttons) {
    int Width = 0, Height = 0;
    TextSize(Button.Text, static_cast<int>(std::strlen(Button.Text)), Width, Height);
    ButtonWidth = std::max(ButtonWidth, Width);
    ButtonTextHeight = std::max(ButtonTextHeight, Height);
  }
  // Two pixels of leading are added, and the line height then serves as the margin too. With
  // 14-pixel text the line height is 16, the left margin 16 and the first baseline 32.
  if (!Lines_.empty()) {
    LineHeight_ += 2;
    TextX_ = LineHeight_;
    TextY_ = 2 * LineHeight_;
    // The button area starts one and a half times TextY_ down, plus a line height for each further
    // line: with a line height of 16 that is 48 for one line and 80 for three.
    ButtonsTop = 3 * TextY_ / 2 + (static_cast<int>(Lines_.size()) - 1) * LineHeight_;
    Width_ = std::max(Width_, 2 * TextX_ + TextWidth);
    Height_ = std::max(Height_, ButtonsTop);
  } else {
    ButtonsTop = ButtonTextHeight;
  }
  const int Count = static_cast<int>(Request_.Buttons.size());
  if (Count == 0) return;
  const int Spacing = ButtonTextHeight;
  const int ButtonHeight = 2 * ButtonTextHeight;
  // Half a text height of padding on either side of the widest label. All buttons share this
  // width.
  ButtonWidth += ButtonTextHeight;
  const int RowWidth = Count * ButtonWidth + (Count - 1) * Spacing;
  // The row keeps one spacing free at each side. Three 78-pixel buttons with 14-pixel text take 3
  // * 78 + 2 * 14 = 262, so the window becomes 290 wide.
  Width_ = std::max(Width_, RowWidth + 2 * Spacing);
  Height_ = std::max(Height_, ButtonsTop + 2 * ButtonHeight);
  int X = (Width_ - RowWidth) / 2;
  // Centres the row in what is left below the text: with ButtonsTop 48, a height of 104 and
  // buttons 28 high, Y is 48 + (104 - 48 - 28) / 2 = 62.
  const int Y = ButtonsTop + (Height_ - ButtonsTop - ButtonHeight) / 2;
  for (const TBoxButton& Button : Request_.Buttons) {
    int LabelWidth = 0, Height = 0;
    TextSize(Button.Text, static_cast<int>(std::strlen(Button.Text)), LabelWidth, Height);
    TButtonPlace Place;
    Place.Face = {static_cast<short>(X), static_cast<short>(Y), static_cast<unsigned short>(ButtonWidth),
                  static_cast<unsigned short>(ButtonHeight)};
    Place.TextX = X + (ButtonWidth - LabelWidth) / 2;
    // A baseline, so the text height is added after centring: 62 + (28 - 14 - 1) / 2 + 14 = 82.
    Place.TextY = Y + (ButtonHeight - ButtonTextHeight - 1) / 2 + ButtonTextHeight;
    Buttons_.push_back(Place);
    X += ButtonWidth + Spacing;
  }
}

// Makes the window at the size Lay found, tells the window manager what it is, and maps it last,
// so that the properties are in place when the manager first sees it. Nothing is drawn here: the
// first Expose event does that.
void TBox::Create() {
  const int Screen = DefaultScreen(Display_);
  const Window Root = RootWindow(Display_, Screen);
  XSetWindowAttributes Attributes{};
  // These masks select the events that Run's loop handles. The close request needs none, since
  // client messages arrive regardless of the mask.
  Attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | KeyPressMask | KeyReleaseMask |
                          StructureNotifyMask | FocusChangeMask | PointerMotionMask;
  Window_ = XCreateWindow(Display_, Root, 0, 0, static_cast<unsigned>(Width_), static_cast<unsigned>(Height_), 0,
                          CopyFromParent, InputOutput, nullptr, CWEventMask, &Attributes);

  // Centred across the owner, a third of the way down, or so on the screen without one.
  int X = (DisplayWidth(Display_, Screen) - Width_) / 2;
  int Y = (DisplayHeight(Display_, Screen) - Height_) / 3;
  XWindowAttributes Owner{};
  if (Owner_ != None && XGetWindowAttributes(Display_, Owner_, &Owner)) {
    Window Child = None;
    // The offsets are relative to the owner, and this turns them into root coordinates. An owner
    // of 800 by 600 and a box of 200 by 100 give (300, 166) inside the owner.
    XTranslateCoordinates(Display_, Owner_, Root, (Owner.width - Width_) / 2, (Owner.height - Height_) / 3, &X, &Y,
                          &Child);
    XSetTransientForHint(Display_, Window_, Owner_);
    const Atom States[] = {XInternAtom(Display_, "_NET_WM_STATE_SKIP_TASKBAR", False),
                           XInternAtom(Display_, "_NET_WM_STATE_SKIP_PAGER", False),
                           XInternAtom(Display_, "_NET_WM_STATE_FOCUSED", False),
                           XInternAtom(Display_, "_NET_WM_STATE_MODAL", False)};
    // Format 32 means an array of longs to Xlib, whatever the size of a long, and Atom is an
    // unsigned long, so the array can be passed as it is.
    XChangeProperty(Display_, Window_, XInternAtom(Display_, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(States), static_cast<int>(std::size(States)));
  }
  // A name and no class: that is how a message box differs from the demo's window.
  XStoreName(Display_, Window_, Request_.Title);
  // The title once more, marked as UTF-8, for window managers that follow the EWMH hints;
  // XStoreName sets only the older WM_NAME.
  XChangeProperty(Display_, Window_, XInternAtom(Display_, "_NET_WM_NAME", False),
                  XInternAtom(Display_, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(Request_.Title),
                  static_cast<int>(std::strlen(Request_.Title)));
  const Atom Dialog = XInternAtom(Display_, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  XChangeProperty(Display_, Window_, XInternAtom(Display_, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&Dialog), 1);
  DeleteWindow_ = XInternAtom(Display_, "WM_DELETE_WINDOW", False);
  // Asks the window manager to send a message when the user closes the box. Without it the manager
  // may cut the connection instead, and Run would have no chance to return.
  XSetWMProtocols(Display_, Window_, &DeleteWindow_, 1);

  XMoveWindow(Display_, Window_, X, Y);
  XSizeHints Hints{};
  // Equal minimum and maximum sizes keep the window from being resized, which matters because
  // Lay's positions are not worked out again. The user-position flag asks the window manager to
  // keep the place chosen above.
  Hints.flags = USPosition | USSize | PMinSize | PMaxSize;
  Hints.x = X;
  Hints.y = Y;
  Hints.width = Hints.min_width = Hints.max_width = Width_;
  Hints.height = Hints.min_height = Hints.max_height = Height_;
  XSetWMNormalHints(Display_, Window_, &Hints);
  XGCValues Values{};
  Values.foreground = Values.background = Background;
  Context_ = XCreateGC(Display_, Window_, GCForeground | GCBackground, &Values);
  XMapRaised(Display_, Window_);
}

// Repaints the whole window from the current focus, hover and press, so callers need not track
// what changed. The background goes first, since it wipes out the previous focus border and label
// positions.
void TBox::Draw() {
  XSetForeground(Display_, Context_, Background);
  XFillRectangle(Display_, Window_, Context_, 0, 0, static_cast<unsigned>(Width_), static_cast<unsigned>(Height_));
  XSetForeground(Display_, Context_, TextColour);
  for (size_t I = 0; I < Lines_.size(); ++I)
    Xutf8DrawString(Display_, Window_, Font_, Context_, TextX_, TextY_ + static_cast<int>(I) * LineHeight_,
                    Lines_[I].Text, Lines_[I].Length);
  for (size_t I = 0; I < Buttons_.size(); ++I) {
    const TButtonPlace& Place = Buttons_[I];
    const int Index = static_cast<int>(I);
    // The focused button's fill reaches 2 pixels past its face on each side, under an outline that
    // stays put: a face of 78 by 28 is filled as 82 by 32.
    const int Border = Index == Focus_ ? FocusBorder : 0;
    // The label shifts by a pixel only while the pointer is over the button it was pressed on;
    // dragging off lets it up again.
    const int Sunk = Index == Hovered_ && Index == Pressed_ ? 1 : 0;
    XSetForeground(Display_, Context_, ButtonFace);
    XFillRectangle(Display_, Window_, Context_, Place.Face.x - Border, Place.Face.y - Border,
                   Place.Face.width + 2 * Border, Place.Face.height + 2 * Border);
    XSetForeground(Display_, Context_, ButtonBorder);
    XDrawRectangle(Display_, Window_, Context_, Place.Face.x, Place.Face.y, Place.Face.width, Place.Face.height);
    XSetForeground(Display_, Context_, Index == Hovered_ ? ButtonHovered : TextColour);
    const char* Text = Request_.Buttons[I].Text;
    Xutf8DrawString(Display_, Window_, Font_, Context_, Place.TextX + Sunk, Place.TextY + Sunk, Text,
                    static_cast<int>(std::strlen(Text)));
  }
  // Sends the buffered requests now, so that the picture appears before the loop waits for the
  // next event.
  XFlush(Display_);
}

// The far edges count as inside, because XDrawRectangle paints its outline at x + width and y +
// height as well. Gives -1 between and outside the buttons.
int TBox::ButtonAt(int X, int Y) const {
  for (size_t I = 0; I < Buttons_.size(); ++I) {
    const XRectangle& Face = Buttons_[I].Face;
    if (X >= Face.x && X <= Face.x + Face.width && Y >= Face.y && Y <= Face.y + Face.height) return static_cast<int>(I);
  }
  return -1;
}

TBoxKey TBox::KeyFor(const XKeyEvent& Event) {
  // The unshifted symbol: Y and N count in either case, Shift only turns Tab round.
  XKeyEvent Copy = Event;
  // XLookupKeysym wants a pointer to a non-const event, which is why a copy is made.
  switch (XLookupKeysym(&Copy, 0)) {
    case XK_y: return TBoxKey::Yes;
    case XK_n: return TBoxKey::No;
    case XK_Escape: return TBoxKey::Escape;
    case XK_Return:
    case XK_KP_Enter:
    case XK_space: return TBoxKey::Press;
    case XK_Tab: return (Event.state & ShiftMask) ? TBoxKey::Previous : TBoxKey::Next;
    // Many keymaps have this symbol of their own for Shift+Tab, so it moves back without a look at
    // the Shift state.
    case XK_ISO_Left_Tab:
    case XK_Left:
    case XK_Up: return TBoxKey::Previous;
    case XK_Right:
    case XK_Down: return TBoxKey::Next;
    default: return TBoxKey::Other;
  }
}

// The answers in row order, so that an index into Buttons_ is an index into this list too.
std::vector<int> TBox::ButtonIds() const {
  std::vector<int> Ids;
  for (const TBoxButton& Button : Request_.Buttons) Ids.push_back(Button.Id);
  return Ids;
}

// True means the box was shown and is done, with ButtonId still -1 if it was closed through the
// window manager. On false, whatever was already opened is left to the destructor.
bool TBox::Run(int& ButtonId, std::string& Reason) {
  ButtonId = -1;
  // Xlib draws UTF-8 text in the user's own locale; this process is the box's alone.
  std::setlocale(LC_ALL, "");
  Display_ = XOpenDisplay(nullptr);
  if (!Display_) {
    Reason = "cannot open the X display";
    return false;
  }
  char** Missing = nullptr;
  int MissingCount = 0;
  char* Fallback = nullptr;
  Font_ = XCreateFontSet(Display_, FontPattern, &Missing, &MissingCount, &Fallback);
  // The list names character sets for which no font was found. That alone is no failure, as the
  // set can still be used, so only a null Font_ ends the run. The fallback string belongs to the
  // font set and is not freed here.
  if (Missing) XFreeStringList(Missing);
  if (!Font_) {
    Reason = std::string("cannot load the font ") + FontPattern;
    return false;
  }
  // The order matters: Lay needs the font, and Create needs the size that Lay works out.
  Lay();
  Create();
  const std::vector<int> Ids = ButtonIds();
  // An index outside the row goes to the nearest button: with three buttons -1 becomes 0 and 5
  // becomes 2. The inner max keeps the upper bound at 0 when there are no buttons, as clamp needs
  // bounds in order.
  Focus_ = std::clamp(Request_.ReturnIndex, 0, std::max(0, static_cast<int>(Ids.size()) - 1));
  // An answering key counts when it is let go after being pressed here: the Return that started
  // the program is not an answer.
  KeySym LastPressed = NoSymbol;
  for (;;) {
    XEvent Event{};
    // Events of this window alone, the window manager's close request included.
    XIfEvent(
        Display_, &Event,
        [](Display*, XEvent* Candidate, XPointer Box) {
          return Candidate->xany.window == *reinterpret_cast<Window*>(Box) ? True : False;
        },
        reinterpret_cast<XPointer>(&Window_));
    bool Redraw = true;
    int Chosen = -1;
    switch (Event.type) {
      // One uncovering can bring several Expose events, and count says how many still follow. As
      // Draw paints everything, only the last one needs it.
      case Expose: Redraw = Event.xexpose.count == 0; break;
      // A press under way is dropped with the focus, so letting the mouse button go afterwards
      // answers nothing.
      case FocusOut:
        Pressed_ = -1;
        Hovered_ = -1;
        break;
      case MotionNotify: {
        const int Before = Hovered_;
        Hovered_ = ButtonAt(Event.xmotion.x, Event.xmotion.y);
        // The pointer sends many motion events; only a change of button alters the picture.
        Redraw = Hovered_ != Before;
        break;
      }
      case ClientMessage:
        // The first long of the message names the protocol. A close request ends the box as shown
        // but unanswered.
        if (Event.xclient.format == 32 && static_cast<Atom>(Event.xclient.data.l[0]) == DeleteWindow_) return true;
        Redraw = false;
        break;
      case KeyPress: {
        LastPressed = XLookupKeysym(&Event.xkey, 0);
        const TBoxKey Key = KeyFor(Event.xkey);
        // The focus moves as the key goes down (and repeats); answers wait for its release.
        if (Key == TBoxKey::Next || Key == TBoxKey::Previous)
          Focus_ = BoxKeyOutcome(Key, Focus_, Ids, -1).Focus;
        else
          Redraw = false;
        break;
      }
      case KeyRelease:
        // Only the Chosen part is used: the focus has already moved on the press, and taking it
        // here would move it twice.
        if (XLookupKeysym(&Event.xkey, 0) == LastPressed)
          Chosen = BoxKeyOutcome(KeyFor(Event.xkey), Focus_, Ids, Request_.EscapeIndex).Chosen;
        Redraw = false;
        break;
      case ButtonPress:
        Pressed_ = Event.xbutton.button == Button1 ? ButtonAt(Event.xbutton.x, Event.xbutton.y) : -1;
        break;
      case ButtonRelease:
        // A click counts only if it starts and ends on the same button, so the user can still back
        // out by dragging away before letting go.
        if (Event.xbutton.button == Button1 && Pressed_ >= 0 && ButtonAt(Event.xbutton.x, Event.xbutton.y) == Pressed_)
          Chosen = Pressed_;
        Pressed_ = -1;
        break;
      default: Redraw = false; break;
    }
    // Stops -1, and any index outside the row such as an EscapeIndex of -1, from answering. With
    // the ids 6, 7 and 2, index 1 answers 7.
    if (Chosen >= 0 && Chosen < static_cast<int>(Ids.size())) {
      ButtonId = Ids[static_cast<size_t>(Chosen)];
      return true;
    }
    if (Redraw) Draw();
  }
}

// Runs in the box's process: the outcome goes to the parent through the pipe.
[[noreturn]] void RunBoxProcess(const TBoxRequest& Request, unsigned long Owner, int Pipe) {
  TOutcome Outcome;
  {
    TBox Box(Request, Owner);
    std::string Reason;
    if (Box.Run(Outcome.ButtonId, Reason)) Outcome.Shown = 0;
    // The array starts zeroed and its last byte is never written, so a longer reason is cut at 159
    // characters and still ends in a terminator. The braces close the box before _exit, which
    // would skip its destructor.
    std::strncpy(Outcome.Reason, Reason.c_str(), sizeof Outcome.Reason - 1);
  }
  const bool Told = write(Pipe, &Outcome, sizeof Outcome) == static_cast<ssize_t>(sizeof Outcome);
  _exit(Told ? 0 : 1);  // no atexit handlers, no static destructors: they are the program's
}

}  // namespace

// Blocks until the box's process has ended. Returns 0 once the box was shown, with ButtonId -1 if
// it was closed unanswered, and SDL's error result otherwise. The child works on its own copy of
// the request, as fork duplicates the memory.
int ShowX11MessageBox(const TBoxRequest& Box, unsigned long OwnerWindow, int& ButtonId) {
  ButtonId = -1;
  int Pipe[2];
  if (pipe(Pipe) != 0) return SDL_SetError("cannot make a pipe for the message box: %s", std::strerror(errno));
  const pid_t Child = fork();
  if (Child < 0) {
    close(Pipe[0]);
    close(Pipe[1]);
    return SDL_SetError("cannot start the message box's process: %s", std::strerror(errno));
  }
  if (Child == 0) {
    close(Pipe[0]);
    RunBoxProcess(Box, OwnerWindow, Pipe[1]);
  }
  // The parent keeps only the reading end, so a read cannot wait for a writer that is gone.
  close(Pipe[1]);
  int Ended = 0;
  pid_t Waited = 0;
  // A signal to the parent can interrupt the wait, which is then taken up again; other errors end
  // it.
  do Waited = waitpid(Child, &Ended, 0);
  while (Waited < 0 && errno == EINTR);
  TOutcome Outcome;
  // Reading after the child has ended works because the outcome is small enough to sit in the
  // pipe's buffer meanwhile. A child killed by a signal fails WIFEXITED, and one that could not
  // write its outcome exits with 1; neither is read.
  const bool Read = Waited == Child && WIFEXITED(Ended) && WEXITSTATUS(Ended) == 0 &&
                    read(Pipe[0], &Outcome, sizeof Outcome) == static_cast<ssize_t>(sizeof Outcome);
  close(Pipe[0]);
  if (!Read) return SDL_SetError("the message box's process ended without an answer");
  // The reason goes through "%s", so a percent sign in it is not taken for a format.
  if (Outcome.Shown < 0) return SDL_SetError("%s", Outcome.Reason);
  ButtonId = Outcome.ButtonId;
  return 0;
}
