/*
 * Checks GIPAO's keyboard hook. A control object attached to a window and then activated in place
 * sees each WM_KEYDOWN through TranslateAccelerator before the window procedure does. Returning 0
 * swallows the key, and changing wParam rewrites the key the window gets. ControlProc records in
 * g_keys every key that reaches the window. The order is attach, then activate: attaching alone or
 * activating alone leaves keys untouched, and DetachIPAO removes the hook and the window property.
 */
#include <gtest/gtest.h>

#include <vector>

#include "libs/tlripao/GIPAO.h"
#include "platform/win/Window.h"

namespace {

using namespace tlripao;
using namespace win;

// Cleared in SetUp after the windows exist, so each test sees only its own presses.
std::vector<WPARAM> g_keys;  // WM_KEYDOWN seen by the control

LRESULT ControlProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_KEYDOWN) g_keys.push_back(w);
  return DefWindowProc(h, m, w, l);
}

// A control that takes Tab for itself and turns F1 into F2 before its own handling.
struct Control : IPAO {
  std::int32_t TranslateAccelerator(HWND, UINT iMsg, WPARAM& wParam, LPARAM&, std::int16_t iKeyCode,
                                    std::int16_t iShiftState, std::int32_t, std::int32_t, std::int32_t) override {
    // Any message other than a key press is passed on unchanged.
    if (iMsg != WM_KEYDOWN) return 1;
    shift = iShiftState;
    code = iKeyCode;
    // Returning 0 keeps Tab from reaching the window.
    if (wParam == VK_TAB) return 0;
    if (wParam == VK_F1) wParam = VK_F2;
    return 1;
  }
  std::int16_t shift = -1;
  std::int16_t code = 0;
};

class IpaoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseHeadless({});
    WNDCLASS c;
    c.name = "Ctl";
    c.proc = &ControlProc;
    RegisterClass(c);
    form = CreateWindowEx(0, "Ctl", "form", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, 0);
    ctl = CreateWindowEx(0, "Ctl", "ctl", WS_CHILD | WS_VISIBLE, 0, 0, 100, 30, form);
    SetFocus(ctl);
    g_keys.clear();
  }
  void TearDown() override {
    GIPAO.DetachIPAO(ctl);
    Shutdown();
  }
  void Press(UINT vk) {
    // Each press sends key down with time 1, then key up with time 2.
    input::Key(vk, true, 1);
    input::Key(vk, false, 2);
  }
  HWND form = 0, ctl = 0;
};

TEST_F(IpaoTest, ActiveHookSeesKeysFirstAndMayTakeOrRewriteThem) {
  Control control;
  GIPAO.AttachIPAO(&control, ctl);
  // Attaching stores a property on the window under the name given by NombrePropiedadIPAO.
  EXPECT_NE(GetProp(ctl, NombrePropiedadIPAO(ctl)), 0);
  Press(VK_TAB);
  EXPECT_EQ(g_keys, (std::vector<WPARAM>{VK_TAB}));  // attached, not yet active
  g_keys.clear();
  GIPAO.IPAOInPlaceActivate(&control, ctl);
  Press(VK_TAB);
  Press(VK_F1);
  Press('A');
  EXPECT_EQ(g_keys, (std::vector<WPARAM>{VK_F2, 'A'}));
  GIPAO.DetachIPAO(ctl);
  EXPECT_EQ(GetProp(ctl, NombrePropiedadIPAO(ctl)), 0);
  g_keys.clear();
  Press(VK_TAB);
  EXPECT_EQ(g_keys, (std::vector<WPARAM>{VK_TAB}));
}

TEST_F(IpaoTest, HandlerGetsTheShiftStateAndTheKeyCode) {
  Control control;
  GIPAO.AttachIPAO(&control, ctl);
  GIPAO.IPAOInPlaceActivate(&control, ctl);
  input::Key(VK_LSHIFT, true, 1);
  input::Key(VK_LCONTROL, true, 2);
  input::Key('Q', true, 3);
  // With Shift and Ctrl held, the shift state is 3: Shift is 1 and Ctrl is 2, the usual VB
  // shift-state bits.
  EXPECT_EQ(control.shift, 3);
  EXPECT_EQ(control.code, 'Q');
  input::Key('Q', false, 4);
  input::Key(VK_LCONTROL, false, 5);
  input::Key(VK_LSHIFT, false, 6);
}

TEST_F(IpaoTest, SeparateHandlerAndTheLibrarysOwnHandlerTakeEverything) {
  IPAO takes_all;  // the library's own class answers 0
  int control_object = 0;
  // The handler and the control object are attached separately. Activation then names only the
  // control object and passes nullptr as the handler.
  GIPAO.AttachIPAOSep(&takes_all, &control_object, ctl);
  GIPAO.IPAOInPlaceActivateSeparado(nullptr, &control_object, ctl);
  Press('B');
  EXPECT_TRUE(g_keys.empty());
}

TEST_F(IpaoTest, ActivationWithoutHookDoesNothing) {
  Control control;
  GIPAO.IPAOInPlaceActivate(&control, ctl);
  // Activating without a prior attach turns on no key preview on the form.
  EXPECT_FALSE(HasKeyPreview(form));
  Press(VK_TAB);
  EXPECT_EQ(g_keys, (std::vector<WPARAM>{VK_TAB}));
}

}  // namespace
