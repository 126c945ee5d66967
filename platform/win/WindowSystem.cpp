// Window table, messages, tree and z-order, position, focus, activation and capture.
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/win/Machine.h"
#include "platform/win/WindowSystemImpl.h"

namespace win {
namespace detail {

// The one System of the process, built on first use; the window table, the z-order lists, focus,
// activation, capture, locks, timers and the dispatch stack all live in it.
System& Sys() {
  static System s;
  return s;
}

// Handle 0 and handles of other processes give nullptr. Callers look a window up again after each
// SendMessage, because a handler may destroy it and leave an earlier pointer dangling.
Wnd* Find(HWND hwnd) {
  if (hwnd == 0) return nullptr;
  auto& m = Sys().wnds;
  auto it = m.find(hwnd);
  return it == m.end() ? nullptr : it->second.get();
}

// Every caller here sets both flags together; no smaller damage area is recorded by this file.
void MarkScreenDirty() {
  Sys().screen_dirty = true;
  Sys().damage_all = true;
}

// Adds each ancestor's client origin while the chain is made of WS_CHILD links, ending with the
// top-level ancestor, whose rc is already in screen coordinates. Example: a child at
// (10,5)-(110,55) in a top-level window at (200,100) gives (210,105)-(310,155). A top-level window
// returns its rc unchanged.
RECT ScreenRectOf(const Wnd& w) {
  RECT r = w.rc;
  for (Wnd* p = Find(w.parent); p && (w.style & WS_CHILD); p = (p->style & WS_CHILD) ? Find(p->parent) : nullptr) {
    r.left += p->rc.left;
    r.right += p->rc.left;
    r.top += p->rc.top;
    r.bottom += p->rc.top;
  }
  return r;
}

// Runs once per start. UseHeadless and UseSdl clear `started` so that the monitors, post handler,
// input polling and idle painting are installed again for the new backend. With no backend chosen
// yet, it falls back to the headless one with default monitors.
void EnsureStarted() {
  System& s = Sys();
  if (s.started) return;
  s.started = true;
  if (!s.backend) s.backend = MakeHeadlessBackend({});
  s.monitors = s.backend->Monitors();
  // Messages that other processes post here are dropped if the target window has gone by the time
  // they arrive.
  machine::SetPostHandler([](HWND h, UINT m, WPARAM w, LPARAM l) {
    // Delivered in order with the process's own posted messages.
    if (Find(h)) SendMessage(h, m, w, l);
  });
  EventLoop& loop = EventLoop::Instance();
  loop.SetInputSource([] {
    if (Sys().backend) Sys().backend->Poll();
  }, Sys().backend->IsSdl() ? 5 : 1000);
  loop.SetIdleHandler([] { PaintPending(); });
}

namespace {

// Folds only ASCII a–z, so class and property names match case-insensitively for ASCII letters
// only; UTF-8 bytes pass unchanged.
std::string Upper(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return r;
}

// A WS_CHILD window whose parent is no longer in the table falls back to the top-level list.
std::vector<HWND>& SiblingList(Wnd& w) {
  if ((w.style & WS_CHILD) && Find(w.parent)) return Find(w.parent)->children;
  return Sys().tops;
}

void Unlink(Wnd& w) {
  auto& list = SiblingList(w);
  list.erase(std::remove(list.begin(), list.end(), w.h), list.end());
}

// Only top-level windows form the topmost band; WS_EX_TOPMOST on a child is ignored.
bool IsTopmost(HWND h) {
  Wnd* w = Find(h);
  return w && !(w->style & WS_CHILD) && (w->ex_style & WS_EX_TOPMOST);
}

// Puts a window at the top of its band (children: of its siblings).
void BringToTop(Wnd& w) {
  auto& list = SiblingList(w);
  list.erase(std::remove(list.begin(), list.end(), w.h), list.end());
  // A non-topmost top-level window goes just below the leading run of topmost windows; topmost
  // windows and children go to index 0. Example: tops [T1*, T2*, A, B], where * marks topmost;
  // raising B gives [T1*, T2*, B, A].
  std::size_t pos = 0;
  if (!(w.style & WS_CHILD) && !(w.ex_style & WS_EX_TOPMOST))
    while (pos < list.size() && IsTopmost(list[pos])) ++pos;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(pos), w.h);
  MarkScreenDirty();
}

// HWND_BOTTOM appends the window. A handle not found in the list puts it at index 0, with no check
// of the topmost band.
void InsertAfter(Wnd& w, HWND after) {
  auto& list = SiblingList(w);
  list.erase(std::remove(list.begin(), list.end(), w.h), list.end());
  if (after == HWND_BOTTOM) {
    list.push_back(w.h);
  } else {
    auto it = std::find(list.begin(), list.end(), after);
    if (it == list.end()) list.insert(list.begin(), w.h);
    else list.insert(it + 1, w.h);
  }
  MarkScreenDirty();
}

// Keeps owned windows above their owner after the owner moved up.
void RaiseOwned(Wnd& owner) {
  // Collects the directly owned windows top first, then raises them from the bottom-most one up,
  // so their order is kept. Example: [X, O1, Owner, O2] becomes [O1, O2, X, Owner].
  std::vector<HWND> owned;
  for (HWND t : Sys().tops) {
    Wnd* o = Find(t);
    if (o && o->owner == owner.h && t != owner.h) owned.push_back(t);
  }
  for (auto it = owned.rbegin(); it != owned.rend(); ++it)
    if (Wnd* o = Find(*it)) BringToTop(*o);
}

// The window itself counts. Only WS_CHILD parent links are followed, so ownership never makes one
// window "within" another. h = 0 gives false.
bool IsWithin(HWND h, HWND ancestor) {
  for (Wnd* w = Find(h); w; w = (w->style & WS_CHILD) ? Find(w->parent) : nullptr)
    if (w->h == ancestor) return true;
  return false;
}

bool Visible(const Wnd& w) { return (w.style & WS_VISIBLE) != 0; }

// The window that takes activation when `leaving` stops being active.
HWND NextToActivate(HWND leaving) {
  Wnd* w = Find(leaving);
  if (w && w->owner) {
    Wnd* o = Find(w->owner);
    if (o && Visible(*o) && !(o->style & WS_DISABLED) && !o->destroying) return o->h;
  }
  for (HWND t : Sys().tops) {
    Wnd* c = Find(t);
    if (t != leaving && c && Visible(*c) && !(c->style & WS_DISABLED) && !c->destroying &&
        !(c->ex_style & WS_EX_NOACTIVATE))
      return t;
  }
  return 0;
}

// Does nothing unless `leaving` is active. When a successor exists, SetActiveWindow sends the
// deactivation messages to `leaving`. Otherwise `active` is cleared before they are sent, and any
// focus inside `leaving` is dropped.
void Deactivate(HWND leaving) {
  if (Sys().active != leaving) return;
  HWND next = NextToActivate(leaving);
  if (next) {
    SetActiveWindow(next);
  } else {
    Sys().active = 0;
    if (Find(leaving)) {
      SendMessage(leaving, WM_NCACTIVATE, 0, 0);
      SendMessage(leaving, WM_ACTIVATE, WA_INACTIVE, 0);
    }
    if (Sys().focus && IsWithin(Sys().focus, leaving)) SetFocus(0);
  }
}

// `destroying` is set before WM_DESTROY, so SetFocus and SetActiveWindow refuse the window from
// inside its handler. The parent gets WM_DESTROY before its children, which are walked over a copy
// because handlers may change the list. Children already being destroyed are skipped.
void DestroyTree(HWND h) {
  Wnd* w = Find(h);
  if (!w) return;
  w->destroying = true;
  SendMessage(h, WM_DESTROY, 0, 0);
  w = Find(h);
  if (!w) return;
  std::vector<HWND> kids = w->children;
  for (HWND k : kids) {
    Wnd* kw = Find(k);
    if (kw && !kw->destroying) DestroyTree(k);
  }
}

// Children are removed first, depth first, so WM_NCDESTROY reaches them before their parent.
// Afterwards the window's timers, its references in the shared state, its surface, its machine
// handle and finally its table entry are released, with the window looked up again after each step
// that can run handlers.
void Remove(HWND h) {
  Wnd* w = Find(h);
  if (!w) return;
  std::vector<HWND> kids = w->children;
  for (HWND k : kids) Remove(k);
  w = Find(h);
  if (!w) return;
  SendMessage(h, WM_NCDESTROY, 0, 0);
  System& s = Sys();
  for (auto it = s.window_timers.begin(); it != s.window_timers.end();) {
    if (it->first.first == h) {
      EventLoop::Instance().KillTimer(it->second);
      it = s.window_timers.erase(it);
    } else {
      ++it;
    }
  }
  if (s.focus == h) s.focus = 0;
  if (s.capture == h) s.capture = 0;
  if (s.active == h) s.active = 0;
  // Only the single lock is cleared here; windows pushed on the nested lock stack stay there,
  // which is why the release handler may receive dead handles.
  if (s.locked == h) s.locked = 0;
  if (s.last_down_hwnd == h) s.last_down_hwnd = 0;
  w = Find(h);
  if (!w) return;
  Unlink(*w);
  if (w->surface) cairo_surface_destroy(w->surface);
  machine::ReleaseHandle(h);
  s.wnds.erase(h);
  MarkScreenDirty();
}

// The RAII push and pop keep CurrentMsg and SetActiveWindow's click test pointing at the innermost
// SendMessage, even when a procedure leaves by an exception.
struct DispatchScope {
  explicit DispatchScope(const MSG& m) { Sys().dispatch.push_back(m); }
  ~DispatchScope() { Sys().dispatch.pop_back(); }
};

}  // namespace
}  // namespace detail

