#pragma once
// Our window system: windows as handles in a table, with the USER32 behaviour the
// program's window classes are written against.
//
// Contract in short:
// - Every call runs on the UI thread (the thread of EventLoop::Instance()).
// - Handles are unique on the machine (see Machine.h). A window has no frame: its client
//   area is the whole window. Positions of child windows are relative to the parent's
//   client area, positions of top-level windows (no parent) are screen coordinates.
// - SendMessage calls the window procedure at once and returns its result; PostMessage
//   queues the message on the event loop (or hands it to the owning process) and returns.
//   A message posted to a window that is destroyed before delivery is dropped.
// - Painting is lazy: InvalidateRect marks a window; when the loop is idle each marked
//   visible window gets WM_PAINT, whose handler calls BeginPaint to get a cairo context on
//   the window's own surface. Windows are then composed in z-order into the screen image.
// - A window procedure is a plain function; per-window state is found through
//   GWL_USERDATA or window properties. SetWindowProc replaces it (subclassing) and returns
//   the previous one, which the new one calls with CallWindowProc.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/Types.h"

struct _cairo;
struct _cairo_surface;

namespace win {

// What a window's paint code draws on: a cairo context on the window's surface, in the
// window's client coordinates, clipped to the area being painted.
struct PaintContext {
  HWND hwnd = 0;
  _cairo* cr = nullptr;
  RECT rcPaint;       // the area to paint, client coordinates
  bool erased = false; // the background was filled with the class background
};

struct WNDCLASS {
  std::string name;           // compared without regard to case
  WNDPROC proc = nullptr;
  std::uint32_t style = 0;    // CS_DBLCLKS: the class gets double-click messages
  std::int32_t background = -1;  // colour filled by BeginPaint (negative: system colour); -1 none
  Cursor cursor = Cursor::Arrow;
};

// lParam of WM_CREATE and WM_NCCREATE points at this.
struct CREATESTRUCT {
  void* createParams = nullptr;
  HWND hwndParent = 0;
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::string name;
  std::string className;
};

// --- Start and end -------------------------------------------------------------------
// The headless screen: windows composed into an in-memory image, input injected by the
// caller. Monitors are given as screen rectangles (default: one of 1920x1080).
void UseHeadless(std::vector<RECT> monitors = {});
// The real screen through SDL2: one SDL window per monitor. False (and an explanation)
// when no display can be opened; the headless screen stays in use then.
bool UseSdl(std::string* error = nullptr);
bool UsingSdl();
// Destroys every window of the process and closes the screen backend.
void Shutdown();

// --- Classes and windows ---------------------------------------------------------------
bool RegisterClass(const WNDCLASS& cls);
// Creates a window; hwndParent is the parent for WS_CHILD windows and the owner for
// others. Sends WM_NCCREATE and WM_CREATE (a result of -1 destroys the window and returns
// 0); WS_VISIBLE shows it afterwards. Returns 0 for an unknown class.
HWND CreateWindowEx(std::uint32_t exStyle, std::string_view className, std::string_view windowName,
                    std::uint32_t style, int x, int y, int cx, int cy, HWND hwndParent,
                    std::intptr_t id = 0, void* createParams = nullptr);
// Destroys owned windows, then the window: WM_DESTROY parent before children, then
// WM_NCDESTROY children before parent. Focus, capture and activation leave it.
bool DestroyWindow(HWND hwnd);
// True for a live window of this process or of another process of this user.
bool IsWindow(HWND hwnd);
bool IsWindowVisible(HWND hwnd);  // the window and all its ancestors are visible
bool IsWindowEnabled(HWND hwnd);
bool IsChild(HWND parent, HWND hwnd);
// Pid of the process that owns the window (0 when not a window).
std::uint32_t GetWindowThreadProcessId(HWND hwnd, std::uint32_t* pid);
// The top-level windows of this process, top of the z-order first.
std::vector<HWND> TopLevelWindows();

// --- Messages --------------------------------------------------------------------------
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Same name, same number, in every process of the machine.
UINT RegisterWindowMessage(std::string_view name);
// The message being dispatched by the innermost dispatch (input messages carry time/pos).
const MSG& CurrentMsg();
std::uint32_t GetMessageTime();

// --- Window data -------------------------------------------------------------------------
WNDPROC GetWindowProc(HWND hwnd);
// Installs a new procedure and returns the previous one (nullptr when not a window).
WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc);
std::intptr_t GetWindowLong(HWND hwnd, int index);
// GWL_STYLE changes only the style bits (use ShowWindow/EnableWindow for their effects);
// returns the previous value.
std::intptr_t SetWindowLong(HWND hwnd, int index, std::intptr_t value);
std::string GetWindowText(HWND hwnd);
bool SetWindowText(HWND hwnd, std::string_view text);  // through WM_SETTEXT
std::string GetClassName(HWND hwnd);
bool SetProp(HWND hwnd, std::string_view name, std::intptr_t value);
std::intptr_t GetProp(HWND hwnd, std::string_view name);  // 0 when absent
std::intptr_t RemoveProp(HWND hwnd, std::string_view name);

