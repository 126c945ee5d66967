// Painting of windows, composition of the screen image, the headless backend, cursors,
// monitors and system colours.
#include <algorithm>

#include "platform/win/WindowSystemImpl.h"

namespace win {
namespace detail {
namespace {

// Empty rectangles are skipped, so RECT{} can start an accumulation: Union(RECT{}, {10,10,20,20})
// is {10,10,20,20}. Two apart rectangles give their bounding box, which covers the gap between
// them too.
RECT Union(const RECT& a, const RECT& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

// When the rectangles do not overlap, the result is reset to RECT{}, so callers only need to test
// Empty().
RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (r.Empty()) return RECT{};
  return r;
}

// True when h, or any ancestor reached through parent links of WS_CHILD windows, is the window
// held by LockWindowUpdate. The walk stops at the first window without WS_CHILD.
bool Locked(HWND h) {
  HWND lock = Sys().locked;
  if (!lock) return false;
  for (Wnd* w = Find(h); w; w = (w->style & WS_CHILD) ? Find(w->parent) : nullptr)
    if (w->h == lock) return true;
  return false;
}

// Depth first, a parent before its children, children in reverse list order. A hidden window hides
// its whole subtree, so dirty children of a hidden parent are not collected.
void CollectDirty(HWND h, std::vector<HWND>& out) {
  Wnd* w = Find(h);
  if (!w || !(w->style & WS_VISIBLE)) return;
  if (!w->dirty.Empty()) out.push_back(h);
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) CollectDirty(*it, out);
}

// ox and oy are the parent's origin in screen-image coordinates, and w.rc is relative to the
// parent. Clips nest through save and restore, so each child is clipped to its parent as well.
void ComposeWindow(cairo_t* cr, Wnd& w, int ox, int oy) {
  if (!(w.style & WS_VISIBLE) || w.rc.Empty()) return;
  int x = ox + w.rc.left, y = oy + w.rc.top;
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w.rc.Width(), w.rc.Height());
  cairo_clip(cr);
  if (w.surface) {
    cairo_set_source_surface(cr, w.surface, x, y);
    // An opaque window is copied: the same pixels as blending, at a fraction of the cost.
    if (w.opaque) cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    // Children are blended over their parent whatever operator the parent used.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  }
  // The list is walked from the back, so the first child is drawn last, on top.
  for (auto it = w.children.rbegin(); it != w.children.rend(); ++it)
    if (Wnd* c = Find(*it)) ComposeWindow(cr, *c, x, y);
  cairo_restore(cr);
}

// Has no real screen: it keeps the monitor list, or one 1920x1080 monitor when none is given.
// Present and Poll do nothing, so the composed image stays in memory.
class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(std::vector<RECT> monitors) : m_monitors(std::move(monitors)) {
    if (m_monitors.empty()) m_monitors.push_back(RECT{0, 0, 1920, 1080});
  }
  std::vector<RECT> Monitors() override { return m_monitors; }
  void Present(cairo_surface_t*, const RECT&) override {}
  void Poll() override {}

 private:
  std::vector<RECT> m_monitors;
};

}  // namespace

void MarkScreenDirty(const RECT& screen) {
  System& s = Sys();
  s.screen_dirty = true;
  // Damage builds up as a bounding box in screen coordinates until Compose uses it.
  s.damage = Union(s.damage, screen);
}

std::unique_ptr<Backend> MakeHeadlessBackend(std::vector<RECT> monitors) {
  return std::make_unique<HeadlessBackend>(std::move(monitors));
}