using namespace detail;

// ---------------------------------------------------------------------------------------
void UseHeadless(std::vector<RECT> monitors) {
  System& s = Sys();
  s.backend = MakeHeadlessBackend(std::move(monitors));
  s.monitors = s.backend->Monitors();
  s.started = false;
  EnsureStarted();
  MarkScreenDirty();
}

// On failure nothing is changed, so the previous backend stays in use.
bool UseSdl(std::string* error) {
  auto b = MakeSdlBackend(error);
  if (!b) return false;
  System& s = Sys();
  s.backend = std::move(b);
  s.monitors = s.backend->Monitors();
  s.started = false;
  EnsureStarted();
  MarkScreenDirty();
  return true;
}

bool UsingSdl() { return Sys().backend && Sys().backend->IsSdl(); }

// Walks a copy of `tops`, because DestroyWindow edits that list; owned windows go with their
// owners. Registered classes are not cleared.
void Shutdown() {
  System& s = Sys();
  std::vector<HWND> tops = s.tops;
  for (HWND t : tops) DestroyWindow(t);
  s.backend.reset();
  if (s.screen) cairo_surface_destroy(s.screen);
  s.screen = nullptr;
  s.started = false;
  s.focus = s.active = s.capture = s.locked = 0;
  s.nested_level = 0;
  s.nested_held = false;
  s.nested_stack.clear();
  s.nested_release = nullptr;
  std::memset(s.keys, 0, sizeof s.keys);
  s.ll_hook = nullptr;
  EventLoop::Instance().SetInputSource(nullptr, 0);
  EventLoop::Instance().SetIdleHandler(nullptr);
}

// Registering the same name again, in any ASCII case, replaces the class. The stored name keeps
// the caller's case, and GetClassName returns that.
bool RegisterClass(const WNDCLASS& cls) {
  if (cls.name.empty()) return false;
  Sys().classes[Upper(cls.name)] = cls;
  return true;
}

