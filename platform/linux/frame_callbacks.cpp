// SPDX-License-Identifier: MIT
#include "platform/frame_callbacks.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <wayland-client-core.h>
#include <wayland-client-protocol.h>

#include <vector>

#include "platform/linux/runtime_library.h"

namespace {

// libwayland-client, which SDL's Wayland driver has loaded: a queue of our own beside SDL's, so
// that our callbacks are dispatched by us alone and SDL's events are never taken from it.
struct TWayland {
  decltype(&wl_display_create_queue) CreateQueue = nullptr;
  decltype(&wl_event_queue_destroy) DestroyQueue = nullptr;
  decltype(&wl_display_dispatch_queue_pending) DispatchPending = nullptr;
  decltype(&wl_proxy_create_wrapper) CreateWrapper = nullptr;
  decltype(&wl_proxy_wrapper_destroy) DestroyWrapper = nullptr;
  decltype(&wl_proxy_set_queue) SetQueue = nullptr;
  decltype(&wl_proxy_marshal_constructor) MarshalConstructor = nullptr;
  decltype(&wl_proxy_add_listener) AddListener = nullptr;
  decltype(&wl_proxy_destroy) Destroy = nullptr;
  const wl_interface* CallbackInterface = nullptr;
  bool Ready = false;
};

const TWayland& Wayland() {
  static const TWayland Loaded = [] {
    TWayland W;
    TRuntimeLibrary Library("libwayland-client.so.0");
    Library.Find("wl_display_create_queue", W.CreateQueue);
    Library.Find("wl_event_queue_destroy", W.DestroyQueue);
    Library.Find("wl_display_dispatch_queue_pending", W.DispatchPending);
    Library.Find("wl_proxy_create_wrapper", W.CreateWrapper);
    Library.Find("wl_proxy_wrapper_destroy", W.DestroyWrapper);
    Library.Find("wl_proxy_set_queue", W.SetQueue);
    Library.Find("wl_proxy_marshal_constructor", W.MarshalConstructor);
    Library.Find("wl_proxy_add_listener", W.AddListener);
    Library.Find("wl_proxy_destroy", W.Destroy);
    Library.Find("wl_callback_interface", W.CallbackInterface);
    W.Ready = Library.Missing().empty();
    return W;
  }();
  return Loaded;
}

class TWaylandFrameCallbacks final : public TFrameCallbacks {
 public:
  TWaylandFrameCallbacks(wl_display* Connection, wl_surface* Surface) : Display_(Connection) {
    const TWayland& W = Wayland();
    Queue_ = W.CreateQueue(Connection);
    Surface_ = static_cast<wl_proxy*>(W.CreateWrapper(Surface));
    if (Queue_ && Surface_) W.SetQueue(Surface_, Queue_);
  }
  ~TWaylandFrameCallbacks() override {
    const TWayland& W = Wayland();
    for (wl_proxy* Callback : Pending_) W.Destroy(Callback);
    if (Surface_) W.DestroyWrapper(Surface_);
    if (Queue_) W.DestroyQueue(Queue_);
  }
  TWaylandFrameCallbacks(const TWaylandFrameCallbacks&) = delete;
  TWaylandFrameCallbacks& operator=(const TWaylandFrameCallbacks&) = delete;

  bool Usable() const { return Queue_ && Surface_; }

  void BeforeHandOver() override {
    const TWayland& W = Wayland();
    wl_proxy* Callback = W.MarshalConstructor(Surface_, WL_SURFACE_FRAME, W.CallbackInterface, nullptr);
    if (!Callback) return;
    static const wl_callback_listener Listener{&TWaylandFrameCallbacks::OnDone};
    W.AddListener(Callback, reinterpret_cast<void (**)(void)>(const_cast<wl_callback_listener*>(&Listener)), this);
    Pending_.push_back(Callback);
  }

  void Collect(TRefreshBook& Book) override {
    Book_ = &Book;
    // What SDL has read from the connection for our queue; reading it is SDL's, as it pumps events.
    Wayland().DispatchPending(Display_, Queue_);
    Book_ = nullptr;
  }

 private:
  static void OnDone(void* Data, wl_callback* Callback, uint32_t Milliseconds) {
    auto& Self = *static_cast<TWaylandFrameCallbacks*>(Data);
    auto* Proxy = reinterpret_cast<wl_proxy*>(Callback);
    std::erase(Self.Pending_, Proxy);
    Wayland().Destroy(Proxy);
    if (Self.Book_) Self.Book_->Done(Milliseconds);
  }

  wl_display* Display_;
  wl_event_queue* Queue_ = nullptr;
  wl_proxy* Surface_ = nullptr;
  std::vector<wl_proxy*> Pending_;
  TRefreshBook* Book_ = nullptr;
};

}  // namespace

std::unique_ptr<TFrameCallbacks> MakeFrameCallbacks(SDL_Window* Shown) {
  SDL_SysWMinfo Info;
  SDL_VERSION(&Info.version);
  if (!Shown || !SDL_GetWindowWMInfo(Shown, &Info) || Info.subsystem != SDL_SYSWM_WAYLAND || !Wayland().Ready)
    return nullptr;
  auto Callbacks = std::make_unique<TWaylandFrameCallbacks>(Info.info.wl.display, Info.info.wl.surface);
  if (!Callbacks->Usable()) return nullptr;
  return Callbacks;
}
