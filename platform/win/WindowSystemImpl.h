#pragma once
// Inside of the window system, shared by its source files (not for other layers).
#include <cairo.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/win/EventLoop.h"
#include "platform/win/Window.h"

namespace win::detail {

struct Wnd {
  HWND h = 0;
  std::string cls;  // class name as registered
  WNDPROC proc = nullptr;
  std::uint32_t cls_style = 0;
  std::int32_t background = -1;
  Cursor cursor = Cursor::Arrow;
  HWND parent = 0;
  HWND owner = 0;
  std::uint32_t style = 0;
  std::uint32_t ex_style = 0;
  std::intptr_t id = 0;
  std::intptr_t user = 0;
  RECT rc;  // relative to the parent's client area; screen for top-level windows
  std::string text;
  std::vector<HWND> children;  // top of the z-order first
  std::map<std::string, std::intptr_t> props;
  cairo_surface_t* surface = nullptr;
  // The surface was filled edge to edge by its background when it was made: composing
  // may copy it instead of blending it, and it hides whatever lies beneath it.
  bool opaque = false;
  bool background_filled = false;  // set by the default erase of the paint in progress
  RECT dirty;  // client coordinates; empty when nothing to paint
  bool dirty_erase = false;
  bool destroying = false;
  KeyPreview preview;
};

// The screen backend: where the composed image goes and where input comes from.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual std::vector<RECT> Monitors() = 0;
  // Shows the composed screen image (covering the monitors' bounding box).
  virtual void Present(cairo_surface_t* screen, const RECT& bounds) = 0;
  // Reads pending input and feeds it to win::input; called at every loop pass.
  virtual void Poll() = 0;
  virtual void SetCursor(Cursor) {}
  virtual bool IsSdl() const { return false; }
};

std::unique_ptr<Backend> MakeHeadlessBackend(std::vector<RECT> monitors);
std::unique_ptr<Backend> MakeSdlBackend(std::string* error);

struct System {
  std::unordered_map<HWND, std::unique_ptr<Wnd>> wnds;
  std::map<std::string, WNDCLASS> classes;  // key: upper-cased name
  std::vector<HWND> tops;                   // top of the z-order first; topmost band first
  HWND focus = 0;
  HWND active = 0;
  HWND capture = 0;
  HWND locked = 0;
  // The nested update lock over `locked`.
  int nested_level = 0;
  bool nested_held = false;
  std::vector<HWND> nested_stack;  // last pushed at the end
  std::function<void(HWND)> nested_release;
  std::vector<HWND> modal_stack;  // windows of the running RunModalWindow calls, innermost last
  std::uint8_t keys[256] = {};
  POINT cursor_pos;
  Cursor cursor = Cursor::Arrow;
  std::uint32_t last_input_time = 0;
  // Double-click tracking.
  HWND last_down_hwnd = 0;
  int last_down_button = -1;
  std::uint32_t last_down_time = 0;
  POINT last_down_pos;
  bool last_was_double = false;
  LowLevelKeyboardHook ll_hook;
  std::vector<MSG> dispatch;  // messages being dispatched, innermost last
  std::map<std::pair<HWND, std::uintptr_t>, TimerId> window_timers;
  std::unique_ptr<Backend> backend;
  std::vector<RECT> monitors;
  RECT bounds;
  cairo_surface_t* screen = nullptr;
  bool screen_dirty = true;
  // What must be composed again, in screen coordinates; the whole screen when `damage_all`.
  RECT damage;
  bool damage_all = true;
  bool started = false;
};

// The handle GetDesktopWindow gives: below every handle the machine hands out.
constexpr HWND kDesktopWindow = 0x10;
// The desktop's rectangle: the bounding box of the monitors.
RECT DesktopRect();

System& Sys();
Wnd* Find(HWND hwnd);
// Makes sure a backend exists (the headless one unless another was chosen).
void EnsureStarted();
// The screen must be composed again: all of it, or (second form) one screen rectangle.
void MarkScreenDirty();
void MarkScreenDirty(const RECT& screen);
RECT ScreenRectOf(const Wnd& w);
void Compose();

}  // namespace win::detail