// The screen image spans the union of the monitors. Monitors {0,0,1920,1080} and
// {1920,0,3840,1080} give a 3840x1080 image, and screen point (x,y) lands at (x-bounds.left,
// y-bounds.top). A new size recreates the image and forces a full redraw.
void Compose() {
  System& s = Sys();
  RECT bounds{};
  for (const RECT& m : s.monitors) bounds = Union(bounds, m);
  if (bounds.Empty()) bounds = RECT{0, 0, 1920, 1080};
  if (!s.screen || !(bounds == s.bounds)) {
    if (s.screen) cairo_surface_destroy(s.screen);
    s.screen = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bounds.Width(), bounds.Height());
    s.bounds = bounds;
    s.damage_all = true;
  }
  cairo_t* cr = cairo_create(s.screen);
  // When only some windows painted, only their area is composed again.
  if (!s.damage_all) {
    // Damage is in screen coordinates and is shifted to image coordinates. Empty damage clips
    // everything away, so nothing is redrawn, but the image is still presented.
    cairo_rectangle(cr, s.damage.left - bounds.left, s.damage.top - bounds.top, s.damage.Width(),
                    s.damage.Height());
    cairo_clip(cr);
  }
  // The damage is used up here, so marks made after this call count toward the next compose.
  s.damage = RECT{};
  s.damage_all = false;
  // What lies wholly under one opaque top-level window above it cannot be seen: it is
  // left out (forms stacked full-screen are the common case).
  auto covered = [&](const RECT& r, std::vector<HWND>::const_iterator above_end) {
    // Only windows ahead of above_end in tops, that is in front, are checked. An area split
    // between two covering windows is still drawn.
    for (auto it = s.tops.cbegin(); it != above_end; ++it) {
      const Wnd* a = Find(*it);
      if (a && a->opaque && a->surface && (a->style & WS_VISIBLE) && a->rc.left <= r.left && a->rc.top <= r.top &&
          a->rc.right >= r.right && a->rc.bottom >= r.bottom)
        return true;
    }
    return false;
  };
  // The desktop is filled only when no single opaque top-level window hides the whole image.
  // COLORREF keeps red in the low byte.
  if (!covered(bounds, s.tops.cend())) {
    COLORREF desk = GetSysColor(1);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, (desk & 0xFF) / 255.0, ((desk >> 8) & 0xFF) / 255.0, ((desk >> 16) & 0xFF) / 255.0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  }
  // Back to front. std::prev(it.base()) is the forward iterator of *it, so only windows in front
  // of it can hide it.
  for (auto it = s.tops.rbegin(); it != s.tops.rend(); ++it)
    if (Wnd* w = Find(*it); w && !covered(w->rc, std::prev(it.base())))
      ComposeWindow(cr, *w, -bounds.left, -bounds.top);
  cairo_destroy(cr);
  // Cairo must finish its writes before the backend reads the raw pixels.
  cairo_surface_flush(s.screen);
  s.screen_dirty = false;
  if (s.backend) s.backend->Present(s.screen, bounds);
}

}  // namespace detail

using namespace detail;

// rect is in the window's own coordinates and is clipped to it. For a 100x50 window,
// {80,40,200,90} becomes {80,40,100,50}. A rectangle outside the window returns true and marks
// nothing. The erase request stays set until the window is painted.
bool InvalidateRect(HWND hwnd, const RECT* rect, bool erase) {
  Wnd* w = Find(hwnd);
  if (!w) return false;
  RECT all{0, 0, w->rc.Width(), w->rc.Height()};
  RECT r = rect ? Intersect(*rect, all) : all;
  if (r.Empty()) return true;
  w->dirty = Union(w->dirty, r);
  w->dirty_erase = w->dirty_erase || erase;
  return true;
}

// A null rect clears everything. A rect that does not cover the whole dirty box changes nothing.
bool ValidateRect(HWND hwnd, const RECT* rect) {
  Wnd* w = Find(hwnd);
  if (!w) return false;
  // Partial validation keeps the bounding area: painting a little more is harmless.
  if (!rect || (rect->left <= w->dirty.left && rect->top <= w->dirty.top && rect->right >= w->dirty.right &&
                rect->bottom >= w->dirty.bottom)) {
    w->dirty = RECT{};
    w->dirty_erase = false;
  }
  return true;
}

