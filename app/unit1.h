// SPDX-License-Identifier: MIT
// Unit1: the form TForm1 and the display state of the demo. Loading the form creates its window
// (hidden), opens the music (MediaPlayer1) and starts Timer1; FormCreate then asks "Fullscreen?"
// and prepares the display, the frame clock and the music. Start-up failures and Cancel end the
// program by throwing TProgramEnd with the exit code, after any message the failure has.
#pragma once

#include <cstdint>
#include <memory>

#include "app/options.h"
#include "frame/memory_surface.h"
#include "platform/game_controllers.h"
#include "platform/sdl_display.h"
#include "platform/sdl_media_player.h"
#include "platform/sdl_timer.h"
#include "platform/sdl_window.h"
#include "raster/display_surface.h"

struct TProgramEnd {
  int ExitCode;
};

constexpr const char* MusicFileName = "tune1_g.mp3";

class TForm1 {
 public:
  // Loads the form, its window as View asks; throws TMediaPlayerError when the music cannot be
  // opened. With ReportTiming, FormClose prints how the frames and the sound went (timing_report.h).
  explicit TForm1(const TViewChoice& View = {}, bool ReportTiming = false);
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  void FormCreate();
  void WMUser();
  void FormPaint();
  void Timer1Timer();
  // Escape ends the demo; Alt+Enter and F11 switch between the window and full screen.
  void FormKeyDown(uint16_t Key, bool Alt = false, bool Repeat = false);
  // A game controller as consoles use one: B or Back ends the demo as Escape does, Start switches
  // the screen as Alt+Enter does.
  void PadButtonDown(TPadButton Button);
  void FormClose();
  // The window on another monitor: it takes that monitor's scale (when its scale is the desktop's).
  void MonitorChanged();

  // The message loop's part in presenting: a frame waiting for its moment is handed over once the
  // counter has come there; WaitMs is how long the loop may wait for messages meanwhile.
  void ShowDue();
  int WaitMs(int Longest) const;

  // Runs FormClose once and ends the message loop.
  void Close();
  bool Closed() const { return Closed_; }
  // Start-up is complete once FormCreate has returned and the form is shown.
  void Show();

  TWindow Window;
  TMediaPlayer MediaPlayer1;
  TTimer Timer1;

 private:
  // Between the window and the desktop's full screen (no mode switch); from the real mode, the
  // desktop's mode comes back first. The window returns at its size and place.
  void SwitchScreen();
  // FormPaint's copy; false where nothing was presented (the form not shown, or not active).
  bool Present();
  void ReportTiming();

  // What the frames and the sound did, counted as the demo plays (for --timing).
  struct TTally {
    int64_t Drawn = 0, Presented = 0, Withheld = 0, Late = 0;
    double SoundLateSumMs = 0;
    int64_t SoundSamples = 0;
  };

  TViewChoice View_;
  bool ReportTiming_;
  TTally Tally_;
  bool Placed_ = false;  // the window had a place of its own before it went full screen
  int32_t PlaceX_ = 0, PlaceY_ = 0;
  bool Shown_ = false;
  bool Closed_ = false;
  int64_t PacedAt_ = 0;  // when the latest frame paced to a sampled screen was handed over
};

extern TForm1* Form1;

extern bool Fullscreen;
extern std::unique_ptr<TDirectDraw> DD;
extern TDisplayMode ModeDesc;
extern std::unique_ptr<TPrimarySurface> PrimarySurface;
extern std::unique_ptr<TMemorySurface> BackBuffer;
// The desktop's size when the demo started and the window's client size: where FormPaint puts a frame.
extern TSize ScreenSize;
extern TSize ViewSize;

// Releases BackBuffer, PrimarySurface and DD, in that order.
void ReleaseDisplayObjects();