HWND CreateWindowEx(std::uint32_t exStyle, std::string_view className, std::string_view windowName,
                    std::uint32_t style, int x, int y, int cx, int cy, HWND hwndParent, std::intptr_t id,
                    void* createParams) {
  EnsureStarted();
  System& s = Sys();
  auto cit = s.classes.find(Upper(className));
  if (cit == s.classes.end()) return 0;
  // A child needs a live parent; a non-child may pass 0 or any handle as its owner.
  if ((style & WS_CHILD) && !Find(hwndParent)) return 0;
  auto w = std::make_unique<Wnd>();
  HWND h = machine::AllocateHandle();
  w->h = h;
  w->cls = cit->second.name;
  w->proc = cit->second.proc ? cit->second.proc : &DefWindowProc;
  w->cls_style = cit->second.style;
  w->background = cit->second.background;
  w->cursor = cit->second.cursor;
  // Creation runs hidden; WS_VISIBLE is applied at the end through ShowWindow, which sends
  // WM_SHOWWINDOW and may activate the window.
  w->style = style & ~WS_VISIBLE;
  w->ex_style = exStyle;
  w->id = id;
  // Negative sizes clamp to zero: cx = -5 gives width 0.
  w->rc = RECT{x, y, x + std::max(cx, 0), y + std::max(cy, 0)};
  w->text = std::string(windowName);
  // The owner is taken as the top-level ancestor, so passing a child button makes that button's
  // top-level window the owner.
  if (style & WS_CHILD) w->parent = hwndParent;
  else if (hwndParent) w->owner = GetTopLevel(hwndParent);
  Wnd& ref = *w;
  s.wnds.emplace(h, std::move(w));
  // The window enters the z-order before WM_NCCREATE, so GetWindow and the sibling lists already
  // include it in creation handlers.
  BringToTop(ref);
  if (!(style & WS_CHILD) && ref.owner) {
    // An owned window starts above its owner.
    if (Wnd* o = Find(ref.owner)) RaiseOwned(*o);
  }
  CREATESTRUCT cs;
  cs.createParams = createParams;
  cs.hwndParent = hwndParent;
  cs.style = style;
  cs.exStyle = exStyle;
  cs.x = x;
  cs.y = y;
  cs.cx = cx;
  cs.cy = cy;
  cs.name = std::string(windowName);
  cs.className = std::string(className);
  // A procedure must return nonzero for WM_NCCREATE, as DefWindowProc does; otherwise the window
  // is destroyed and 0 returned. The short-circuit skips WM_CREATE in that case.
  if (SendMessage(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) == 0 ||
      SendMessage(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(h);
    return 0;
  }
  if (!Find(h)) return 0;
  // The first WM_SIZE and WM_MOVE carry the values packed by MAKELPARAM. Each step checks that a
  // handler has not destroyed the window.
  SendMessage(h, WM_SIZE, 0, MAKELPARAM(ref.rc.Width(), ref.rc.Height()));
  if (!Find(h)) return 0;
  SendMessage(h, WM_MOVE, 0, MAKELPARAM(ref.rc.left, ref.rc.top));
  if (Find(h) && (style & WS_VISIBLE)) ShowWindow(h, SW_SHOW);
  return Find(h) ? h : 0;
}

bool DestroyWindow(HWND h) {
  Wnd* w = Find(h);
  if (!w) return false;
  // A nested call while destruction is under way returns true and does nothing.
  if (w->destroying) return true;
  System& s = Sys();
  // Owned windows go first, as they cannot outlive their owner.
  if (!(w->style & WS_CHILD)) {
    std::vector<HWND> owned;
    for (HWND t : s.tops)
      if (Wnd* o = Find(t); o && o->owner == h) owned.push_back(t);
    for (HWND o : owned) DestroyWindow(o);
  }
  w = Find(h);
  if (!w || w->destroying) return true;
  w->destroying = true;
  bool was_visible = Visible(*w);
  // The window is hidden at once, so hit testing, NextToActivate and painting skip it while its
  // handlers still run.
  w->style &= ~WS_VISIBLE;
  if (was_visible) MarkScreenDirty();
  if (s.capture && IsWithin(s.capture, h)) ReleaseCapture();
  if (!(w->style & WS_CHILD) && s.active == h) Deactivate(h);
  if (s.focus && IsWithin(s.focus, h)) {
    HWND f = s.focus;
    s.focus = 0;
    // Focus is cleared before WM_KILLFOCUS, so GetFocus in that handler already returns 0.
    if (Find(f)) SendMessage(f, WM_KILLFOCUS, 0, 0);
  }
  w = Find(h);
  if (!w) return true;
  w->destroying = false;  // DestroyTree marks it again and sends WM_DESTROY
  DestroyTree(h);
  Remove(h);
  return true;
}

// The desktop handle counts as a window. A handle owned by this process but absent from the table
// has been destroyed, so it is false.
bool IsWindow(HWND hwnd) {
  if (hwnd == 0) return false;
  if (hwnd == kDesktopWindow) return true;
  if (Find(hwnd)) return true;
  int pid = machine::OwnerPid(hwnd);
  if (pid == 0 || pid == getpid()) return false;
  return machine::IsLiveHandle(hwnd);
}

// Only the WS_CHILD chain is checked; a hidden owner does not hide its owned windows. Unknown
// handles give false.
bool IsWindowVisible(HWND hwnd) {
  for (Wnd* w = Find(hwnd); w; w = (w->style & WS_CHILD) ? Find(w->parent) : nullptr)
    if (!Visible(*w)) return false;
  return Find(hwnd) != nullptr;
}

bool IsWindowEnabled(HWND hwnd) {
  Wnd* w = Find(hwnd);
  return w && !(w->style & WS_DISABLED);
}

// The parent itself is excluded, and owned windows are never children.
bool IsChild(HWND parent, HWND hwnd) { return hwnd != parent && IsWithin(hwnd, parent); }

std::uint32_t GetWindowThreadProcessId(HWND hwnd, std::uint32_t* pid) {
  std::uint32_t p = 0;
  if (Find(hwnd)) p = static_cast<std::uint32_t>(getpid());
  else if (IsWindow(hwnd)) p = static_cast<std::uint32_t>(machine::OwnerPid(hwnd));
  if (pid) *pid = p;
  return p;  // one UI thread per process: the thread is named by the process
}

std::vector<HWND> TopLevelWindows() { return Sys().tops; }

// ---------------------------------------------------------------------------------------
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Wnd* w = Find(hwnd);
  if (!w || !w->proc) return 0;
  MSG m;
  m.hwnd = hwnd;
  m.message = msg;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = Sys().last_input_time;
  m.pt = Sys().cursor_pos;
  DispatchScope scope(m);
  return w->proc(hwnd, msg, wParam, lParam);
}