// The surface matches the window size, at least 1x1. A new surface makes the whole surface the
// paint area and forces an erase. The dirty state is consumed before the erase message is sent.
// The context is clipped to the paint area. After this returns true, EndPaint must be called with
// the same pc.
bool BeginPaint(HWND hwnd, PaintContext* pc) {
  Wnd* w = Find(hwnd);
  if (!w || !pc) return false;
  int cx = std::max(w->rc.Width(), 1), cy = std::max(w->rc.Height(), 1);
  bool fresh = false;
  if (!w->surface || cairo_image_surface_get_width(w->surface) != cx ||
      cairo_image_surface_get_height(w->surface) != cy) {
    if (w->surface) cairo_surface_destroy(w->surface);
    w->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cx, cy);
    fresh = true;
  }
  RECT area = w->dirty.Empty() || fresh ? RECT{0, 0, cx, cy} : w->dirty;
  bool erase = w->dirty_erase || fresh;
  w->dirty = RECT{};
  w->dirty_erase = false;
  pc->hwnd = hwnd;
  pc->cr = cairo_create(w->surface);
  pc->rcPaint = area;
  cairo_rectangle(pc->cr, area.left, area.top, area.Width(), area.Height());
  cairo_clip(pc->cr);
  w->background_filled = false;
  // The handler gets the PaintContext address in wParam. The background counts as erased only when
  // it returns nonzero.
  pc->erased = erase && SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(pc), 0) != 0;
  // Only the default erase fills a new surface for certain (a handler's own erase may
  // leave it transparent).
  if (fresh) {
    // Looked up again because the erase handler may have destroyed the window.
    w = Find(hwnd);
    if (w) w->opaque = pc->erased && w->background_filled;
  }
  return true;
}

// Destroying the context and setting cr to null makes a second call return at once. When the
// window is gone, the whole screen is marked instead.
void EndPaint(HWND hwnd, PaintContext* pc) {
  if (!pc || !pc->cr) return;
  cairo_destroy(pc->cr);
  pc->cr = nullptr;
  if (Wnd* w = Find(hwnd); w && w->surface) {
    cairo_surface_flush(w->surface);
    // Only the window's area changed on the screen.
    MarkScreenDirty(ScreenRectOf(*w));
  } else {
    MarkScreenDirty();
  }
}

// Paints right away, but only a dirty, visible window outside a locked subtree. The dirty state is
// cleared afterwards even when the procedure never called BeginPaint.
bool UpdateWindow(HWND hwnd) {
  Wnd* w = Find(hwnd);
  if (!w) return false;
  if (!w->dirty.Empty() && IsWindowVisible(hwnd) && !Locked(hwnd)) {
    SendMessage(hwnd, WM_PAINT, 0, 0);
    if (Wnd* again = Find(hwnd)) again->dirty = RECT{};
  }
  return true;
}

// Only one window can be locked. Locking another fails until 0 is passed. Unlocking marks the
// screen dirty so the held-back changes get composed.
bool LockWindowUpdate(HWND hwnd) {
  System& s = Sys();
  if (hwnd == 0) {
    s.locked = 0;
    MarkScreenDirty();
    return true;
  }
  if (s.locked || !Find(hwnd)) return false;
  s.locked = hwnd;
  return true;
}

