// SPDX-License-Identifier: MIT
#include "platform/linux/message_box_window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop_scale.h"
#include "platform/game_controllers.h"
#include "platform/linux/desktop_font.h"
#include "platform/message_box_keys.h"
#include "platform/message_box_layout.h"
#include "platform/message_box_picture.h"
#include "platform/sdl_application.h"
#include "platform/sdl_frame_format.h"
#include "platform/termination_signals.h"

namespace {

// The desktop's text at 100%, in pixels to the em: 10.5 points at 96 dots per inch.
constexpr double TextPixels = 14;
// How often, at the longest, a signal's request to end is looked at.
constexpr int WaitMs = 100;

// A hint set for as long as this lives, then put back as it was.
class THintMeanwhile {
 public:
  THintMeanwhile(const char* Name, const char* Value) : Name_(Name) {
    if (const char* Was = SDL_GetHint(Name)) {
      Had_ = true;
      Was_ = Was;
    }
    SDL_SetHint(Name, Value);
  }
  ~THintMeanwhile() {
    if (Had_)
      SDL_SetHint(Name_, Was_.c_str());
    else
      SDL_ResetHint(Name_);
  }
  THintMeanwhile(const THintMeanwhile&) = delete;
  THintMeanwhile& operator=(const THintMeanwhile&) = delete;

 private:
  const char* Name_;
  bool Had_ = false;
  std::string Was_;
};

TBoxKey KeyFor(const SDL_Keysym& Key) {
  // Key codes follow the keyboard's layout: Y is where the user's keyboard says Y.
  switch (Key.sym) {
    case SDLK_y: return TBoxKey::Yes;
    case SDLK_n: return TBoxKey::No;
    case SDLK_ESCAPE: return TBoxKey::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE: return TBoxKey::Press;
    case SDLK_TAB: return (Key.mod & KMOD_SHIFT) != 0 ? TBoxKey::Previous : TBoxKey::Next;
    case SDLK_LEFT:
    case SDLK_UP: return TBoxKey::Previous;
    case SDLK_RIGHT:
    case SDLK_DOWN: return TBoxKey::Next;
    default: return TBoxKey::Other;
  }
}

bool IsInput(uint32_t Type) {
  return (Type >= SDL_KEYDOWN && Type < SDL_JOYAXISMOTION) || (Type >= SDL_JOYAXISMOTION && Type < SDL_FINGERDOWN);
}

class TOwnBox {
 public:
  explicit TOwnBox(const TBoxRequest& Request);
  ~TOwnBox();
  TOwnBox(const TOwnBox&) = delete;
  TOwnBox& operator=(const TOwnBox&) = delete;

  int Run(int& ButtonId);

 private:
  bool Open();
  bool LoadFont(double Scale);
  void Lay(TSize AtLeast);
  bool Present();
  // One event of the box's: may choose a button (Chosen) or close the box.
  void Handle(const SDL_Event& Event, int& Chosen, bool& Closed);
  void Press(TBoxKey Key, int& Chosen);
  void Move(TBoxKey Key);
  // A point of the window in the picture's pixels (Wayland's events come in the desktop's units).
  int32_t ButtonUnder(int32_t X, int32_t Y) const;