// Local posts check the window again when they are delivered. A remote post is refused for unowned
// handles, for dead ones, and for handles of this process that are no longer in the table.
bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (Find(hwnd)) {
    EventLoop::Instance().Post([=] {
      if (Find(hwnd)) SendMessage(hwnd, msg, wParam, lParam);
    });
    return true;
  }
  int pid = machine::OwnerPid(hwnd);
  if (pid == 0 || pid == getpid() || !machine::IsLiveHandle(hwnd)) return false;
  return machine::PostToProcess(pid, hwnd, msg, wParam, lParam);
}

// No DispatchScope is pushed, so CurrentMsg keeps showing the message of the enclosing
// SendMessage.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!proc) return 0;
  return proc(hwnd, msg, wParam, lParam);
}

UINT RegisterWindowMessage(std::string_view name) { return machine::RegisterMessage(name); }

// With nothing being dispatched, a default-built MSG is returned.
const MSG& CurrentMsg() {
  static MSG none;
  auto& d = Sys().dispatch;
  return d.empty() ? none : d.back();
}

std::uint32_t GetMessageTime() { return Sys().last_input_time; }

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Wnd* w = Find(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_NCCREATE:
      return 1;
    case WM_PAINT: {
      PaintContext pc;
      if (BeginPaint(hwnd, &pc)) EndPaint(hwnd, &pc);
      return 0;
    }
    // The fill uses the SOURCE operator, so alpha is replaced rather than blended. COLORREF
    // 0x00BBGGRR maps to cairo's 0..1 range; for example 0x00FF8000 gives r 0, g about 0.502, b
    // 1.0. A background of -1 draws nothing and returns 0, so `erased` stays false.
    case WM_ERASEBKGND: {
      auto* pc = reinterpret_cast<PaintContext*>(wParam);
      if (!pc || !pc->cr || w->background == -1) return 0;
      COLORREF c = TranslateColor(w->background);
      cairo_save(pc->cr);
      cairo_set_operator(pc->cr, CAIRO_OPERATOR_SOURCE);
      cairo_set_source_rgb(pc->cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
      cairo_paint(pc->cr);
      cairo_restore(pc->cr);
      w->background_filled = true;
      return 1;
    }
    case WM_SETTEXT:
      w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      return 1;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_GETTEXT: {
      // wParam is the buffer size, including the terminator. Text "Hello" with wParam 4 copies
      // "Hel" and returns 3; wParam 0 copies nothing.
      if (wParam == 0 || !lParam) return 0;
      std::size_t n = std::min<std::size_t>(w->text.size(), wParam - 1);
      std::memcpy(reinterpret_cast<char*>(lParam), w->text.data(), n);
      reinterpret_cast<char*>(lParam)[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_MOUSEACTIVATE: {
      // A child first asks its parent chain, and the first nonzero answer wins. Otherwise the
      // answer is MA_NOACTIVATE when the top-level window has WS_EX_NOACTIVATE.
      if ((w->style & WS_CHILD) && w->parent) {
        LRESULT r = SendMessage(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
        if (r) return r;
      }
      return (GetTopLevel(hwnd) && (Find(GetTopLevel(hwnd))->ex_style & WS_EX_NOACTIVATE)) ? MA_NOACTIVATE
                                                                                           : MA_ACTIVATE;
    }
    case WM_ACTIVATE:
      // On activation the window takes the focus unless the focus is already inside it, so a
      // focused child keeps it across reactivation.
      if (LOWORD(wParam) != WA_INACTIVE && !IsWithin(Sys().focus, hwnd)) SetFocus(hwnd);
      return 0;
    case WM_NCACTIVATE:
      return 1;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    // WM_MOVE and WM_SIZE come only from here. SetWindowPos adds NOMOVE and NOSIZE when nothing
    // changed, and a procedure that does not forward WM_WINDOWPOSCHANGED gets neither message.
    case WM_WINDOWPOSCHANGED: {
      auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
      if (!wp) return 0;
      if (!(wp->flags & SWP_NOMOVE)) SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(w->rc.left, w->rc.top));
      if (Find(hwnd) && !(wp->flags & SWP_NOSIZE))
        SendMessage(hwnd, WM_SIZE, 0, MAKELPARAM(w->rc.Width(), w->rc.Height()));
      return 0;
    }
    case WM_PRINT: {
      auto* pc = reinterpret_cast<PaintContext*>(wParam);
      if (!pc || !pc->cr) return 0;
      if ((lParam & PRF_CHECKVISIBLE) && !IsWindowVisible(hwnd)) return 0;
      // The window's last painted surface is copied at its client origin; a window that has never
      // painted contributes nothing.
      if (w->surface) {
        cairo_save(pc->cr);
        cairo_set_source_surface(pc->cr, w->surface, 0, 0);
        cairo_paint(pc->cr);
        cairo_restore(pc->cr);
      }
      // Children are stored top first, so they are drawn in reverse, bottom to top, each
      // translated and clipped to its own rectangle. Children check only their own WS_VISIBLE, so
      // PRF_CHECKVISIBLE is dropped for them.
      if (lParam & PRF_CHILDREN) {
        std::vector<HWND> kids = w->children;
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
          Wnd* k = Find(*it);
          if (!k || !Visible(*k)) continue;
          cairo_save(pc->cr);
          cairo_translate(pc->cr, k->rc.left, k->rc.top);
          cairo_rectangle(pc->cr, 0, 0, k->rc.Width(), k->rc.Height());
          cairo_clip(pc->cr);
          SendMessage(*it, WM_PRINT, wParam, lParam & ~PRF_CHECKVISIBLE);
          cairo_restore(pc->cr);
        }
      }
      return 0;
    }
    default:
      return 0;
  }
}

// ---------------------------------------------------------------------------------------
WNDPROC GetWindowProc(HWND hwnd) {
  Wnd* w = Find(hwnd);
  return w ? w->proc : nullptr;
}

WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc) {
  Wnd* w = Find(hwnd);
  // A null procedure is refused: nullptr is returned and the current procedure stays.
  if (!w || !proc) return nullptr;
  WNDPROC old = w->proc;
  w->proc = proc;
  return old;
}