// Counts nested locks. Lock A gives level 1, pushes A and locks A. Lock B gives level 2, pushes B,
// and the lock of B is refused. An unlock gives level 1, pops B and calls the handler with B, and
// A stays locked. A second unlock gives level 0, pops A, calls the handler with A and releases the
// real lock.
void NestedLockWindowUpdate(HWND hwnd, bool reset) {
  System& s = Sys();
  if (hwnd != 0) {
    s.nested_held = true;
    ++s.nested_level;
  } else {
    --s.nested_level;
    // With nothing to pop, for example after ClearNestedLockStack, the level is clamped at 0 and
    // the real lock is left untouched.
    if (s.nested_stack.empty()) {
      if (s.nested_level < 0) s.nested_level = 0;
      s.nested_held = false;
      return;
    }
    HWND popped = s.nested_stack.back();
    s.nested_stack.pop_back();
    if (popped != 0 && s.nested_release) {
      // A copy: the handler may replace itself.
      auto handler = s.nested_release;
      handler(popped);
    }
  }
  // reset drops the level to 0 and releases the real lock, but keeps the stack. A lock with reset
  // is not pushed.
  if (reset || s.nested_level < 0) s.nested_level = 0;
  if (s.nested_level == 0) {
    LockWindowUpdate(0);
    s.nested_held = false;
  } else if (hwnd != 0) {
    s.nested_stack.push_back(hwnd);
    LockWindowUpdate(hwnd);  // refused while another window is locked: that one stays locked
  }
}

int NestedLockLevel() { return Sys().nested_level; }

bool NestedLockHeld() { return Sys().nested_held; }

void SetNestedLockReleaseHandler(std::function<void(HWND)> handler) { Sys().nested_release = std::move(handler); }

void ClearNestedLockStack() { Sys().nested_stack.clear(); }

void PaintPending() {
  System& s = Sys();
  std::vector<HWND> dirty;
  // Collecting before sending keeps the tree walk clear of windows that paint handlers create or
  // destroy. Destroyed ones are skipped by the Find check below.
  for (auto it = s.tops.rbegin(); it != s.tops.rend(); ++it) CollectDirty(*it, dirty);
  for (HWND h : dirty) {
    if (!Find(h) || Locked(h)) continue;
    SendMessage(h, WM_PAINT, 0, 0);
    // A procedure that ignores WM_PAINT must not be asked again at every pass.
    if (Wnd* w = Find(h)) w->dirty = RECT{};
  }
  // While a window is locked, the screen image keeps its old content until the unlock.
  if (s.screen_dirty && !s.locked) Compose();
}

// Brings painting up to date. Composes even under a lock when no image exists yet.
cairo_surface_t* ScreenSurface() {
  EnsureStarted();
  PaintPending();
  if (!Sys().screen) Compose();
  return Sys().screen;
}

// With only set, the window's screen rectangle is cut out. The source offset b.left-r.left puts
// the window's corner at 0,0: with bounds.left 0 and the window at x 100, the image is placed at
// -100.
bool SaveScreenPng(const std::string& path, HWND only) {
  cairo_surface_t* screen = ScreenSurface();
  if (!screen) return false;
  if (!only) return cairo_surface_write_to_png(screen, path.c_str()) == CAIRO_STATUS_SUCCESS;
  Wnd* w = Find(only);
  if (!w) return false;
  RECT r = ScreenRectOf(*w);
  const RECT& b = Sys().bounds;
  cairo_surface_t* part = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(r.Width(), 1), std::max(r.Height(), 1));
  cairo_t* cr = cairo_create(part);
  cairo_set_source_surface(cr, screen, b.left - r.left, b.top - r.top);
  cairo_paint(cr);
  cairo_destroy(cr);
  bool ok = cairo_surface_write_to_png(part, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(part);
  return ok;
}

cairo_surface_t* WindowSurface(HWND hwnd) {
  Wnd* w = Find(hwnd);
  // Null until the window gets its first surface.
  return w ? w->surface : nullptr;
}