// --- Tree and z-order ---------------------------------------------------------------------
HWND GetParent(HWND hwnd);  // parent of a child, owner of a top-level window
HWND GetOwner(HWND hwnd);
// Gives a top-level window another owner (0: none) and keeps it above the new owner;
// returns the previous owner. 0 and no change for a child window, an unknown window, an
// owner that is not a window, or an owner that is the window itself or owned by it.
HWND SetOwner(HWND hwnd, HWND owner);
HWND SetParent(HWND hwnd, HWND parent);  // 0 makes it top-level; returns the old parent
HWND GetWindow(HWND hwnd, UINT cmd);     // GW_* ; siblings ordered top first
HWND GetTopLevel(HWND hwnd);             // the window's top-level ancestor
// First top-level window of this process whose class and title match (an empty text
// matches any).
HWND FindWindow(std::string_view className, std::string_view title);

// --- Position and visibility ----------------------------------------------------------------
bool ShowWindow(HWND hwnd, int cmd);
bool MoveWindow(HWND hwnd, int x, int y, int cx, int cy, bool repaint = true);
// Sends WM_WINDOWPOSCHANGING (the handler may change the WINDOWPOS), applies it, then
// WM_WINDOWPOSCHANGED, WM_MOVE and WM_SIZE as they apply. HWND_TOPMOST/HWND_NOTOPMOST
// move a top-level window into or out of the topmost band.
bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
bool GetWindowRect(HWND hwnd, RECT* rect);  // screen coordinates
bool GetClientRect(HWND hwnd, RECT* rect);  // 0,0,width,height
POINT ClientToScreen(HWND hwnd, POINT p);
POINT ScreenToClient(HWND hwnd, POINT p);
// The deepest visible, enabled window under a screen point (0: none).
HWND WindowFromPoint(POINT screen);
bool EnableWindow(HWND hwnd, bool enable);  // returns true when it was disabled before

// --- Focus, activation and capture -----------------------------------------------------------
HWND SetFocus(HWND hwnd);  // returns the previous focus; 0 on failure (disabled, not a window)
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);  // a top-level window; returns the previous active one
HWND GetActiveWindow();
HWND SetCapture(HWND hwnd);
bool ReleaseCapture();
HWND GetCapture();

// --- Painting --------------------------------------------------------------------------------
bool InvalidateRect(HWND hwnd, const RECT* rect, bool erase = true);
bool ValidateRect(HWND hwnd, const RECT* rect);
bool UpdateWindow(HWND hwnd);  // paints it now if it is marked
bool BeginPaint(HWND hwnd, PaintContext* pc);
void EndPaint(HWND hwnd, PaintContext* pc);
// While a window is locked its tree is not painted; LockWindowUpdate(0) unlocks. Only one
// window can be locked: locking another while one is locked fails.
bool LockWindowUpdate(HWND hwnd);
// The nested update lock, for layers of code that each hold a window's painting while
// they rebuild it. Every call with a window takes one level and pushes the window; the
// first window locked stays the locked one (LockWindowUpdate refuses later ones) until
// the level returns to 0, which unlocks. A call with 0 releases one level: it pops the
// window pushed last and hands it to the release handler (the repaints held back for it
// run there) before unlocking. A release with nothing pushed only lowers the level (never
// below 0) and makes NestedLockHeld() false, without unlocking. `reset` sets the level to
// 0 and unlocks at once; the pushed windows stay, so later releases still pop them.
void NestedLockWindowUpdate(HWND hwnd, bool reset = false);
int NestedLockLevel();
// True from a lock call until the level returns to 0 (or a release finds nothing pushed).
bool NestedLockHeld();
// Called with each window popped by a release (never 0, perhaps no longer a window).
void SetNestedLockReleaseHandler(std::function<void(HWND)> handler);
// Forgets the pushed windows (shutdown).
void ClearNestedLockStack();
// Paints marked windows and composes the screen image now (the loop does it when idle).
void PaintPending();
// The composed screen image (ARGB32, covering all monitors); valid until the next call.
_cairo_surface* ScreenSurface();
// Composes and writes the screen (or a window's area of it) to a PNG file.
bool SaveScreenPng(const std::string& path, HWND only = 0);
// The window's own surface (what it painted last), nullptr before its first paint.
_cairo_surface* WindowSurface(HWND hwnd);
// Drawing outside WM_PAINT (what a window's DC does): the window's surface, made when it
// has none and made again at the window's size when the window was resized (what fits
// is kept); nullptr for an unknown or empty window. After drawing on it call
// WindowSurfaceDrawn, so the screen shows it. The window's next paint draws over it.
_cairo_surface* GetWindowDrawingSurface(HWND hwnd);
void WindowSurfaceDrawn(HWND hwnd);

