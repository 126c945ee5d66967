/*
 * Checks the simulated Windows input layer. Mouse presses go to the deepest enabled window under
 * the point, in client coordinates, with double-click detection, mouse activation and capture.
 * Keys go to the focus, passing through key preview and the low-level hook. WinTest supplies Top,
 * Child, Log, Only and MessagesTo, and each test clears Log before the input so that Only sees
 * only the messages that input caused. A separate group checks ToAscii on the Spanish layout and
 * the desktop window under a two-monitor headless setup.
 */
#include "tests/platform/win/WinFixture.h"

namespace {

using namespace win;
using wintest::Handlers;
using wintest::Log;

class InputTest : public wintest::WinTest {
 protected:
  // Sends a press and then a release 10 ms later at the same point, with button 0 producing
  // left-button messages.
  void Click(POINT p, std::uint32_t t) {
    input::MouseButton(0, true, p, t);
    input::MouseButton(0, false, p, t + 10);
  }
};

TEST_F(InputTest, ClickGoesToTheDeepestWindowInClientCoordinates) {
  HWND top = Top(100, 100, 300, 300);
  HWND child = Child(top, 50, 50, 100, 100);
  Log().clear();
  // The child starts at 100 + 50 = 150 on both axes, so screen point (160, 170) is (10, 20) in its
  // client area. The press carries MK_LBUTTON and the release does not.
  Click(POINT{160, 170}, 1000);
  auto downs = Only({WM_LBUTTONDOWN, WM_LBUTTONUP});
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[0].hwnd, child);
  EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 10);
  EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), 20);
  EXPECT_EQ(downs[0].wParam & MK_LBUTTON, static_cast<WPARAM>(MK_LBUTTON));
  EXPECT_EQ(downs[1].wParam & MK_LBUTTON, 0u);
}

TEST_F(InputTest, ClickOnADisabledChildGoesToItsParent) {
  HWND top = Top(0, 0, 300, 300);
  HWND child = Child(top, 50, 50, 100, 100);
  // A disabled child does not take the click, so the press goes to its parent instead.
  EnableWindow(child, false);
  Log().clear();
  Click(POINT{60, 60}, 1000);
  EXPECT_TRUE(MessagesTo(child).empty());
  EXPECT_EQ(Only({WM_LBUTTONDOWN}).at(0).hwnd, top);
}

