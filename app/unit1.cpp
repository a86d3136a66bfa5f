// SPDX-License-Identifier: MIT
#include "app/unit1.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/automagic2.h"
#include "app/presentation.h"
#include "app/presentation_pacing.h"
#include "app/start_question.h"
#include "app/timing_report.h"
#include "app/window_scale.h"
#include "frame/frame_cycle.h"
#include "frame/frame_timing.h"
#include "platform/desktop_scale.h"
#include "platform/problem_report.h"
#include "platform/program_name.h"
#include "platform/sdl_application.h"
#include "platform/sdl_clock.h"
#include "platform/sdl_messages.h"
#include "raster/dxtraktor.h"
#include "raster/view_size.h"

// Runs the demo's form from the start question to the restored desktop. FormCreate prepares the
// display and the surfaces, then starts the frame clock and the music. For each frame the clock
// has the main thread run WMUser, which draws into BackBuffer, settles when the frame is due on
// the screen and copies it through Present; FormPaint copies the same buffer again. Close stops
// the clock before the music and the display go, since frames use both.
TForm1* Form1 = nullptr;

// The present state, not the option: SwitchScreen changes it as the demo plays, and FormClose
// reads it to know whether a display mode must be put back.
bool Fullscreen = false;
std::unique_ptr<TDirectDraw> DD;
TDisplayMode ModeDesc;
std::unique_ptr<TPrimarySurface> PrimarySurface;
std::unique_ptr<TMemorySurface> BackBuffer;
TSize ScreenSize = {0, 0};
TSize ViewSize = {0, 0};

namespace {

constexpr const char* Caption = "Velkor by Nubo";
constexpr int32_t FullscreenBytesPerPixel = 4;  // "32 bits per pixel"
// A display that refreshes as often as frames come shows each frame once.
constexpr int32_t FullscreenRefreshRate = FramesPerSecond;

}  // namespace

namespace {

// The window's scale on the monitor it opens on (the first where the window system chooses).
double WindowScaleOf(const TViewChoice& View) {
  const int32_t Display = View.Display.value_or(0);
  return WindowScaleFor(View.Scale, DesktopScale(Display), TSize{ViewWidth, ViewHeight}, UsableArea(Display));
}

}  // namespace

TForm1::TForm1(const TViewChoice& View, bool ReportTiming)
    : Window(Caption, ViewWidth, ViewHeight, WindowScaleOf(View), View.Display.value_or(AnyDisplay)),
      Timer1(100),
      View_(View),
      ReportTiming_(ReportTiming) {
  MediaPlayer1.Open(MusicFileName);
}

TForm1::~TForm1() { Timer1.Disable(); }

void TForm1::FormCreate() {
  // Tests whether a choice was made, not which: --window holds false and skips the question too.
  if (View_.Fullscreen) {
    Fullscreen = *View_.Fullscreen;
  } else {
    switch (StartChoiceFor(
        MessageBox(&Window, "Fullscreen?", Caption, TMessageButtons::YesNoCancel, TMessageIcon::Question))) {
      case TStartChoice::Quit: throw TProgramEnd{0};
      case TStartChoice::FullScreen: Fullscreen = true; break;
      case TStartChoice::Windowed: Fullscreen = false; break;
    }
  }

  DD = std::make_unique<TDirectDraw>(Window.Display());
  // Read before any mode switch, so ScreenSize is the desktop's size, against which Present has a
  // window clipped.
  ModeDesc = DD->GetDisplayMode();
  ScreenSize = TSize{ModeDesc.Width, ModeDesc.Height};
  ViewSize = Window.ClientSize();

  if (Fullscreen) ShowCursor(false);
  // Only the real mode switch asks for a pixel format. A window and --desktop both keep the
  // desktop's mode, so both need it to have 4 bytes per pixel already.
  if (Fullscreen && !View_.Desktop) {
    if (!DD->SetDisplayMode(Window, ViewSize.Width, ViewSize.Height, FullscreenBytesPerPixel, FullscreenRefreshRate))
      throw TProgramEnd{1};
  } else if (ModeDesc.BytesPerPixel != 4) {
    MessageBox(&Window, "I only do 32 bit color.", std::to_string(ModeDesc.BitsPerPixel) + " bit color mode detected",
               TMessageButtons::Ok, TMessageIcon::None);
    throw TProgramEnd{1};
  } else if (Fullscreen) {
    DD->SetDesktopFullscreen(Window, ViewSize.Width, ViewSize.Height);
  }

  PrimarySurface = std::make_unique<TPrimarySurface>(Window);
  BackBuffer = std::make_unique<TMemorySurface>(ViewSize.Width, ViewSize.Height);
  FillSurface(0, *BackBuffer);
  if (Fullscreen) {
    FillSurface(0, *PrimarySurface);
    SleepMilliseconds(500);
  }
  // In microseconds, 8000 + 16666 = 24666 on Wayland and 3500 + 8333 = 11833 elsewhere, then
  // turned into counter ticks.
  const int64_t Lead = LeadMicroseconds(WindowSystem() == TWindowSystem::Wayland) * PerformanceFrequency() / 1'000'000;
  // The thread runs from here on and polls MusicStart until the music is heard, so Play may
  // follow. The lambda holds this form: the clock has to be gone before the form is.
  FrameClock = std::make_unique<Tautomagic2>([this] { return MediaPlayer1.MusicStart(); }, Lead);
  MediaPlayer1.Play();
}