// --- Window timers ---------------------------------------------------------------------------
using TIMERPROC = void (*)(HWND, UINT, std::uintptr_t idEvent, std::uint32_t time);
// With a window: WM_TIMER (wParam idEvent) is sent to it at every tick, or proc is called.
// Without: proc is called and the returned identifier names the timer. 0 on failure.
std::uintptr_t SetTimer(HWND hwnd, std::uintptr_t idEvent, std::uint32_t elapseMs, TIMERPROC proc);
bool KillTimer(HWND hwnd, std::uintptr_t idEvent);

// --- Keyboard ----------------------------------------------------------------------------------
// High bit (0x8000, a negative short) set while the key is down.
std::int16_t GetAsyncKeyState(int vk);
std::int16_t GetKeyState(int vk);
void GetKeyboardState(std::uint8_t state[256]);
// 1 Shift, 2 Ctrl, 4 Alt, as the keys are down now.
int ShiftState();
// The character a key gives on the Spanish (Spain) layout under a keyboard state (as
// GetKeyboardState fills it: Shift, Ctrl, Alt down; Caps Lock toggled; Ctrl+Alt is AltGr).
// Returns 1 and the character's code point, or 0 (and 0) for a key without character.
// Ctrl with a letter gives the control codes 1 to 26; an accent key gives the accent.
int ToAscii(UINT vk, UINT scanCode, const std::uint8_t state[256], char32_t* out);
// Sees every key press and release before any window: return true to swallow it.
using LowLevelKeyboardHook = std::function<bool(UINT vk, bool down)>;
void SetLowLevelKeyboardHook(LowLevelKeyboardHook hook);
// A preview installed on a window sees every key message (WM_KEYDOWN, WM_KEYUP, WM_CHAR,
// and their WM_SYS forms) headed for that window or a window inside it, innermost
// preview first. It may rewrite wParam and lParam; returning true swallows the message.
using KeyPreview = std::function<bool(MSG& msg)>;
void SetKeyPreview(HWND hwnd, KeyPreview preview);  // empty function removes
bool HasKeyPreview(HWND hwnd);

// --- Cursor, monitors, colours -------------------------------------------------------------------
void SetCursor(Cursor cursor);
Cursor GetCursor();
POINT GetCursorPos();
std::vector<RECT> GetMonitors();
RECT MonitorFromPoint(POINT p);  // the monitor under the point, else the nearest one
std::uint32_t GetDoubleClickTime();
// Milliseconds of the event loop's clock, wrapping as a 32-bit count.
std::uint32_t GetTickCount();
// The desktop: a window handle whose rectangle is the bounding box of the monitors.
// SetParent(hwnd, GetDesktopWindow()) makes a window top-level.
HWND GetDesktopWindow();
// System colours by index (0 to 30); unknown indexes give black.
COLORREF GetSysColor(int index);
// A colour value of the settings: non-negative values are plain 0x00BBGGRR colours;
// negative values name system colours (0x80000000 + index).
COLORREF TranslateColor(std::int32_t value);

// --- Modal windows -----------------------------------------------------------------------------------
// Disables the owner, shows the window and activates it, runs the event loop until the
// window is destroyed or hidden (timers and watches keep running), then enables and
// reactivates the owner. Returns false when the window does not exist.
bool RunModalWindow(HWND hwnd, HWND owner);
// The window of the innermost RunModalWindow still running (0: no modal window).
HWND GetModalWindow();

// --- Input from the backends (and from tests) -------------------------------------------------------
namespace input {
void MouseMove(POINT screen, std::uint32_t time);
// button 0 left, 1 right, 2 middle.
void MouseButton(int button, bool down, POINT screen, std::uint32_t time);
void MouseWheel(int delta, POINT screen, std::uint32_t time);
void Key(UINT vk, bool down, std::uint32_t time);
// Characters typed (accented letters, "ñ"...), each sent as WM_CHAR with its code point.
void Text(std::string_view utf8, std::uint32_t time);
}  // namespace input

}  // namespace win

namespace win {
// What the screen really shows, read back from the display (the SDL screen) or the
// composed image (headless), written to PNG.
bool SaveDisplayedPng(const std::string& path);
}  // namespace win