// Returns a window-sized surface for drawing outside WM_PAINT. On a size change the old pixels are
// copied to the top-left with SOURCE, so their alpha is kept, and the new area stays transparent.
// Null for an empty window. Call WindowSurfaceDrawn afterwards.
cairo_surface_t* GetWindowDrawingSurface(HWND hwnd) {
  Wnd* w = Find(hwnd);
  if (!w || w->rc.Empty()) return nullptr;
  const int cx = w->rc.Width(), cy = w->rc.Height();
  if (w->surface && cairo_image_surface_get_width(w->surface) == cx && cairo_image_surface_get_height(w->surface) == cy)
    return w->surface;
  cairo_surface_t* fresh = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cx, cy);
  if (w->surface) {
    cairo_t* cr = cairo_create(fresh);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, w->surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(w->surface);
  }
  w->surface = fresh;
  // Not filled edge to edge by a background: composing must blend it.
  w->opaque = false;
  return w->surface;
}

void WindowSurfaceDrawn(HWND hwnd) {
  Wnd* w = Find(hwnd);
  if (!w || !w->surface) return;
  // Tells cairo the pixels changed outside its own drawing calls, then schedules the window's
  // screen area.
  cairo_surface_mark_dirty(w->surface);
  MarkScreenDirty(ScreenRectOf(*w));
}

void SetCursor(Cursor cursor) {
  // Kept even without a backend, so GetCursor reports it.
  Sys().cursor = cursor;
  if (Sys().backend) Sys().backend->SetCursor(cursor);
}

Cursor GetCursor() { return Sys().cursor; }

POINT GetCursorPos() { return Sys().cursor_pos; }

std::vector<RECT> GetMonitors() {
  EnsureStarted();
  return Sys().monitors;
}

// Returns the monitor containing p, otherwise the one nearest by squared distance to its edge.
// Right and bottom are exclusive, hence the +1. For (1925,500) and {0,0,1920,1080}: dx=6, dy=0,
// d=36. On a tie the earlier monitor wins.
RECT MonitorFromPoint(POINT p) {
  auto monitors = GetMonitors();
  RECT best = monitors.empty() ? RECT{0, 0, 1920, 1080} : monitors.front();
  long best_d = -1;
  for (const RECT& m : monitors) {
    if (m.Contains(p)) return m;
    long dx = p.x < m.left ? m.left - p.x : (p.x >= m.right ? p.x - m.right + 1 : 0);
    long dy = p.y < m.top ? m.top - p.y : (p.y >= m.bottom ? p.y - m.bottom + 1 : 0);
    long d = dx * dx + dy * dy;
    if (best_d < 0 || d < best_d) {
      best_d = d;
      best = m;
    }
  }
  return best;
}

std::uint32_t GetDoubleClickTime() { return 500; }

// Truncated to 32 bits, so it wraps around.
std::uint32_t GetTickCount() { return static_cast<std::uint32_t>(EventLoop::Instance().NowMs()); }

HWND GetDesktopWindow() { return kDesktopWindow; }

// RECT{} when there are no monitors.
RECT detail::DesktopRect() {
  RECT r{};
  for (const RECT& m : GetMonitors()) r = Union(r, m);
  return r;
}

// Indexes outside 0..30 give 0. Table entries are converted from 0xRRGGBB to COLORREF order:
// 0x123456 becomes 0x563412.
COLORREF GetSysColor(int index) {
  // The classic desktop scheme, as 0xRRGGBB; index 25 has no colour of its own.
  static const std::uint32_t kRgb[31] = {
      0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
      0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x3399FF, 0xFFFFFF, 0xF0F0F0,
      0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
      0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0};
  if (index < 0 || index > 30) return 0;
  std::uint32_t rgb = kRgb[index];
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// A non-negative value is a colour, masked to 24 bits. A value with top byte 0x80 names a system
// colour by its low byte, so 0x80000005 gives GetSysColor(5). Any other value gives 0.
COLORREF TranslateColor(std::int32_t value) {
  if (value >= 0) return static_cast<COLORREF>(value) & 0x00FFFFFF;
  std::uint32_t v = static_cast<std::uint32_t>(value);
  if ((v & 0xFF000000u) == 0x80000000u) return GetSysColor(static_cast<int>(v & 0xFF));
  return 0;
}

}  // namespace win