void TForm1::Show() {
  Window.Show();
  Shown_ = true;
}

// The clock's thread is blocked while this runs, so Deadlines() stays that of the frame being
// drawn.
void TForm1::WMUser() {
  RenderFrame(*BackBuffer, &MediaPlayer1);
  ++Tally_.Drawn;
  int64_t HandedOver = PerformanceCounter();
  const bool Sampled = Shown_ && FrameClock && PrimarySurface->Sampled();
  int64_t PacedAt = 0;
  if (Sampled) {
    const TPacing Pacing =
        PaceFrame(FrameClock->Deadlines(), HandedOver, PerformanceFrequency(), PrimarySurface->RefreshGrid(), PacedAt_);
    // The next frame is already due. This one has been drawn but is not copied, and PacedAt_ keeps
    // the moment of the last frame that was.
    if (!Pacing.Present) {
      ++Tally_.Withheld;
      return;
    }
    Tally_.Late += Pacing.Late;
    PrimarySurface->ShowNextAt(Pacing.At);
    PacedAt = Pacing.At;
    HandedOver = std::max(HandedOver, Pacing.At);
  }
  if (!Present()) {
    ++Tally_.Withheld;
    return;
  }
  ++Tally_.Presented;
  // Set only after a copy was made; 0, where the screen is not sampled, tells PaceFrame there is
  // no predecessor.
  PacedAt_ = PacedAt;
  if (!ReportTiming_) return;
  // The frame's middle on the screen against its music's moment (the frame drawn is FrameCount - 1).
  const int64_t Middle = HandedOver + HandOverToMiddleMicroseconds(Sampled) * PerformanceFrequency() / 1'000'000;
  const double Heard = MediaPlayer1.HeardMsAt(Middle);
  // One NaN added to the sum would make the whole average NaN.
  if (std::isnan(Heard)) return;
  // Positive when the sound is late: a frame that starts at 1000 ms, shown while 980 ms is heard,
  // adds 20.
  Tally_.SoundLateSumMs += static_cast<double>(FrameStartMs(FrameCount - 1)) - Heard;
  ++Tally_.SoundSamples;
}

void TForm1::FormPaint() { Present(); }

void TForm1::ShowDue() {
  if (PrimarySurface) PrimarySurface->ShowDue(PerformanceCounter());
}

// Keeps the message loop from sleeping past a frame that waits for its moment. With Longest 100,
// 12.7 ms left gives 12, an overdue frame 0 and no waiting frame 100.
int TForm1::WaitMs(int Longest) const {
  const std::optional<int64_t> Next = PrimarySurface ? PrimarySurface->NextShow() : std::nullopt;
  if (!Next) return Longest;
  const int64_t Left = (*Next - PerformanceCounter()) * 1000 / PerformanceFrequency();
  return static_cast<int>(std::clamp<int64_t>(Left, 0, Longest));
}

bool TForm1::Present() {
  if (!Shown_) return false;
  TPoint Origin{};
  Window.ClientOrigin(Origin.X, Origin.Y);
  // A scaled window shows the whole picture, scaled, wherever it is: the screen's edges clip nothing.
  const bool WholePicture = Fullscreen || Window.Scaled();
  // PresentationFor ignores Active when told the picture is whole, so an inactive scaled window is
  // turned away here.
  if (WholePicture && !Fullscreen && !Window.Active()) return false;
  const TPresentation Where = PresentationFor(WholePicture, Window.Active(), Origin, ScreenSize, ViewSize);
  if (Where.Present) PrimarySurface->BltFast(Where.X, Where.Y, BackBuffer->View(), Where.Source);
  return Where.Present;
}