std::intptr_t GetWindowLong(HWND hwnd, int index) {
  Wnd* w = Find(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_STYLE: return static_cast<std::intptr_t>(w->style);
    case GWL_EXSTYLE: return static_cast<std::intptr_t>(w->ex_style);
    case GWL_ID: return w->id;
    case GWL_USERDATA: return w->user;
    default: return 0;
  }
}

std::intptr_t SetWindowLong(HWND hwnd, int index, std::intptr_t value) {
  Wnd* w = Find(hwnd);
  if (!w) return 0;
  // The old value is read before any change; unknown indexes return 0 and change nothing.
  std::intptr_t old = GetWindowLong(hwnd, index);
  switch (index) {
    case GWL_STYLE: {
      std::uint32_t v = static_cast<std::uint32_t>(value);
      bool was_child = (w->style & WS_CHILD) != 0;
      bool child = (v & WS_CHILD) && Find(w->parent);
      // A top-level window cannot become a child without a parent, so WS_CHILD is dropped. A child
      // whose parent has vanished becomes top-level through the branch below.
      if (!was_child && (v & WS_CHILD) && !Find(w->parent)) v &= ~WS_CHILD;  // no parent to live in
      if (was_child != child) {
        // Moves between the parent's child list and the top-level list, staying in place.
        RECT screen = ScreenRectOf(*w);
        Unlink(*w);
        if (!child) {
          w->rc = screen;
          w->owner = 0;
        }
        w->style = v;
        // The style is updated first, so SiblingList picks the new list when the window is
        // relinked.
        BringToTop(*w);
      } else {
        w->style = v;
      }
      MarkScreenDirty();
      break;
    }
    // Setting WS_EX_TOPMOST here does not move the window into the topmost band; SetWindowPos with
    // HWND_TOPMOST does.
    case GWL_EXSTYLE: w->ex_style = static_cast<std::uint32_t>(value); break;
    case GWL_ID: w->id = value; break;
    case GWL_USERDATA: w->user = value; break;
    default: return 0;
  }
  return old;
}

std::string GetWindowText(HWND hwnd) {
  Wnd* w = Find(hwnd);
  return w ? w->text : std::string();
}

bool SetWindowText(HWND hwnd, std::string_view text) {
  if (!Find(hwnd)) return false;
  // The string_view may not be NUL-terminated, so a terminated copy is handed to WM_SETTEXT. The
  // repaint is requested even when the handler returns 0.
  std::string copy(text);
  bool ok = SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str())) != 0;
  InvalidateRect(hwnd, nullptr, true);
  return ok;
}

std::string GetClassName(HWND hwnd) {
  Wnd* w = Find(hwnd);
  return w ? w->cls : std::string();
}

bool SetProp(HWND hwnd, std::string_view name, std::intptr_t value) {
  Wnd* w = Find(hwnd);
  // Names are folded to ASCII upper case; an empty name is refused. A stored 0 cannot be told
  // apart from an absent property by GetProp.
  if (!w || name.empty()) return false;
  w->props[Upper(name)] = value;
  return true;
}

std::intptr_t GetProp(HWND hwnd, std::string_view name) {
  Wnd* w = Find(hwnd);
  if (!w) return 0;
  auto it = w->props.find(Upper(name));
  return it == w->props.end() ? 0 : it->second;
}

std::intptr_t RemoveProp(HWND hwnd, std::string_view name) {
  Wnd* w = Find(hwnd);
  if (!w) return 0;
  auto it = w->props.find(Upper(name));
  if (it == w->props.end()) return 0;
  std::intptr_t v = it->second;
  w->props.erase(it);
  return v;
}

// ---------------------------------------------------------------------------------------
HWND GetParent(HWND hwnd) {
  Wnd* w = Find(hwnd);
  if (!w) return 0;
  return (w->style & WS_CHILD) ? w->parent : w->owner;
}

HWND GetOwner(HWND hwnd) {
  Wnd* w = Find(hwnd);
  return w && !(w->style & WS_CHILD) ? w->owner : 0;
}

HWND SetOwner(HWND hwnd, HWND owner) {
  Wnd* w = Find(hwnd);
  if (!w || (w->style & WS_CHILD) || hwnd == owner || (owner && !Find(owner))) return 0;
  // An owner chain must not come back to the window.
  for (HWND o = owner; o; o = Find(o) ? Find(o)->owner : 0)
    if (o == hwnd) return 0;
  HWND old = w->owner;
  w->owner = owner;
  // Owned windows stay above their owner: one below it moves to just above it.
  auto& tops = Sys().tops;
  auto self = std::find(tops.begin(), tops.end(), hwnd);
  auto owner_at = std::find(tops.begin(), tops.end(), owner);
  // Only a window standing below its new owner is moved, to just above it. Example: [A, Owner, B,
  // W] becomes [A, W, Owner, B]. The window's own owned windows stay where they are.
  if (owner && self != tops.end() && owner_at != tops.end() && self > owner_at) {
    tops.erase(self);
    tops.insert(std::find(tops.begin(), tops.end(), owner), hwnd);
    MarkScreenDirty();
  }
  return old;
}

