// Mouse and keyboard input turned into window messages, the key state, the keyboard hook
// and key previews.
#include <cstdlib>

#include "platform/win/WindowSystemImpl.h"

namespace win {
namespace detail {
namespace {

// Largest distance in pixels, on each axis, between two presses that may still form a double
// click: presses at (100,50) and (104,46) qualify, but (105,50) and (100,50) do not.
constexpr int kDoubleClickDistance = 4;

// Builds the MK_ flags of a mouse message from the key table, where bit 0x80 of an entry means
// that key or button is down. Only the three buttons, Shift and Control are reported.
WPARAM MouseKeys() {
  const auto& k = Sys().keys;
  WPARAM w = 0;
  if (k[VK_LBUTTON] & 0x80) w |= MK_LBUTTON;
  if (k[VK_RBUTTON] & 0x80) w |= MK_RBUTTON;
  if (k[VK_MBUTTON] & 0x80) w |= MK_MBUTTON;
  if (k[VK_SHIFT] & 0x80) w |= MK_SHIFT;
  if (k[VK_CONTROL] & 0x80) w |= MK_CONTROL;
  return w;
}

// The window that mouse input at a point goes to: the capture, or the window under it
// when its top-level window takes input.
HWND MouseTarget(POINT screen) {
  System& s = Sys();
  // A capture whose window no longer exists is ignored, so mouse input falls back to the window
  // under the point.
  if (s.capture && Find(s.capture)) return s.capture;
  HWND h = WindowFromPoint(screen);
  if (!h) return 0;
  HWND top = GetTopLevel(h);
  if (!IsWindowEnabled(top)) return 0;  // a window under a modal dialog
  return h;
}

// Mouse button and move messages carry client coordinates, x in the low word of LPARAM and y in
// the high word.
LPARAM ClientPoint(HWND h, POINT screen) {
  POINT c = ScreenToClient(h, screen);
  return MAKELPARAM(c.x, c.y);
}

// Hands a key message to the previews from the target outwards (then the owners'), and
// then to the target unless one of them swallowed it.
void DeliverKey(HWND target, UINT msg, WPARAM wp, LPARAM lp) {
  MSG m;
  m.hwnd = target;
  m.message = msg;
  m.wParam = wp;
  m.lParam = lp;
  m.time = Sys().last_input_time;
  m.pt = Sys().cursor_pos;
  // The chain runs from the target through its parents. The walk stops once it holds 65 windows,
  // which bounds it even if the parent links form a loop.
  std::vector<HWND> chain;
  for (HWND h = target; h; h = GetParent(h)) {
    if (chain.size() > 64) break;
    chain.push_back(h);
  }
  for (HWND h : chain) {
    Wnd* w = Find(h);
    if (!w || !w->preview) continue;
    // The copy keeps the callable alive while it runs, even if the preview clears w->preview or
    // its window is destroyed.
    KeyPreview preview = w->preview;  // may remove itself
    if (preview(m)) return;
  }
  // A preview may have destroyed the target, so the target is looked up again before it gets the
  // message.
  if (Find(m.hwnd)) SendMessage(m.hwnd, m.message, m.wParam, m.lParam);
}

// Each entry keeps bit 0x80 for down and bit 0x01 for the toggle state. Only a press of a key that
// is up flips the toggle, so autorepeat presses leave Caps Lock alone. The generic Shift, Control
// and Menu entries stay down while either side is down: releasing left Shift while right Shift is
// held keeps VK_SHIFT down.
void SetKey(UINT vk, bool down) {
  auto& k = Sys().keys;
  // Codes above 255 fall outside the 256-entry table and change nothing.
  if (vk > 255) return;
  if (down && !(k[vk] & 0x80)) k[vk] ^= 0x01;  // toggle bit (Caps Lock and the like)
  k[vk] = static_cast<std::uint8_t>((k[vk] & 0x01) | (down ? 0x80 : 0));
  auto both = [&](UINT generic, UINT l, UINT r) {
    bool d = (k[l] & 0x80) || (k[r] & 0x80);
    if (vk == l || vk == r) k[generic] = static_cast<std::uint8_t>((k[generic] & 0x01) | (d ? 0x80 : 0));
  };
  both(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
  both(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
  both(VK_MENU, VK_LMENU, VK_RMENU);
}

}  // namespace
}  // namespace detail

using namespace detail;

namespace input {

// Position and time are stored before sending, so anything built while the message is handled,
// such as DeliverKey's MSG, sees the new values.
void MouseMove(POINT screen, std::uint32_t time) {
  EnsureStarted();
  System& s = Sys();
  s.cursor_pos = screen;
  s.last_input_time = time;
  HWND h = MouseTarget(screen);
  if (h) SendMessage(h, WM_MOUSEMOVE, MouseKeys(), ClientPoint(h, screen));
}

void MouseButton(int button, bool down, POINT screen, std::uint32_t time) {
  EnsureStarted();
  System& s = Sys();
  // The button is an index into the tables below: 0 left, 1 right, 2 middle; anything else is
  // dropped.
  if (button < 0 || button > 2) return;
  static const UINT kVk[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
  static const UINT kDown[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  static const UINT kUp[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
  static const UINT kDbl[3] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
  POINT before = s.cursor_pos;
  s.cursor_pos = screen;
  s.last_input_time = time;
  if (screen.x != before.x || screen.y != before.y) {
    // Touch screens jump: the window under the finger first hears of the new position.
    HWND h = MouseTarget(screen);
    if (h && down) SendMessage(h, WM_MOUSEMOVE, MouseKeys(), ClientPoint(h, screen));
  }
  // The key table changes before any message goes out, so MouseKeys includes a button just pressed
  // and leaves out one just released.
  SetKey(kVk[button], down);
  HWND h = MouseTarget(screen);
  if (!h) return;
  UINT msg = down ? kDown[button] : kUp[button];
  if (down) {
    // With a capture in place, a press never activates windows or asks WM_MOUSEACTIVATE.
    if (!s.capture) {
      HWND top = GetTopLevel(h);
      // The reply decides whether the clicked window's top-level window is activated and whether
      // the click itself is swallowed.
      LRESULT r = SendMessage(h, WM_MOUSEACTIVATE, top, MAKELPARAM(1, msg));
      if ((r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT) && GetActiveWindow() != top && Find(top)) {
        MSG mark;
        mark.message = WM_MOUSEACTIVATE;
        s.dispatch.push_back(mark);  // activation by click: WA_CLICKACTIVE
        SetActiveWindow(top);
        s.dispatch.pop_back();
      }
      if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT) return;
      // Activation may have destroyed the clicked window, and then the press goes nowhere.
      if (!Find(h)) return;
    }
    Wnd* w = Find(h);
    // Example: a press at time 1000 and a second one 300 ms later, in the same window with the
    // same button and within 4 pixels, gives a double-click message if the double-click time is at
    // least 300. Because last_was_double must be false, a triple click gives down, double click,
    // down.
    bool dbl = w && (w->cls_style & CS_DBLCLKS) && !s.last_was_double && s.last_down_hwnd == h &&
               s.last_down_button == button && time - s.last_down_time <= GetDoubleClickTime() &&
               std::abs(screen.x - s.last_down_pos.x) <= kDoubleClickDistance &&
               std::abs(screen.y - s.last_down_pos.y) <= kDoubleClickDistance;
    if (dbl) msg = kDbl[button];
    s.last_was_double = dbl;
    // These are recorded for every press, even in windows whose class takes no double clicks.
    s.last_down_hwnd = h;
    s.last_down_button = button;
    s.last_down_time = time;
    s.last_down_pos = screen;
  }
  SendMessage(h, msg, MouseKeys(), ClientPoint(h, screen));
}

// The wheel goes to the focus window if there is one, otherwise to the window under the point.
// Unlike button messages, LPARAM keeps screen coordinates.
void MouseWheel(int delta, POINT screen, std::uint32_t time) {
  EnsureStarted();
  System& s = Sys();
  s.last_input_time = time;
  HWND h = s.focus ? s.focus : MouseTarget(screen);
  if (!h) return;
  // The key flags fill the low word and the delta, as a 16-bit two's-complement number, the high
  // word: -120 becomes 0xFF88.
  WPARAM wp = (MouseKeys() & 0xFFFF) | (static_cast<WPARAM>(static_cast<std::uint16_t>(delta)) << 16);
  SendMessage(h, WM_MOUSEWHEEL, wp, MAKELPARAM(screen.x, screen.y));
}

void Key(UINT vk, bool down, std::uint32_t time) {
  EnsureStarted();
  System& s = Sys();
  if (vk == 0 || vk > 255) return;
  s.last_input_time = time;
  // This is worked out before SetKey changes the table: a press of a key that is already down is a
  // repeat.
  bool repeat = down && (s.keys[vk] & 0x80);
  SetKey(vk, down);
  if (s.ll_hook) {
    // The hook is copied so it may replace itself while it runs. When it returns true the key
    // reaches no window, but the key table has already been updated.
    LowLevelKeyboardHook hook = s.ll_hook;
    if (hook(vk, down)) return;
  }
  HWND target = s.focus ? s.focus : s.active;
  if (!target || !Find(target)) return;
  // Alt without Control gives system key messages, while Ctrl+Alt (AltGr) gives plain ones: Alt+F
  // sends WM_SYSKEYDOWN, Ctrl+Alt+E sends WM_KEYDOWN.
  bool alt = (s.keys[VK_MENU] & 0x80) && !(s.keys[VK_CONTROL] & 0x80);
  UINT msg = down ? (alt || vk == VK_MENU ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt || vk == VK_MENU ? WM_SYSKEYUP : WM_KEYUP);
  // Repeat count 1; a repeat adds bit 30 (the key was already down), and a release sets bits 30
  // and 31.
  LPARAM lp = 1 | (repeat ? (1LL << 30) : 0) | (down ? 0 : (3LL << 30));
  DeliverKey(target, msg, vk, lp);
  if (!down) return;
  // Keys whose character is a control code; printable characters come as text input.
  int ch = 0;
  switch (vk) {
    case VK_RETURN: ch = 13; break;
    case VK_BACK: ch = 8; break;
    case VK_TAB: ch = 9; break;
    case VK_ESCAPE: ch = 27; break;
    default:
      // Ctrl with a letter and no Alt gives the control code: Ctrl+C gives 3.
      if ((s.keys[VK_CONTROL] & 0x80) && !(s.keys[VK_MENU] & 0x80) && vk >= 'A' && vk <= 'Z') ch = static_cast<int>(vk - 'A' + 1);
  }
  // Handlers of the key message may have moved focus or destroyed the target, so the target is
  // looked up again.
  target = s.focus ? s.focus : s.active;
  if (ch && target && Find(target)) DeliverKey(target, WM_CHAR, static_cast<WPARAM>(ch), lp);
}

// Each code point is sent as its own WM_CHAR with LPARAM 1. The target is chosen again before
// every character, because handling one may move focus.
void Text(std::string_view utf8, std::uint32_t time) {
  EnsureStarted();
  System& s = Sys();
  s.last_input_time = time;
  std::size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    // A lead byte that fits no form, or a sequence cut short at the end of the text, gives U+FFFD
    // and advances one byte. Example: bytes 0xC3 0xA9 give (0x03 << 6) | 0x29 = 0xE9.
    std::uint32_t cp = 0xFFFD;
    std::size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 0x6 && i + 1 < utf8.size()) {
      cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      len = 2;
    } else if ((c >> 4) == 0xE && i + 2 < utf8.size()) {
      cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
           (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
      len = 3;
    } else if ((c >> 3) == 0x1E && i + 3 < utf8.size()) {
      cp = ((c & 0x07u) << 18) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 12) |
           ((static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu) << 6) | (static_cast<unsigned char>(utf8[i + 3]) & 0x3Fu);
      len = 4;
    }
    i += len;
    HWND target = s.focus ? s.focus : s.active;
    if (target && Find(target)) DeliverKey(target, WM_CHAR, cp, 1);
  }
}

}  // namespace input

// Only the down bit is reported, as the sign bit: -32768 when down, 0 otherwise.
std::int16_t GetAsyncKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  return (Sys().keys[vk] & 0x80) ? static_cast<std::int16_t>(-32768) : 0;
}

// The high bit is the down state and the low bit the toggle: Caps Lock switched on and released
// gives 1.
std::int16_t GetKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  std::uint8_t k = Sys().keys[vk];
  return static_cast<std::int16_t>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

// The caller's buffer must hold 256 entries.
void GetKeyboardState(std::uint8_t state[256]) {
  for (int i = 0; i < 256; ++i) state[i] = Sys().keys[i];
}

// Bits 1 Shift, 2 Control, 4 Alt: Ctrl+Shift gives 3.
int ShiftState() {
  const auto& k = Sys().keys;
  return ((k[VK_SHIFT] & 0x80) ? 1 : 0) | ((k[VK_CONTROL] & 0x80) ? 2 : 0) | ((k[VK_MENU] & 0x80) ? 4 : 0);
}

void SetLowLevelKeyboardHook(LowLevelKeyboardHook hook) { Sys().ll_hook = std::move(hook); }

// Nothing is stored for an unknown window. An empty preview means the window has none, as
// HasKeyPreview then reports.
void SetKeyPreview(HWND hwnd, KeyPreview preview) {
  if (Wnd* w = Find(hwnd)) w->preview = std::move(preview);
}

bool HasKeyPreview(HWND hwnd) {
  Wnd* w = Find(hwnd);
  return w && static_cast<bool>(w->preview);
}

}  // namespace win

namespace win {

namespace {

// One key of the Spanish (Spain) layout: the character alone, with Shift, with AltGr.
struct LayoutKey {
  // A row is matched by this code; a character of 0 means that combination types nothing.
  UINT vk;
  char32_t plain, shifted, altgr;
};

// Keys other than letters and the numeric pad. The accents (` ^ ´ ¨) are dead keys on this
// layout; alone they give the accent itself, as typing it before a space does.
constexpr LayoutKey kSpanish[] = {
    {'1', U'1', U'!', U'|'},          {'2', U'2', U'"', U'@'},          {'3', U'3', U'·', U'#'},
    {'4', U'4', U'$', U'~'},          {'5', U'5', U'%', U'€'},          {'6', U'6', U'&', U'¬'},
    {'7', U'7', U'/', 0},             {'8', U'8', U'(', 0},             {'9', U'9', U')', 0},
    {'0', U'0', U'=', 0},             {VK_OEM_4, U'\'', U'?', 0},       {VK_OEM_6, U'¡', U'¿', 0},
    {VK_OEM_1, U'`', U'^', U'['},     {VK_OEM_PLUS, U'+', U'*', U']'},  {VK_OEM_7, U'´', U'¨', U'{'},
    {VK_OEM_2, U'ç', U'Ç', U'}'},     {VK_OEM_3, U'ñ', U'Ñ', 0},        {VK_OEM_5, U'º', U'ª', U'\\'},
    {VK_OEM_102, U'<', U'>', 0},      {VK_OEM_COMMA, U',', U';', 0},    {VK_OEM_PERIOD, U'.', U':', 0},
    {VK_OEM_MINUS, U'-', U'_', 0},    {VK_SPACE, U' ', U' ', 0},        {VK_MULTIPLY, U'*', U'*', 0},
    {VK_ADD, U'+', U'+', 0},          {VK_SUBTRACT, U'-', U'-', 0},     {VK_DECIMAL, U'.', U'.', 0},
    {VK_DIVIDE, U'/', U'/', 0},
};

}  // namespace

// Puts the character into out when out is not null and returns 1, or returns 0 when the keys type
// nothing. Only the state table counts; the scan code is ignored. AltGr means Control and Alt are
// both down.
int ToAscii(UINT vk, UINT /*scanCode*/, const std::uint8_t state[256], char32_t* out) {
  char32_t c = 0;
  bool shift = state[VK_SHIFT] & 0x80, ctrl = state[VK_CONTROL] & 0x80, alt = state[VK_MENU] & 0x80;
  bool caps = state[VK_CAPITAL] & 0x01;
  bool altgr = ctrl && alt;
  switch (vk) {
    // Ctrl+Enter gives 10 and Ctrl+Backspace 127.
    case VK_RETURN: c = ctrl ? 10 : 13; break;
    case VK_BACK: c = ctrl ? 127 : 8; break;
    case VK_TAB: c = ctrl || alt ? 0 : 9; break;
    case VK_ESCAPE: c = 27; break;
    default:
      if (vk >= 'A' && vk <= 'Z') {
        // With AltGr only E types (the euro sign). Ctrl gives control codes, and Alt alone gives
        // nothing. Otherwise Shift and Caps Lock cancel each other out: Shift+A with Caps Lock on
        // gives 'a'.
        if (altgr) c = vk == 'E' ? U'€' : 0;
        else if (ctrl) c = vk - 'A' + 1;  // Ctrl+A..Z: the control codes 1 to 26
        else if (!alt) c = (shift != caps) ? vk : vk - 'A' + 'a';
      } else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) {
        // Pad digits type their digit only with neither Control nor Alt down.
        if (!ctrl && !alt) c = U'0' + (vk - VK_NUMPAD0);
      } else {
        for (const LayoutKey& k : kSpanish) {
          if (k.vk != vk) continue;
          if (altgr) c = k.altgr;
          else if (!ctrl && !alt) c = shift ? k.shifted : k.plain;
          // Caps Lock also makes ñ and ç capitals.
          if (!altgr && !ctrl && !alt && caps && (vk == VK_OEM_3 || vk == VK_OEM_2)) c = shift ? k.plain : k.shifted;
          // The first row with this code ends the search.
          break;
        }
      }
  }
  if (out) *out = c;
  return c ? 1 : 0;
}

}  // namespace win