// Needs the clock stopped, so that the tallies are final, and the player still open. Repeated and
// Replaced are set only along with a measured refresh.
void TForm1::ReportTiming() {
  TTiming Timing;
  Timing.Drawn = Tally_.Drawn;
  Timing.Presented = Tally_.Presented;
  Timing.Withheld = Tally_.Withheld;
  Timing.Late = Tally_.Late;
  const TRefreshCounts Refreshes = PrimarySurface ? PrimarySurface->RefreshCounts() : TRefreshCounts{};
  if (Refreshes.RefreshHz > 0) {
    Timing.RefreshHz = Refreshes.RefreshHz;
    Timing.RefreshMeasured = true;
    Timing.Repeated = Refreshes.Repeated;
    Timing.Replaced = Refreshes.Replaced;
  } else if (DD) {
    Timing.RefreshHz = DD->CurrentRefreshRate();
  }
  if (Tally_.SoundSamples > 0 && !MediaPlayer1.Silent())
    Timing.SoundLateMs = Tally_.SoundLateSumMs / static_cast<double>(Tally_.SoundSamples);
  std::fprintf(stderr, "%s: %s\n", ProgramName, TimingReport(Timing).c_str());
}

void TForm1::Timer1Timer() {
  if (!Shown_) return;
  const int32_t P = MediaPlayer1.Position();
  const int32_t L = MediaPlayer1.Length();
  if (P == L) Close();
}

void TForm1::FormKeyDown(uint16_t Key, bool Alt, bool Repeat) {
  if (Key == VK_ESCAPE) {
    Close();
  } else if (!Repeat && (Key == VK_F11 || (Key == VK_RETURN && Alt))) {
    // Key repeats are ignored, or holding F11 would flip the screen back and forth.
    SwitchScreen();
  }
}

void TForm1::PadButtonDown(TPadButton Button) {
  if (Button == TPadButton::B || Button == TPadButton::Back) {
    FormKeyDown(VK_ESCAPE);
  } else if (Button == TPadButton::Start) {
    SwitchScreen();
  }
}

// The frame clock goes on meanwhile: frames it asks for during the switch are drawn when it ends,
// none skipped.
void TForm1::SwitchScreen() {
  if (!Shown_ || Closed_) return;
  if (!Fullscreen) {
    // Remembered for the way back. A demo that started full screen has no such place, and its
    // window is centred instead.
    Window.ClientOrigin(PlaceX_, PlaceY_);
    Placed_ = true;
    // Set first: a switch that fails half-way is still undone at the end.
    Fullscreen = true;
    ShowCursor(false);
    DD->SetDesktopFullscreen(Window, ViewSize.Width, ViewSize.Height);
    return;
  }
  std::string Error;
  if (!DD->RestoreDisplayMode(Window, Error))
    ReportProblem(TProblem::DisplayMode, "the desktop's display mode could not be put back: " + Error);
  Fullscreen = false;
  ShowCursor(true);
  if (Placed_) {
    Window.MoveTo(PlaceX_, PlaceY_);
  } else {
    Window.Centre();
  }
}

void TForm1::MonitorChanged() {
  // Only the automatic scale follows the monitor; a scale given as a number stays.
  if (!Shown_ || Fullscreen || View_.Scale > 0) return;
  TViewChoice There = View_;
  There.Display = Window.Display();
  Window.Rescale(WindowScaleOf(There));
}

void TForm1::Close() {
  if (Closed_) return;
  // Set before the work, so that a second call, as RunApplication makes after the loop, does
  // nothing.
  Closed_ = true;
  FormClose();
}

void TForm1::FormClose() {
  // WaitFor may still serve one last frame, which needs the player and the surfaces. The clock is
  // null if FormCreate ended early, and then no timing is reported.
  if (FrameClock) {
    FrameClock->Terminate();
    FrameClock->WaitFor();
  }
  if (ReportTiming_ && FrameClock) ReportTiming();
  MediaPlayer1.Close();
  if (Fullscreen) {
    // The exit code stays what the end made it; the user learns why the desktop looks wrong.
    std::string Error;
    if (!DD->RestoreDisplayMode(Window, Error))
      ReportProblem(TProblem::DisplayMode, "the desktop's display mode could not be put back: " + Error);
    ShowCursor(true);
  }
  Timer1.Disable();
}

void ReleaseDisplayObjects() {
  BackBuffer.reset();
  PrimarySurface.reset();
  DD.reset();
}