HWND SetParent(HWND hwnd, HWND parent) {
  if (parent == kDesktopWindow) parent = 0;
  Wnd* w = Find(hwnd);
  // The desktop means "top-level". The call is refused when the new parent is hwnd itself or lies
  // inside hwnd.
  if (!w || hwnd == parent || (parent && !Find(parent)) || (parent && IsWithin(parent, hwnd))) return 0;
  // The stored parent field is returned, not the owner that GetParent reports for top-level
  // windows.
  HWND old = w->parent;
  RECT screen = ScreenRectOf(*w);
  Unlink(*w);
  // Becoming a child keeps rc as is, now relative to the new parent's client area; the owner is
  // not cleared.
  if (parent) {
    w->parent = parent;
    w->style |= WS_CHILD;
    w->style &= ~WS_POPUP;
  } else {
    // To the desktop: a top-level window where it was on the screen.
    w->parent = 0;
    w->style &= ~WS_CHILD;
    w->rc = screen;
  }
  BringToTop(*w);
  InvalidateRect(hwnd, nullptr, true);
  return old;
}

HWND GetTopLevel(HWND hwnd) {
  Wnd* w = Find(hwnd);
  while (w && (w->style & WS_CHILD) && Find(w->parent)) w = Find(w->parent);
  return w ? w->h : 0;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
  Wnd* w = Find(hwnd);
  if (!w) return 0;
  if (cmd == GW_OWNER) return GetOwner(hwnd);
  // Children are stored top first, so GW_CHILD gives the topmost child.
  if (cmd == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
  auto& list = SiblingList(*w);
  auto it = std::find(list.begin(), list.end(), hwnd);
  if (it == list.end()) return 0;
  switch (cmd) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    case GW_HWNDNEXT: return it + 1 == list.end() ? 0 : *(it + 1);
    case GW_HWNDPREV: return it == list.begin() ? 0 : *(it - 1);
    default: return 0;
  }
}

// Only this process's top-level windows are searched, hidden ones included, top of the z-order
// first. The class matches ignoring ASCII case; the title must match exactly.
HWND FindWindow(std::string_view className, std::string_view title) {
  for (HWND t : Sys().tops) {
    Wnd* w = Find(t);
    if (!w) continue;
    if (!className.empty() && Upper(className) != Upper(w->cls)) continue;
    if (!title.empty() && title != w->text) continue;
    return t;
  }
  return 0;
}

// ---------------------------------------------------------------------------------------
bool ShowWindow(HWND hwnd, int cmd) {
  Wnd* w = Find(hwnd);
  if (!w) return false;
  bool was = Visible(*w);
  // Any command other than SW_HIDE shows the window. The return value is the visibility before the
  // call.
  bool show = cmd != SW_HIDE;
  if (show != was) {
    SendMessage(hwnd, WM_SHOWWINDOW, show ? 1 : 0, 0);
    if (!Find(hwnd)) return was;
    // NOACTIVATE leaves activation to the check below, which also runs for a window that was
    // already visible, so SW_SHOW on a visible top-level window activates it again.
    SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  }
  w = Find(hwnd);
  if (!w) return was;
  bool top = !(w->style & WS_CHILD);
  if (show && top && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && !(w->ex_style & WS_EX_NOACTIVATE) &&
      !(w->style & WS_DISABLED))
    SetActiveWindow(hwnd);
  return was;
}

bool MoveWindow(HWND hwnd, int x, int y, int cx, int cy, bool repaint) {
  return SetWindowPos(hwnd, 0, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : static_cast<UINT>(SWP_NOREDRAW)));
}

bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  Wnd* w = Find(hwnd);
  if (!w) return false;
  WINDOWPOS wp{hwnd, insertAfter, x, y, cx, cy, flags};
  // The current values are filled in, so the WM_WINDOWPOSCHANGING handler sees real numbers. After
  // it returns, only `wp` is read, including any flags the handler changed.
  if (flags & SWP_NOMOVE) {
    wp.x = w->rc.left;
    wp.y = w->rc.top;
  }
  if (flags & SWP_NOSIZE) {
    wp.cx = w->rc.Width();
    wp.cy = w->rc.Height();
  }
  SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
  w = Find(hwnd);
  if (!w) return false;
  RECT old = w->rc;
  bool old_visible = Visible(*w);
  RECT before_screen = ScreenRectOf(*w);
  // A move keeps the size; the new size is then applied from the new corner. Example:
  // (10,10)-(110,60) moved to (50,20) with SWP_NOSIZE gives (50,20)-(150,70).
  if (!(wp.flags & SWP_NOMOVE)) {
    w->rc.right = wp.x + old.Width();
    w->rc.bottom = wp.y + old.Height();
    w->rc.left = wp.x;
    w->rc.top = wp.y;
  }
  if (!(wp.flags & SWP_NOSIZE)) {
    w->rc.right = w->rc.left + std::max(wp.cx, 0);
    w->rc.bottom = w->rc.top + std::max(wp.cy, 0);
  }
  if (!(wp.flags & SWP_NOZORDER)) {
    bool top = !(w->style & WS_CHILD);
    // For a child, HWND_TOPMOST and HWND_NOTOPMOST act like HWND_TOP. Any other handle places the
    // window just below that sibling.
    if (wp.hwndInsertAfter == HWND_TOPMOST && top) {
      w->ex_style |= WS_EX_TOPMOST;
      BringToTop(*w);
    } else if (wp.hwndInsertAfter == HWND_NOTOPMOST && top) {
      w->ex_style &= ~WS_EX_TOPMOST;
      BringToTop(*w);
    } else if (wp.hwndInsertAfter == HWND_TOP || wp.hwndInsertAfter == HWND_TOPMOST ||
               wp.hwndInsertAfter == HWND_NOTOPMOST) {
      BringToTop(*w);
    } else {
      InsertAfter(*w, wp.hwndInsertAfter);
    }
  }
  if (wp.flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
  if (wp.flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
  bool moved = old.left != w->rc.left || old.top != w->rc.top;
  bool sized = old.Width() != w->rc.Width() || old.Height() != w->rc.Height();
  bool visible_changed = old_visible != Visible(*w);
  // Only a resize or becoming visible asks for a repaint; a plain move reuses the window's surface
  // and only recomposes the screen.
  if (sized || (visible_changed && Visible(*w))) InvalidateRect(hwnd, nullptr, true);
  if (moved || sized || visible_changed || !(wp.flags & SWP_NOZORDER)) MarkScreenDirty();
  (void)before_screen;
  WINDOWPOS done = wp;
  done.x = w->rc.left;
  done.y = w->rc.top;
  done.cx = w->rc.Width();
  done.cy = w->rc.Height();
  // Unchanged position or size adds NOMOVE or NOSIZE, so moving a window to where it already is
  // sends neither WM_MOVE nor WM_SIZE.
  if (!moved) done.flags |= SWP_NOMOVE;
  if (!sized) done.flags |= SWP_NOSIZE;
  // On hiding, capture inside the window is released. A top-level window hands activation on; a
  // child holding focus, or containing it, passes the focus to its parent.
  if (visible_changed && !Visible(*w)) {
    System& s = Sys();
    if (s.capture && IsWithin(s.capture, hwnd)) ReleaseCapture();
    if (!(w->style & WS_CHILD)) {
      if (s.active == hwnd) Deactivate(hwnd);
    } else if (s.focus && IsWithin(s.focus, hwnd)) {
      SetFocus(w->parent);
    }
  }
  if (Find(hwnd)) SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
  return true;
}

bool GetWindowRect(HWND hwnd, RECT* rect) {
  if (hwnd == kDesktopWindow && rect) {
    *rect = DesktopRect();
    return true;
  }
  Wnd* w = Find(hwnd);
  if (!w || !rect) return false;
  *rect = ScreenRectOf(*w);
  return true;
}

bool GetClientRect(HWND hwnd, RECT* rect) {
  if (hwnd == kDesktopWindow && rect) {
    RECT d = DesktopRect();
    *rect = RECT{0, 0, d.Width(), d.Height()};
    return true;
  }
  Wnd* w = Find(hwnd);
  if (!w || !rect) return false;
  *rect = RECT{0, 0, w->rc.Width(), w->rc.Height()};
  return true;
}

POINT ClientToScreen(HWND hwnd, POINT p) {
  Wnd* w = Find(hwnd);
  if (!w) return p;
  RECT r = ScreenRectOf(*w);
  return POINT{p.x + r.left, p.y + r.top};
}

POINT ScreenToClient(HWND hwnd, POINT p) {
  Wnd* w = Find(hwnd);
  if (!w) return p;
  RECT r = ScreenRectOf(*w);
  return POINT{p.x - r.left, p.y - r.top};
}

namespace {
HWND ChildFromPoint(Wnd& w, POINT client) {
  for (HWND k : w.children) {
    Wnd* c = Find(k);
    // Children are walked top first, so the topmost hit wins. Hidden and WS_EX_TRANSPARENT
    // children let the point fall to lower siblings or to the parent.
    if (!c || !Visible(*c) || (c->ex_style & WS_EX_TRANSPARENT) || !c->rc.Contains(client)) continue;
    // A disabled child takes no input: the click belongs to its parent.
    if (c->style & WS_DISABLED) return w.h;
    return ChildFromPoint(*c, POINT{client.x - c->rc.left, client.y - c->rc.top});
  }
  return w.h;
}
}  // namespace

HWND WindowFromPoint(POINT screen) {
  for (HWND t : Sys().tops) {
    Wnd* w = Find(t);
    // A disabled top-level window is still returned; only disabled children hand the point to
    // their parent.
    if (!w || !Visible(*w) || (w->ex_style & WS_EX_TRANSPARENT) || !w->rc.Contains(screen)) continue;
    return ChildFromPoint(*w, POINT{screen.x - w->rc.left, screen.y - w->rc.top});
  }
  return 0;
}

bool EnableWindow(HWND hwnd, bool enable) {
  Wnd* w = Find(hwnd);
  if (!w) return false;
  bool was_disabled = (w->style & WS_DISABLED) != 0;
  // No change means no WM_ENABLE; the return value is the disabled state before the call.
  // Disabling drops focus and capture held inside the window.
  if (enable == !was_disabled) return was_disabled;
  System& s = Sys();
  if (enable) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    if (s.focus && IsWithin(s.focus, hwnd)) SetFocus(0);
    if (s.capture && IsWithin(s.capture, hwnd)) ReleaseCapture();
  }
  if (Find(hwnd)) SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
  InvalidateRect(hwnd, nullptr, true);
  return was_disabled;
}

// ---------------------------------------------------------------------------------------
HWND SetFocus(HWND hwnd) {
  System& s = Sys();
  HWND old = s.focus;
  // Clearing the focus sends WM_KILLFOCUS with wParam 0.
  if (hwnd == 0) {
    s.focus = 0;
    if (old && Find(old)) SendMessage(old, WM_KILLFOCUS, 0, 0);
    return old;
  }
  Wnd* w = Find(hwnd);
  if (!w || w->destroying) return 0;
  // Refused when the window or any WS_CHILD ancestor is disabled.
  for (Wnd* a = w; a; a = (a->style & WS_CHILD) ? Find(a->parent) : nullptr)
    if (a->style & WS_DISABLED) return 0;
  HWND top = GetTopLevel(hwnd);
  // Activating the top-level window runs its WM_ACTIVATE, which under DefWindowProc may already
  // move the focus. Then `old` is read afresh.
  if (s.active != top) {
    SetActiveWindow(top);
    if (!Find(hwnd)) return 0;
  }
  old = s.focus;
  if (old == hwnd) return old;
  if (old && Find(old)) {
    SendMessage(old, WM_KILLFOCUS, hwnd, 0);
    if (s.focus != old) return old;  // the handler moved the focus itself
  }
  if (!Find(hwnd)) return 0;
  // `focus` is set before WM_SETFOCUS, so GetFocus inside that handler returns the new window.
  s.focus = hwnd;
  SendMessage(hwnd, WM_SETFOCUS, old, 0);
  return old;
}