TEST_F(InputTest, DoubleClickNeedsTheClassTheTimeAndThePlace) {
  struct Case {
    const char* what;
    const char* cls;
    std::uint32_t second_at;  // ms after the first press
    int moved;                // pixels between the presses
    bool dbl;
  };
  // A second press 500 ms after the first and 2 pixels away still counts as a double click, but
  // one at 600 ms or 10 pixels away does not. The class must also accept double clicks, which
  // "NoDouble" does not.
  const Case cases[] = {
      {"quick and still", "Recorder", 200, 0, true},
      {"at the limit", "Recorder", 500, 2, true},
      {"too slow", "Recorder", 600, 0, false},
      {"too far", "Recorder", 100, 10, false},
      {"class without double clicks", "NoDouble", 100, 0, false},
  };
  std::uint32_t t = 10000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HWND top = Top(0, 0, 300, 300);
    HWND child = Child(top, 0, 0, 200, 200, c.cls);
    // Each case starts 5 seconds after the last, so its first press cannot pair with the presses
    // of the previous case.
    t += 5000;
    Log().clear();
    input::MouseButton(0, true, POINT{50, 50}, t);
    input::MouseButton(0, false, POINT{50, 50}, t + 5);
    input::MouseButton(0, true, POINT{50 + c.moved, 50}, t + c.second_at);
    input::MouseButton(0, false, POINT{50 + c.moved, 50}, t + c.second_at + 5);
    auto got = Only({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].msg, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(got[1].msg, c.dbl ? static_cast<UINT>(WM_LBUTTONDBLCLK) : static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(got[1].hwnd, child);
    // Destroyed so that the next case's windows are the ones under the point.
    DestroyWindow(top);
  }
}

TEST_F(InputTest, ThirdQuickClickIsAPlainPressAgain) {
  HWND top = Top(0, 0, 300, 300);
  (void)top;
  Log().clear();
  // Presses come at 1000, 1100 and 1200 ms: the second pairs with the first, and the third starts
  // a new pair instead of counting as another double click.
  for (int i = 0; i < 3; ++i) Click(POINT{20, 20}, 1000 + 100 * i);
  auto got = Only({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[1].msg, static_cast<UINT>(WM_LBUTTONDBLCLK));
  EXPECT_EQ(got[2].msg, static_cast<UINT>(WM_LBUTTONDOWN));
}

TEST_F(InputTest, ClickActivatesItsWindowUnlessMouseActivateSaysNo) {
  struct Case {
    LRESULT answer;
    bool activated;
    bool press_seen;
  };
  // The EAT answers drop the press itself, and the NOACTIVATE answers leave the front window
  // active.
  const Case cases[] = {
      {MA_ACTIVATE, true, true},
      {MA_ACTIVATEANDEAT, true, false},
      {MA_NOACTIVATE, false, true},
      {MA_NOACTIVATEANDEAT, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    HWND back = Top(0, 0, 100, 100);
    // Created last, front is the active window when the click lands on back.
    HWND front = Top(200, 0, 100, 100);
    ASSERT_EQ(GetActiveWindow(), front);
    // The handler captures c by reference, so the handlers are cleared at the end of each case.
    Handlers()[back] = [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
      if (m == WM_MOUSEACTIVATE) {
        EXPECT_EQ(w, back);  // the top-level window being clicked
        return c.answer;
      }
      return std::nullopt;
    };
    Log().clear();
    Click(POINT{10, 10}, 1000);
    EXPECT_EQ(GetActiveWindow() == back, c.activated);
    bool pressed = false;
    for (auto& l : Only({WM_LBUTTONDOWN})) pressed |= l.hwnd == back;
    EXPECT_EQ(pressed, c.press_seen);
    if (c.activated) {
      auto acts = Only({WM_ACTIVATE});
      ASSERT_FALSE(acts.empty());
      // Activation by the mouse passes WA_CLICKACTIVE in the low word.
      EXPECT_EQ(LOWORD(acts.back().wParam), WA_CLICKACTIVE);
    }
    DestroyWindow(back);
    DestroyWindow(front);
    Handlers().clear();
  }
}

TEST_F(InputTest, ChildAsksItsParentAboutMouseActivation) {
  HWND top = Top(0, 0, 300, 300);
  HWND child = Child(top, 0, 0, 100, 100);
  Log().clear();
  Click(POINT{10, 10}, 1000);
  // The click on the child sends WM_MOUSEACTIVATE first to the child and then to its top-level
  // parent.
  auto acts = Only({WM_MOUSEACTIVATE});
  ASSERT_EQ(acts.size(), 2u);
  EXPECT_EQ(acts[0].hwnd, child);
  EXPECT_EQ(acts[1].hwnd, top);
}

TEST_F(InputTest, CaptureTakesMouseInputOutsideTheWindow) {
  HWND top = Top(0, 0, 500, 500);
  HWND a = Child(top, 0, 0, 100, 100);
  HWND b = Child(top, 200, 200, 100, 100);
  SetCapture(a);
  Log().clear();
  // While a holds the capture, input over b still goes to a; since a and top both sit at the
  // origin, x stays 250.
  input::MouseMove(POINT{250, 260}, 1000);
  Click(POINT{250, 260}, 1100);
  EXPECT_TRUE(MessagesTo(b).empty());
  auto moves = Only({WM_MOUSEMOVE});
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves[0].hwnd, a);
  EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), 250);
  Log().clear();
  SetCapture(b);
  // Moving the capture tells the old owner, with the new owner in lParam.
  auto changed = Only({WM_CAPTURECHANGED});
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].hwnd, a);
  EXPECT_EQ(static_cast<HWND>(changed[0].lParam), b);
  DestroyWindow(b);
  // Destroying the capture owner clears the capture, so the next click goes to the window under
  // the point, here top.
  EXPECT_EQ(GetCapture(), 0u);
  Log().clear();
  Click(POINT{250, 260}, 2000);
  EXPECT_EQ(Only({WM_LBUTTONDOWN}).at(0).hwnd, top);
}

