// SPDX-License-Identifier: MIT
#include "platform/frame_callbacks.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <wayland-client-core.h>
#include <wayland-client-protocol.h>

#include <time.h>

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
    // One missing symbol leaves the whole table unusable, so code past this check calls the
    // pointers without testing each.
    W.Ready = Library.Missing().empty();
    return W;
  }();
  return Loaded;
}

// Asks for a frame callback before each hand-over, keeps it in Pending_ until the compositor
// answers, and passes the answer to the book given to Collect. The connection must outlive this
// object, whose destructor still uses it.
class TWaylandFrameCallbacks final : public TFrameCallbacks {
 public:
  TWaylandFrameCallbacks(wl_display* Connection, wl_surface* Surface) : Display_(Connection) {
    const TWayland& W = Wayland();
    Queue_ = W.CreateQueue(Connection);
    Surface_ = static_cast<wl_proxy*>(W.CreateWrapper(Surface));
    // Objects made through a proxy inherit its queue, so callbacks are born on ours. Setting the
    // queue on a wrapper leaves SDL's own surface proxy where it was.
    if (Queue_ && Surface_) W.SetQueue(Surface_, Queue_);
  }
  ~TWaylandFrameCallbacks() override {
    const TWayland& W = Wayland();
    // Unanswered callbacks and the wrapper go before the queue they are attached to.
    for (const TPending& Callback : Pending_) W.Destroy(Callback.Proxy);
    if (Surface_) W.DestroyWrapper(Surface_);
    if (Queue_) W.DestroyQueue(Queue_);
  }
  TWaylandFrameCallbacks(const TWaylandFrameCallbacks&) = delete;
  TWaylandFrameCallbacks& operator=(const TWaylandFrameCallbacks&) = delete;

  bool Usable() const { return Queue_ && Surface_; }

  void BeforeHandOver(bool Again) override {
    const TWayland& W = Wayland();
    // A frame request takes effect with the surface's next commit, hence before the hand-over. The
    // null holds the place of the new object's id.
    wl_proxy* Callback = W.MarshalConstructor(Surface_, WL_SURFACE_FRAME, W.CallbackInterface, nullptr);
    if (!Callback) return;
    // Static because libwayland keeps the pointer to the listener, not a copy.
    static const wl_callback_listener Listener{&TWaylandFrameCallbacks::OnDone};
    W.AddListener(Callback, reinterpret_cast<void (**)(void)>(const_cast<wl_callback_listener*>(&Listener)), this);
    Pending_.push_back({Callback, Again});
  }

  // The compositor's times are CLOCK_MONOTONIC's milliseconds (truncated: the middle of that one
  // is taken); the counter's clock is SDL's, read at the same moment as CLOCK_MONOTONIC for the two
  // to be matched.
  int64_t CounterAt(uint32_t Milliseconds) const override {
    timespec Now{};
    clock_gettime(CLOCK_MONOTONIC, &Now);
    const int64_t Counter = static_cast<int64_t>(SDL_GetPerformanceCounter());
    const int64_t Frequency = static_cast<int64_t>(SDL_GetPerformanceFrequency());
    // Cut to 32 bits like the compositor's time, so that the signed difference below survives the
    // wrap: 5 minus 4294967290 gives 11 ms.
    const auto NowMs = static_cast<uint32_t>(static_cast<uint64_t>(Now.tv_sec) * 1000 +
                                             static_cast<uint64_t>(Now.tv_nsec) / 1'000'000);
    // With now at 1000 ms and 300,000 ns, and Milliseconds 990: 300,000 + 10,000,000 - 500,000 =
    // 9,800,000 ns ago. A time still ahead comes out negative.
    const int64_t SinceNs = static_cast<int64_t>(Now.tv_nsec % 1'000'000) +
                            static_cast<int64_t>(static_cast<int32_t>(NowMs - Milliseconds)) * 1'000'000 - 500'000;
    // Reduced to microseconds before multiplying: at a frequency of 10^9, nanoseconds would
    // overflow 64 bits after about nine seconds.
    return Counter - SinceNs / 1000 * Frequency / 1'000'000;
  }

  void Collect(TRefreshBook& Book) override {
    // OnDone runs inside the dispatch below and is handed only this object, so the book is lent
    // through the field for just that call.
    Book_ = &Book;
    // What SDL has read from the connection for our queue; reading it is SDL's, as it pumps events.
    Wayland().DispatchPending(Display_, Queue_);
    Book_ = nullptr;
  }

 private:
  static void OnDone(void* Data, wl_callback* Callback, uint32_t Milliseconds) {
    auto& Self = *static_cast<TWaylandFrameCallbacks*>(Data);
    auto* Proxy = reinterpret_cast<wl_proxy*>(Callback);
    bool Again = false;
    // Taken off the list before the proxy is destroyed, or the destructor would destroy it again;
    // Again is saved from the entry as it goes.
    std::erase_if(Self.Pending_, [&](const TPending& Pending) {
      if (Pending.Proxy != Proxy) return false;
      Again = Pending.Again;
      return true;
    });
    Wayland().Destroy(Proxy);
    if (Self.Book_) Self.Book_->Done(Milliseconds, Again);
  }

  struct TPending {
    wl_proxy* Proxy;
    bool Again;
  };

  wl_display* Display_;
  wl_event_queue* Queue_ = nullptr;
  wl_proxy* Surface_ = nullptr;
  std::vector<TPending> Pending_;
  TRefreshBook* Book_ = nullptr;
};

}  // namespace

std::unique_ptr<TFrameCallbacks> MakeFrameCallbacks(SDL_Window* Shown) {
  SDL_SysWMinfo Info;
  // SDL fills in the window's details only if told which version of the structure it is given.
  SDL_VERSION(&Info.version);
  // Wayland() comes last, so libwayland is not loaded for a window of another system.
  if (!Shown || !SDL_GetWindowWMInfo(Shown, &Info) || Info.subsystem != SDL_SYSWM_WAYLAND || !Wayland().Ready)
    return nullptr;
  auto Callbacks = std::make_unique<TWaylandFrameCallbacks>(Info.info.wl.display, Info.info.wl.surface);
  // A half-made object frees in its destructor whichever of the queue and wrapper it got.
  if (!Callbacks->Usable()) return nullptr;
  return Callbacks;
}