  const TBoxRequest& Request_;
  std::vector<std::string_view> Labels_;
  std::vector<int> Ids_;
  TVideoForBox Video_;
  const bool Wayland_;
  double Scale_ = 1;
  std::unique_ptr<TDesktopFont> Font_;
  TBoxLayout Layout_;
  TBoxState State_;
  SDL_Window* Window_ = nullptr;
  uint32_t WindowId_ = 0;
  SDL_Renderer* Renderer_ = nullptr;  // Wayland's device pixels are drawn only through one
  SDL_Texture* Texture_ = nullptr;
  TSize TextureSize_{0, 0};
  std::vector<uint32_t> Pixels_;
  SDL_Keycode PressedKey_ = SDLK_UNKNOWN;
  int PressedPadButton_ = -1;
  std::vector<SDL_Event> Kept_;  // the program's events, put back when the box goes
};

TOwnBox::TOwnBox(const TBoxRequest& Request)
    : Request_(Request), Wayland_(Video_.Ready() && WindowSystem() == TWindowSystem::Wayland) {
  for (const TBoxButton& Button : Request.Buttons) {
    Labels_.emplace_back(Button.Text);
    Ids_.push_back(Button.Id);
  }
  State_.Focus = std::clamp(Request.ReturnIndex, 0, std::max(0, static_cast<int>(Ids_.size()) - 1));
}

TOwnBox::~TOwnBox() {
  if (Texture_) SDL_DestroyTexture(Texture_);
  if (Renderer_) SDL_DestroyRenderer(Renderer_);
  if (Window_) SDL_DestroyWindow(Window_);
  for (SDL_Event& Event : Kept_) SDL_PushEvent(&Event);
}

bool TOwnBox::LoadFont(double Scale) {
  std::string Reason;
  Font_ = TDesktopFont::Load(static_cast<int32_t>(std::llrint(TextPixels * Scale)), Reason);
  if (!Font_) {
    SDL_SetError("%s", Reason.c_str());
    return false;
  }
  Scale_ = Scale;
  return true;
}

void TOwnBox::Lay(TSize AtLeast) {
  const TBoxContent Content{Request_.Text, Labels_, Request_.Icon == TMessageIcon::Question};
  Layout_ = LayOutMessageBox(Content, Scale_, Font_->Measures(), AtLeast);
}

bool TOwnBox::Open() {
  if (!Video_.Ready()) return false;
  const int Display = Request_.Owner ? std::max(SDL_GetWindowDisplayIndex(Request_.Owner), 0) : 0;
  // On X11 the box is made in device pixels at the desktop's scale; a Wayland compositor tells its
  // output's scale once the window exists.
  if (!LoadFont(Wayland_ ? 1 : DesktopScale(Display))) return false;
  Lay({0, 0});
  uint32_t Flags = SDL_WINDOW_HIDDEN;
  if (Wayland_) Flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  {
    // A dialog to the window manager, which places and decorates it as one.
    const THintMeanwhile Dialog(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_DIALOG");
    const int Place = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(Display));
    Window_ = SDL_CreateWindow(Request_.Title, Place, Place, Layout_.Size.Width, Layout_.Size.Height, Flags);
  }
  if (!Window_) return false;
  WindowId_ = SDL_GetWindowID(Window_);
  if (Wayland_) {
    int Units = 0, Pixels = 0, Height = 0;
    SDL_GetWindowSize(Window_, &Units, &Height);
    SDL_GetWindowSizeInPixels(Window_, &Pixels, &Height);
    const double Scale = Units > 0 ? static_cast<double>(Pixels) / Units : 1;
    if (std::abs(Scale - Scale_) > 0.01) {
      if (!LoadFont(Scale)) return false;
      Lay({0, 0});
      SDL_SetWindowSize(Window_, static_cast<int>(std::ceil(Layout_.Size.Width / Scale)),
                        static_cast<int>(std::ceil(Layout_.Size.Height / Scale)));
    }
    // Made while hidden: SDL recreates a Wayland window for its renderer.
    Renderer_ = SDL_CreateRenderer(Window_, -1, 0);
    if (!Renderer_) return false;
  } else {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  SDL_ShowWindow(Window_);
  if (Wayland_) {
    // SDL 2.26 tells a Wayland compositor a fixed size only when resizability changes.
    SDL_SetWindowResizable(Window_, SDL_TRUE);
    SDL_SetWindowResizable(Window_, SDL_FALSE);
  }
  SDL_RaiseWindow(Window_);
  return Present();
}

bool TOwnBox::Present() {
  TSize Canvas{0, 0};
  SDL_Surface* Screen = nullptr;
  if (Renderer_) {
    if (SDL_GetRendererOutputSize(Renderer_, &Canvas.Width, &Canvas.Height) != 0) return false;
  } else {
    Screen = SDL_GetWindowSurface(Window_);
    if (!Screen) return false;
    Canvas = {Screen->w, Screen->h};
  }
  // A window the system made larger than asked for is filled; the picture takes at least its size.
  if (Canvas != Layout_.Size) Lay(Canvas);
  Canvas = Layout_.Size;
  Pixels_.assign(static_cast<size_t>(Canvas.Width) * static_cast<size_t>(Canvas.Height), 0);
  TBoxCanvas Picture{Pixels_.data(), Canvas.Width, Canvas.Height, Canvas.Width};
  DrawMessageBox(Layout_, State_, *Font_, Picture);
  const int Pitch = Canvas.Width * 4;
  if (Renderer_) {
    if (!Texture_ || TextureSize_ != Canvas) {
      if (Texture_) SDL_DestroyTexture(Texture_);
      Texture_ =
          SDL_CreateTexture(Renderer_, FramePixelFormat, SDL_TEXTUREACCESS_STREAMING, Canvas.Width, Canvas.Height);
      if (!Texture_) return false;
      TextureSize_ = Canvas;
    }
    SDL_UpdateTexture(Texture_, nullptr, Pixels_.data(), Pitch);
    SDL_RenderClear(Renderer_);
    SDL_RenderCopy(Renderer_, Texture_, nullptr, nullptr);
    SDL_RenderPresent(Renderer_);
    return true;
  }
  // Converted as the screen holds pixels (a 16-bit desktop's too).
  SDL_Surface* Source =
      SDL_CreateRGBSurfaceWithFormatFrom(Pixels_.data(), Canvas.Width, Canvas.Height, 32, Pitch, FramePixelFormat);
  if (!Source) return false;
  const bool Copied = SDL_BlitSurface(Source, nullptr, Screen, nullptr) == 0;
  SDL_FreeSurface(Source);
  return Copied && SDL_UpdateWindowSurface(Window_) == 0;
}

int32_t TOwnBox::ButtonUnder(int32_t X, int32_t Y) const {
  int Width = 0, Height = 0;
  SDL_GetWindowSize(Window_, &Width, &Height);
  if (Width <= 0 || Height <= 0) return -1;
  return ButtonAt(Layout_, X * Layout_.Size.Width / Width, Y * Layout_.Size.Height / Height);
}

void TOwnBox::Move(TBoxKey Key) {
  if (Key != TBoxKey::Next && Key != TBoxKey::Previous) return;
  State_.Focus = BoxKeyOutcome(Key, State_.Focus, Ids_, -1).Focus;
}

void TOwnBox::Press(TBoxKey Key, int& Chosen) {
  Chosen = BoxKeyOutcome(Key, State_.Focus, Ids_, Request_.EscapeIndex).Chosen;
}

void TOwnBox::Handle(const SDL_Event& Event, int& Chosen, bool& Closed) {
  const TBoxState Before = State_;
  switch (Event.type) {
    case SDL_WINDOWEVENT:
      if (Event.window.event == SDL_WINDOWEVENT_CLOSE) Closed = true;
      if (Event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || Event.window.event == SDL_WINDOWEVENT_LEAVE) {
        State_.Hovered = State_.Pressed = -1;
        PressedKey_ = SDLK_UNKNOWN;
      }
      if (Event.window.event == SDL_WINDOWEVENT_EXPOSED || Event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        Present();
      break;
    case SDL_KEYDOWN:
      // The focus moves as the key goes down (and repeats); answers wait for its release.
      if (!Event.key.repeat) PressedKey_ = Event.key.keysym.sym;
      Move(KeyFor(Event.key.keysym));
      break;
    case SDL_KEYUP:
      // Only the key that went down last answers (a modifier let go before it does not).
      if (Event.key.keysym.sym != PressedKey_) break;
      Press(KeyFor(Event.key.keysym), Chosen);
      PressedKey_ = SDLK_UNKNOWN;
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED: TrackGameController(Event); break;
    case SDL_CONTROLLERBUTTONDOWN:
      PressedPadButton_ = Event.cbutton.button;
      Move(BoxKeyForPad(PadButtonOf(Event.cbutton.button)));
      break;
    case SDL_CONTROLLERBUTTONUP:
      if (Event.cbutton.button != PressedPadButton_) break;
      Press(BoxKeyForPad(PadButtonOf(Event.cbutton.button)), Chosen);
      PressedPadButton_ = -1;
      break;
    case SDL_MOUSEMOTION:
      if (Event.motion.windowID == WindowId_) State_.Hovered = ButtonUnder(Event.motion.x, Event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (Event.button.button == SDL_BUTTON_LEFT && Event.button.windowID == WindowId_)
        State_.Pressed = ButtonUnder(Event.button.x, Event.button.y);
      break;
    case SDL_MOUSEBUTTONUP:
      if (Event.button.button == SDL_BUTTON_LEFT && State_.Pressed >= 0 &&
          ButtonUnder(Event.button.x, Event.button.y) == State_.Pressed)
        Chosen = State_.Pressed;
      State_.Pressed = -1;
      break;
    default: break;
  }
  if (State_.Focus != Before.Focus || State_.Hovered != Before.Hovered || State_.Pressed != Before.Pressed) Present();
}

int TOwnBox::Run(int& ButtonId) {
  ButtonId = -1;
  // The box's window is not the program's last: closing it must not end the program.
  const THintMeanwhile Stays(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (!Open()) return -1;
  for (;;) {
    SDL_Event Event;
    if (!SDL_WaitEventTimeout(&Event, WaitMs)) {
      if (TerminationRequested()) return SDL_SetError("ended by a signal");
      continue;
    }
    const bool Ours = Event.type == SDL_WINDOWEVENT ? Event.window.windowID == WindowId_ : IsInput(Event.type);
    if (!Ours) {
      Kept_.push_back(Event);
      continue;
    }
    int Chosen = -1;
    bool Closed = false;
    Handle(Event, Chosen, Closed);
    if (Closed) return 0;
    if (Chosen >= 0 && Chosen < static_cast<int>(Ids_.size())) {
      ButtonId = Ids_[static_cast<size_t>(Chosen)];
      return 0;
    }
  }
}

}  // namespace

int ShowOwnMessageBox(const TBoxRequest& Box, int& ButtonId) {
  TOwnBox Own(Box);
  return Own.Run(ButtonId);
}