TEST_F(InputTest, KeysGoToTheFocusWithControlCharacters) {
  HWND top = Top(0, 0, 300, 300);
  HWND edit = Child(top, 0, 0, 100, 20);
  SetFocus(edit);
  Log().clear();
  // Enter gives a keydown, a WM_CHAR of 13 and a keyup, all sent to the focused child.
  input::Key(VK_RETURN, true, 1);
  input::Key(VK_RETURN, false, 2);
  auto keys = Only({WM_KEYDOWN, WM_CHAR, WM_KEYUP});
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].hwnd, edit);
  EXPECT_EQ(keys[0].msg, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(keys[1].msg, static_cast<UINT>(WM_CHAR));
  EXPECT_EQ(keys[1].wParam, 13u);
  EXPECT_EQ(keys[2].msg, static_cast<UINT>(WM_KEYUP));
}

TEST_F(InputTest, TypedTextArrivesAsCharactersWithAccents) {
  HWND top = Top(0, 0, 300, 300);
  SetFocus(top);
  Log().clear();
  input::Text("Año €", 5);
  std::vector<WPARAM> chars;
  for (auto& l : Only({WM_CHAR})) chars.push_back(l.wParam);
  // Each character arrives as its Unicode value, so ñ is 0xF1 and € is 0x20AC.
  EXPECT_EQ(chars, (std::vector<WPARAM>{'A', 0xF1, 'o', ' ', 0x20AC}));
}

TEST_F(InputTest, ShiftStateAndKeyState) {
  Top(0, 0, 10, 10);
  input::Key(VK_LSHIFT, true, 1);
  input::Key(VK_RCONTROL, true, 2);
  // Left Shift and right Control together give 3, and the generic VK_SHIFT and VK_CONTROL report
  // as down through a negative GetAsyncKeyState.
  EXPECT_EQ(ShiftState(), 3);
  EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
  EXPECT_LT(GetAsyncKeyState(VK_CONTROL), 0);
  EXPECT_EQ(GetAsyncKeyState(VK_MENU), 0);
  input::Key(VK_LSHIFT, false, 3);
  input::Key(VK_RCONTROL, false, 4);
  EXPECT_EQ(ShiftState(), 0);
  input::Key(VK_LMENU, true, 5);
  Log().clear();
  input::Key('F', true, 6);
  // With Alt held, the F press arrives as WM_SYSKEYDOWN rather than WM_KEYDOWN.
  EXPECT_EQ(Only({WM_SYSKEYDOWN}).size(), 1u);  // Alt turns keys into system keys
  input::Key('F', false, 7);
  input::Key(VK_LMENU, false, 8);
  EXPECT_EQ(ShiftState(), 0);
}

TEST_F(InputTest, KeyPreviewOfAnOuterWindowSeesSwallowsOrRewritesKeys) {
  HWND top = Top(0, 0, 300, 300);
  HWND edit = Child(top, 0, 0, 100, 20);
  SetFocus(edit);
  std::vector<WPARAM> previewed;
  // The preview sees keydowns before the focused edit does. Returning true swallows the key, and
  // changing m.wParam rewrites the message that is then delivered, so Tab is swallowed and F1
  // reaches the edit as F2.
  SetKeyPreview(top, [&](MSG& m) {
    if (m.message != WM_KEYDOWN) return false;
    previewed.push_back(m.wParam);
    if (m.wParam == VK_TAB) return true;       // the form takes Tab for itself
    if (m.wParam == VK_F1) m.wParam = VK_F2;   // and turns F1 into F2
    return false;
  });
  Log().clear();
  input::Key(VK_TAB, true, 1);
  input::Key(VK_TAB, false, 2);
  input::Key(VK_F1, true, 3);
  input::Key(VK_F1, false, 4);
  EXPECT_EQ(previewed, (std::vector<WPARAM>{VK_TAB, VK_F1}));
  auto downs = Only({WM_KEYDOWN});
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].hwnd, edit);
  EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>(VK_F2));
  SetKeyPreview(top, nullptr);
  EXPECT_FALSE(HasKeyPreview(top));
}

TEST_F(InputTest, LowLevelHookSwallowsKeysBeforeAnyWindow) {
  HWND top = Top(0, 0, 300, 300);
  SetFocus(top);
  // The hook runs before any window sees the key: returning true for Escape drops it, so only the
  // A keydown arrives.
  SetLowLevelKeyboardHook([](UINT vk, bool) { return vk == VK_ESCAPE; });
  Log().clear();
  input::Key(VK_ESCAPE, true, 1);
  input::Key('A', true, 2);
  auto downs = Only({WM_KEYDOWN});
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>('A'));
  SetLowLevelKeyboardHook(nullptr);
}

}  // namespace