HWND GetFocus() { return Sys().focus; }

HWND SetActiveWindow(HWND hwnd) {
  System& s = Sys();
  HWND top = GetTopLevel(hwnd);
  Wnd* w = Find(top);
  HWND old = s.active;
  if (!w || w->destroying) return 0;
  if (old == top) return old;
  // `active` is set before the old window hears of its deactivation. If those handlers activate
  // another window or destroy this one, the call stops there.
  s.active = top;
  if (old && Find(old)) {
    SendMessage(old, WM_NCACTIVATE, 0, 0);
    SendMessage(old, WM_ACTIVATE, WA_INACTIVE, top);
  }
  if (s.active != top || !Find(top)) return old;
  BringToTop(*w);
  RaiseOwned(*w);
  // WA_CLICKACTIVE is chosen only when the innermost message being dispatched is WM_MOUSEACTIVATE,
  // that is, when activation happens inside its handler.
  bool click = !s.dispatch.empty() && s.dispatch.back().message == WM_MOUSEACTIVATE;
  SendMessage(top, WM_NCACTIVATE, 1, 0);
  SendMessage(top, WM_ACTIVATE, click ? WA_CLICKACTIVE : WA_ACTIVE, old);
  // Keys go only to the active window: a focus left behind in another window is dropped.
  if (s.active == top && s.focus && !IsWithin(s.focus, top)) SetFocus(0);
  return old;
}

HWND GetActiveWindow() { return Sys().active; }

HWND SetCapture(HWND hwnd) {
  System& s = Sys();
  if (!Find(hwnd)) return 0;
  HWND old = s.capture;
  s.capture = hwnd;
  // The old capture window learns of the new one through lParam; setting the same window again
  // sends nothing.
  if (old && old != hwnd && Find(old)) SendMessage(old, WM_CAPTURECHANGED, 0, hwnd);
  return old;
}

bool ReleaseCapture() {
  System& s = Sys();
  HWND old = s.capture;
  s.capture = 0;
  if (old && Find(old)) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  return true;
}

HWND GetCapture() { return Sys().capture; }

// ---------------------------------------------------------------------------------------
std::uintptr_t SetTimer(HWND hwnd, std::uintptr_t idEvent, std::uint32_t elapseMs, TIMERPROC proc) {
  EventLoop& loop = EventLoop::Instance();
  System& s = Sys();
  if (hwnd) {
    if (!Find(hwnd)) return 0;
    auto key = std::make_pair(hwnd, idEvent);
    // One timer per (window, id): setting it again replaces the running timer. The return value is
    // idEvent, or 1 for idEvent 0.
    if (auto it = s.window_timers.find(key); it != s.window_timers.end()) loop.KillTimer(it->second);
    TimerId t = loop.AddTimer(elapseMs, [hwnd, idEvent, proc](TimerId self) {
      // The tick stops itself once the window is gone; Remove also kills the window's timers.
      if (!Find(hwnd)) {
        EventLoop::Instance().KillTimer(self);
        return;
      }
      auto now = static_cast<std::uint32_t>(EventLoop::Instance().NowMs());
      if (proc) proc(hwnd, WM_TIMER, idEvent, now);
      else SendMessage(hwnd, WM_TIMER, idEvent, 0);
    });
    s.window_timers[key] = t;
    return idEvent ? idEvent : 1;
  }
  if (!proc) return 0;
  // A windowless timer is named by the loop's TimerId, which reaches proc as idEvent and is what
  // KillTimer(0, id) expects.
  TimerId t = loop.AddTimer(elapseMs, [proc](TimerId self) {
    proc(0, WM_TIMER, self, static_cast<std::uint32_t>(EventLoop::Instance().NowMs()));
  });
  return t;
}

bool KillTimer(HWND hwnd, std::uintptr_t idEvent) {
  EventLoop& loop = EventLoop::Instance();
  if (hwnd == 0) return loop.KillTimer(static_cast<TimerId>(idEvent));
  auto& m = Sys().window_timers;
  auto it = m.find(std::make_pair(hwnd, idEvent));
  if (it == m.end()) return false;
  loop.KillTimer(it->second);
  m.erase(it);
  return true;
}

bool RunModalWindow(HWND hwnd, HWND owner) {
  if (!Find(hwnd)) return false;
  // An owner that was already disabled stays disabled afterwards; with no owner, nothing is
  // enabled again.
  bool owner_was_disabled = owner ? !IsWindowEnabled(owner) : true;
  if (owner) EnableWindow(owner, false);
  ShowWindow(hwnd, SW_SHOW);
  Sys().modal_stack.push_back(hwnd);
  // Pops the modal stack on every way out of the loop.
  struct Pop {
    ~Pop() { Sys().modal_stack.pop_back(); }
  } pop;
  // The loop ends when the window is destroyed or stops being visible, including through a hidden
  // WS_CHILD ancestor. True is returned either way.
  EventLoop::Instance().RunModal([hwnd] { return !Find(hwnd) || !IsWindowVisible(hwnd); });
  if (owner && Find(owner)) {
    if (!owner_was_disabled) EnableWindow(owner, true);
    // The owner is reactivated only if it is still visible.
    if (IsWindowVisible(owner)) SetActiveWindow(owner);
  }
  return true;
}

HWND GetModalWindow() {
  const auto& stack = Sys().modal_stack;
  return stack.empty() ? 0 : stack.back();
}

}  // namespace win