namespace {

// Keys to characters on the Spanish layout, as the button engine asks when it turns a key
// press into the character typed.
TEST(ToAsciiTest, SpanishLayout) {
  using namespace win;
  struct Case {
    UINT vk;
    bool shift, ctrl, alt, caps;
    char32_t expected;  // 0: no character
  };
  // Caps Lock and Shift cancel each other on letters, and ñ on VK_OEM_3 follows the same rule.
  // Control with a letter gives its control code, so C gives 3. Control and Alt together act as
  // AltGr, giving € on E and @ on 2. Keys with no character, such as F5 and the arrows, give 0.
  const Case cases[] = {
      {'A', false, false, false, false, U'a'},    {'A', true, false, false, false, U'A'},
      {'A', false, false, false, true, U'A'},     {'A', true, false, false, true, U'a'},
      {'C', false, true, false, false, 3},        {'E', false, true, true, false, U'€'},
      {'3', true, false, false, false, U'·'},     {'2', false, true, true, false, U'@'},
      {VK_OEM_3, false, false, false, false, U'ñ'}, {VK_OEM_3, true, false, false, false, U'Ñ'},
      {VK_OEM_3, false, false, false, true, U'Ñ'},  {VK_OEM_6, true, false, false, false, U'¿'},
      {VK_OEM_PERIOD, true, false, false, false, U':'}, {VK_NUMPAD0 + 7, false, false, false, false, U'7'},
      {VK_DECIMAL, false, false, false, false, U'.'}, {VK_RETURN, false, false, false, false, 13},
      {VK_BACK, false, false, false, false, 8},   {VK_ESCAPE, false, false, false, false, 27},
      {VK_F5, false, false, false, false, 0},     {VK_LEFT, false, false, false, false, 0},
      {'A', false, false, true, false, 0},        // Alt alone: a menu key, no character
  };
  for (const auto& c : cases) {
    // A pressed key carries the high bit 0x80, and Caps Lock counts as on when its toggle bit 0x01
    // is set.
    std::uint8_t state[256] = {};
    if (c.shift) state[VK_SHIFT] = 0x80;
    if (c.ctrl) state[VK_CONTROL] = 0x80;
    if (c.alt) state[VK_MENU] = 0x80;
    if (c.caps) state[VK_CAPITAL] = 0x01;
    // Starts at 0xFFFF so the check proves that ToAscii itself writes 0 when there is no
    // character.
    char32_t got = 0xFFFF;
    int n = ToAscii(c.vk, 0, state, &got);
    EXPECT_EQ(static_cast<std::uint32_t>(got), static_cast<std::uint32_t>(c.expected)) << "vk " << c.vk;
    // The return value is the number of characters produced, either 1 or 0.
    EXPECT_EQ(n, c.expected ? 1 : 0) << "vk " << c.vk;
  }
}

TEST(DesktopWindowTest, CoversTheMonitorsAndAdoptsWindows) {
  using namespace win;
  // Two 1024 × 768 monitors sit side by side, so the desktop spans 0 to 2048 horizontally.
  UseHeadless({RECT{0, 0, 1024, 768}, RECT{1024, 0, 2048, 768}});
  HWND desk = GetDesktopWindow();
  EXPECT_TRUE(IsWindow(desk));
  RECT r{};
  ASSERT_TRUE(GetWindowRect(desk, &r));
  EXPECT_EQ(r, (RECT{0, 0, 2048, 768}));
  WNDCLASS c;
  c.name = "Floating";
  c.proc = &DefWindowProc;
  RegisterClass(c);
  HWND form = CreateWindowEx(0, "Floating", "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 300, 0);
  HWND list = CreateWindowEx(0, "Floating", "", WS_CHILD | WS_VISIBLE, 10, 20, 50, 50, form);
  // Moving the child to the desktop returns its old parent, after which GetParent reports none.
  EXPECT_EQ(SetParent(list, desk), form);
  EXPECT_EQ(GetParent(list), 0u);
  ASSERT_TRUE(GetWindowRect(list, &r));
  // The form's client origin is at (100, 100), so the child at (10, 20) sits at (110, 120) on the
  // screen and keeps that spot.
  EXPECT_EQ(r, (RECT{110, 120, 160, 170}));  // stays where it was on the screen
  Shutdown();
}

}  // namespace
