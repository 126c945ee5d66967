/*
 * Each test builds recorder windows and checks the order and content of the messages they log, or
 * the state the window layer reports. Tests needing another process fork a child that makes one
 * call, writes its raw result to a pipe and leaves with _exit; the parent reads it, reaps the
 * child and compares it with what it sees itself.
 */
#include <unistd.h>
#include <sys/wait.h>

#include "tests/platform/win/WinFixture.h"

namespace {

using namespace win;
using wintest::Handlers;
using wintest::Log;
using wintest::Logged;

class WindowTest : public wintest::WinTest {};

TEST_F(WindowTest, CreateAndDestroySendTheirMessagesInOrder) {
  HWND top = Top(0, 0, 200, 100, WS_POPUP);
  HWND child = Child(top, 10, 10, 50, 50);
  ASSERT_NE(top, 0u);
  ASSERT_NE(child, 0u);
  std::vector<UINT> created = MessagesTo(child);
  // Only the first four messages to the child are fixed: WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE.
  EXPECT_EQ(std::vector<UINT>(created.begin(), created.begin() + 4),
            (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}));
  Log().clear();
  DestroyWindow(top);
  auto order = Only({WM_DESTROY, WM_NCDESTROY});
  // Two windows with WM_DESTROY and WM_NCDESTROY each give four entries, expected as top destroy,
  // child destroy, child ncdestroy, top ncdestroy.
  ASSERT_EQ(order.size(), 4u);
  // The parent hears of its end first; the children are gone first.
  EXPECT_EQ(order[0].hwnd, top);
  EXPECT_EQ(order[0].msg, WM_DESTROY);
  EXPECT_EQ(order[1].hwnd, child);
  EXPECT_EQ(order[2].hwnd, child);
  EXPECT_EQ(order[2].msg, WM_NCDESTROY);
  EXPECT_EQ(order[3].hwnd, top);
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(child));
}

TEST_F(WindowTest, CreateFailsWhenTheProcedureRefusesIt) {
  HWND refused = 0;
  Handlers()[0] = nullptr;
  WNDCLASS c;
  c.name = "Refuse";
  // Returning -1 from WM_CREATE makes CreateWindowEx return 0; an unregistered class name does
  // too.
  c.proc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    return m == WM_CREATE ? -1 : DefWindowProc(h, m, w, l);
  };
  RegisterClass(c);
  refused = CreateWindowEx(0, "Refuse", "", WS_POPUP, 0, 0, 10, 10, 0);
  EXPECT_EQ(refused, 0u);
  EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 10, 10, 0), 0u);
}

TEST_F(WindowTest, HandlesAreUniqueAcrossProcesses) {
  HWND mine = Top(0, 0, 10, 10);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    HWND theirs = CreateWindowEx(0, "Recorder", "", WS_POPUP, 0, 0, 10, 10, 0);
    (void)!write(fds[1], &theirs, sizeof theirs);
    _exit(0);
  }
  HWND theirs = 0;
  ASSERT_EQ(read(fds[0], &theirs, sizeof theirs), static_cast<ssize_t>(sizeof theirs));
  waitpid(pid, nullptr, 0);
  close(fds[0]);
  close(fds[1]);
  // A nonzero handle that differs from ours shows the two processes did not hand out the same
  // number.
  EXPECT_NE(theirs, 0u);
  EXPECT_NE(theirs, mine);
  // The other process has ended: its window is no window any more.
  EXPECT_FALSE(IsWindow(theirs));
}

TEST_F(WindowTest, RegisteredMessagesHaveOneNumberOnTheMachine) {
  // The pid and test name keep repeated runs on the machine from finding a number registered
  // earlier.
  std::string name = "Tillora.Test." + std::to_string(getpid()) + "." +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    UINT n = RegisterWindowMessage(name);
    (void)!write(fds[1], &n, sizeof n);
    _exit(0);
  }
  UINT theirs = 0;
  ASSERT_EQ(read(fds[0], &theirs, sizeof theirs), static_cast<ssize_t>(sizeof theirs));
  waitpid(pid, nullptr, 0);
  close(fds[0]);
  close(fds[1]);
  EXPECT_GE(theirs, kFirstRegisteredMessage);
  EXPECT_EQ(RegisterWindowMessage(name), theirs);
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(tolower(c));
  // Lookup ignores case: the lowercase name maps to the child's number, a different name to
  // another.
  EXPECT_EQ(RegisterWindowMessage(lower), theirs);
  EXPECT_NE(RegisterWindowMessage(name + "x"), theirs);
}

TEST_F(WindowTest, SentMessagesRunAtOncePostedOnesLaterInOrder) {
  HWND a = Top(0, 0, 10, 10);
  HWND b = Top(20, 0, 10, 10);
  const UINT kGo = WM_USER + 1, kPosted = WM_USER + 2, kSent = WM_USER + 3;
  // a posts two messages to b, then sends one; the send reaches b's handler at once and its 42
  // comes back through SendMessage.
  Handlers()[a] = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m != kGo) return std::nullopt;
    PostMessage(b, kPosted, 1, 0);
    PostMessage(b, kPosted, 2, 0);
    EXPECT_EQ(SendMessage(b, kSent, 3, 0), 42);
    return 0;
  };
  Handlers()[b] = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == kSent) return 42;
    return std::nullopt;
  };
  Log().clear();
  SendMessage(a, kGo);
  // When SendMessage(a, kGo) returns, only kSent is logged; the posts still wait in the queue.
  auto before = Only({kPosted, kSent});
  ASSERT_EQ(before.size(), 1u);
  EXPECT_EQ(before[0].msg, kSent);
  // DoEvents drains the queue in posting order, so wParam reads 1 then 2.
  EventLoop::Instance().DoEvents();
  auto after = Only({kPosted});
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0].wParam, 1u);
  EXPECT_EQ(after[1].wParam, 2u);
}

TEST_F(WindowTest, MessagePostedToAWindowDestroyedBeforeDeliveryIsDropped) {
  HWND a = Top(0, 0, 10, 10);
  EXPECT_TRUE(PostMessage(a, WM_USER + 5));
  // The message is queued before a is destroyed; DoEvents must drop it rather than deliver it, and
  // posting to the dead handle returns false.
  DestroyWindow(a);
  Log().clear();
  EventLoop::Instance().DoEvents();
  EXPECT_TRUE(Only({WM_USER + 5}).empty());
  EXPECT_FALSE(PostMessage(a, WM_USER + 5));
}

TEST_F(WindowTest, SubclassingReplacesTheProcedureAndCanCallThePreviousOne) {
  HWND a = Top(0, 0, 10, 10);
  // Static so the capture-less lambda converts to a plain WNDPROC yet still reaches the old
  // procedure and the counter.
  static WNDPROC previous = nullptr;
  static int seen = 0;
  seen = 0;
  previous = SetWindowProc(a, [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_USER + 9) ++seen;
    return CallWindowProc(previous, h, m, w, l);
  });
  // SetWindowProc returns the replaced procedure, the fixture's RecorderProc, to which the new one
  // forwards.
  ASSERT_EQ(previous, &wintest::RecorderProc);
  Log().clear();
  SendMessage(a, WM_USER + 9);
  EXPECT_EQ(seen, 1);
  // Counted once by the new procedure and logged once by the old one: the chain ran once.
  EXPECT_EQ(Only({WM_USER + 9}).size(), 1u);
}

TEST_F(WindowTest, FocusMovesWithKillAndSetMessages) {
  HWND top = Top(0, 0, 300, 300);
  HWND e1 = Child(top, 0, 0, 50, 20);
  HWND e2 = Child(top, 0, 30, 50, 20);
  SetFocus(e1);
  Log().clear();
  // SetFocus returns the old focus; e1 gets WM_KILLFOCUS with e2 in wParam, then e2 gets
  // WM_SETFOCUS with e1.
  EXPECT_EQ(SetFocus(e2), e1);
  auto seq = Only({WM_KILLFOCUS, WM_SETFOCUS});
  ASSERT_EQ(seq.size(), 2u);
  EXPECT_EQ(seq[0].hwnd, e1);
  EXPECT_EQ(seq[0].msg, WM_KILLFOCUS);
  EXPECT_EQ(seq[0].wParam, e2);
  EXPECT_EQ(seq[1].hwnd, e2);
  EXPECT_EQ(seq[1].msg, WM_SETFOCUS);
  EXPECT_EQ(seq[1].wParam, e1);
  EXPECT_EQ(GetFocus(), e2);
}

TEST_F(WindowTest, FocusRules) {
  struct Case {
    const char* what;
    std::function<void(HWND top, HWND child)> act;
    bool child_keeps_focus;
  };
  // The activation case relies on a new visible top-level window being activated on creation.
  const Case cases[] = {
      {"disabling the focused window drops the focus", [](HWND, HWND c) { EnableWindow(c, false); }, false},
      {"disabling its parent drops it", [](HWND t, HWND) { EnableWindow(t, false); }, false},
      {"destroying it drops it", [](HWND, HWND c) { DestroyWindow(c); }, false},
      {"hiding it drops it", [](HWND, HWND c) { ShowWindow(c, SW_HIDE); }, false},
      {"activating another window drops it", [this](HWND, HWND) { Top(500, 500, 10, 10); }, false},
      {"moving it keeps it", [](HWND, HWND c) { MoveWindow(c, 5, 5, 20, 20); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HWND top = Top(0, 0, 300, 300);
    HWND child = Child(top, 0, 0, 50, 20);
    ASSERT_EQ(SetFocus(child) != 0 || GetFocus() == child, true);
    ASSERT_EQ(GetFocus(), child);
    c.act(top, child);
    EXPECT_EQ(GetFocus() == child, c.child_keeps_focus);
    // A fresh headless screen for each case, so windows and focus from one case do not carry into
    // the next.
    Shutdown();
    UseHeadless({});
  }
}

TEST_F(WindowTest, DisabledWindowCannotTakeTheFocus) {
  HWND top = Top(0, 0, 300, 300);
  HWND child = Child(top, 0, 0, 50, 20);
  EnableWindow(child, false);
  EXPECT_EQ(SetFocus(child), 0u);
  EXPECT_NE(GetFocus(), child);
}

TEST_F(WindowTest, ActivationSendsActivateAndGivesTheWindowTheFocus) {
  HWND a = Top(0, 0, 100, 100);
  HWND b = Top(200, 0, 100, 100);
  // Creating a visible top-level window activates and focuses it, so b, made last, starts active.
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_EQ(GetFocus(), b);
  Log().clear();
  SetActiveWindow(a);
  auto acts = Only({WM_ACTIVATE});
  // b hears it is inactive before a hears it is active; the state is in wParam's low word.
  ASSERT_EQ(acts.size(), 2u);
  EXPECT_EQ(acts[0].hwnd, b);
  EXPECT_EQ(LOWORD(acts[0].wParam), WA_INACTIVE);
  EXPECT_EQ(acts[1].hwnd, a);
  EXPECT_EQ(LOWORD(acts[1].wParam), WA_ACTIVE);
  EXPECT_EQ(GetFocus(), a);
  EXPECT_EQ(TopLevelWindows().front(), a);
}

TEST_F(WindowTest, TopmostWindowsStayAboveOthers) {
  HWND pinned = Top(0, 0, 100, 100);
  SetWindowPos(pinned, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  HWND later = Top(0, 0, 100, 100);
  // Activating later does not lift it over the topmost window: pinned stays first and is hit where
  // both overlap.
  SetActiveWindow(later);
  EXPECT_EQ(TopLevelWindows().front(), pinned);
  EXPECT_EQ(WindowFromPoint(POINT{50, 50}), pinned);
  // Once pinned is no longer topmost, HWND_TOP on later puts it above.
  SetWindowPos(pinned, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetWindowPos(later, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(WindowFromPoint(POINT{50, 50}), later);
}

TEST_F(WindowTest, OwnedWindowGoesWithItsOwner) {
  HWND owner = Top(0, 0, 100, 100);
  HWND popup = Top(10, 10, 50, 50, WS_POPUP | WS_VISIBLE, owner);
  HWND other = Top(0, 0, 100, 100);
  SetActiveWindow(owner);
  // Activating the owner brings its owned popup, placed directly above it.
  auto order = TopLevelWindows();
  ASSERT_GE(order.size(), 3u);
  EXPECT_EQ(order[0], popup);
  EXPECT_EQ(order[1], owner);
  EXPECT_EQ(GetParent(popup), owner);
  DestroyWindow(owner);
  EXPECT_FALSE(IsWindow(popup));
  EXPECT_TRUE(IsWindow(other));
}

TEST_F(WindowTest, PositionChangingHandlerCanAlterTheMove) {
  HWND a = Top(0, 0, 100, 100);
  // The handler edits the WINDOWPOS in place before the move is applied, capping a 400-wide
  // request at 150.
  Handlers()[a] = [](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    if (m != WM_WINDOWPOSCHANGING) return std::nullopt;
    auto* wp = reinterpret_cast<WINDOWPOS*>(l);
    if (wp->cx > 150) wp->cx = 150;  // a window that cannot grow past 150
    return 0;
  };
  Log().clear();
  MoveWindow(a, 10, 20, 400, 80);
  RECT r;
  GetWindowRect(a, &r);
  // Position from the request, width from the handler: right 10+150 = 160, bottom 20+80 = 100.
  EXPECT_EQ(r, (RECT{10, 20, 160, 100}));
  auto sizes = Only({WM_SIZE});
  ASSERT_EQ(sizes.size(), 1u);
  // The single WM_SIZE carries the size actually applied, 150 by 80.
  EXPECT_EQ(sizes[0].lParam, MAKELPARAM(150, 80));
  EXPECT_EQ(Only({WM_MOVE}).size(), 1u);
}

TEST_F(WindowTest, ChildCoordinatesFollowTheParent) {
  HWND top = Top(100, 50, 300, 300);
  HWND child = Child(top, 10, 20, 50, 50);
  RECT r;
  GetWindowRect(child, &r);
  // The child's rect adds the parent's origin: 100+10 = 110, 50+20 = 70, plus 50 each way.
  EXPECT_EQ(r, (RECT{110, 70, 160, 120}));
  EXPECT_EQ(ClientToScreen(child, POINT{1, 2}), (POINT{111, 72}));
  EXPECT_EQ(ScreenToClient(child, POINT{111, 72}), (POINT{1, 2}));
  // SetParent(child, 0) returns the old parent; the window keeps its screen position and loses
  // WS_CHILD.
  EXPECT_EQ(SetParent(child, 0), top);
  GetWindowRect(child, &r);
  EXPECT_EQ(r, (RECT{110, 70, 160, 120}));  // undocked where it was
  EXPECT_EQ(GetWindowLong(child, GWL_STYLE) & WS_CHILD, 0);
}

TEST_F(WindowTest, TextClassAndProperties) {
  // Class names match without regard to case; GetClassName gives the registered spelling.
  HWND a = CreateWindowEx(0, "recorder", "Caja", WS_POPUP, 0, 0, 10, 10, 0);
  EXPECT_EQ(GetClassName(a), "Recorder");
  EXPECT_EQ(GetWindowText(a), "Caja");
  SetWindowText(a, "Cobro en efectivo ñ");
  EXPECT_EQ(GetWindowText(a), "Cobro en efectivo ñ");
  // The length equals std::string::size, so it counts bytes, not characters.
  EXPECT_EQ(SendMessage(a, WM_GETTEXTLENGTH), static_cast<LRESULT>(std::string("Cobro en efectivo ñ").size()));
  EXPECT_EQ(FindWindow("", "Cobro en efectivo ñ"), a);
  EXPECT_TRUE(SetProp(a, "m_Algo", 77));
  // Property names ignore case too; after removal GetProp returns 0.
  EXPECT_EQ(GetProp(a, "M_ALGO"), 77);
  EXPECT_EQ(RemoveProp(a, "m_algo"), 77);
  EXPECT_EQ(GetProp(a, "m_Algo"), 0);
}

TEST_F(WindowTest, WindowTimerSendsWmTimerUntilKilledOrDestroyed) {
  HWND a = Top(0, 0, 10, 10);
  SetTimer(a, 7, 100, nullptr);
  auto& loop = EventLoop::Instance();
  // The test expects one WM_TIMER per pass, though each 1000 ms wait spans ten 100 ms periods,
  // with id 7 in wParam.
  for (int i = 0; i < 3; ++i) loop.RunOnce(1000);
  auto ticks = Only({WM_TIMER});
  ASSERT_EQ(ticks.size(), 3u);
  EXPECT_EQ(ticks[0].wParam, 7u);
  DestroyWindow(a);
  // The timer went with the window, so KillTimer finds nothing.
  EXPECT_FALSE(KillTimer(a, 7));  // went with the window
}

TEST_F(WindowTest, ModalWindowKeepsTimersRunningAndBlocksItsOwner) {
  HWND owner = Top(0, 0, 400, 400);
  HWND dialog = Top(100, 100, 100, 100, WS_POPUP, owner);
  int ticks_inside = 0;
  bool owner_disabled_inside = false;
  auto& loop = EventLoop::Instance();
  // A loop timer keeps firing inside the modal loop; it checks the owner is disabled and its
  // clicks are lost, and the third tick hides the dialog, ending the loop.
  TimerId t = loop.AddTimer(100, [&](TimerId) {
    ++ticks_inside;
    owner_disabled_inside = !IsWindowEnabled(owner);
    // A click on the owner while the dialog is up goes nowhere.
    Log().clear();
    input::MouseButton(0, true, POINT{10, 10}, 1000);
    input::MouseButton(0, false, POINT{10, 10}, 1010);
    EXPECT_TRUE(MessagesTo(owner).empty());
    if (ticks_inside == 3) ShowWindow(dialog, SW_HIDE);
  });
  // After the loop the owner is enabled again and active.
  EXPECT_TRUE(RunModalWindow(dialog, owner));
  loop.KillTimer(t);
  EXPECT_EQ(ticks_inside, 3);
  EXPECT_TRUE(owner_disabled_inside);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(WindowTest, ModalWindowsNestAndAreKnownWhileTheyRun) {
  HWND owner = Top(0, 0, 400, 400);
  HWND outer = Top(100, 100, 100, 100, WS_POPUP, owner);
  HWND inner = Top(150, 150, 50, 50, WS_POPUP, outer);
  EXPECT_EQ(GetModalWindow(), 0u);
  std::vector<HWND> seen;
  // Outer's handler runs a nested modal loop for inner, records the modal window before and after,
  // then destroys outer to end its own loop.
  Handlers()[outer] = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_USER) {
      seen.push_back(GetModalWindow());
      RunModalWindow(inner, outer);
      seen.push_back(GetModalWindow());
      DestroyWindow(outer);
    }
    return std::nullopt;
  };
  Handlers()[inner] = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_USER) {
      seen.push_back(GetModalWindow());
      ShowWindow(h, SW_HIDE);
    }
    return std::nullopt;
  };
  // Both posts wait until the outer loop runs; inner's is handled in the nested loop, hence outer,
  // inner, outer.
  PostMessage(outer, WM_USER);
  PostMessage(inner, WM_USER);
  EXPECT_TRUE(RunModalWindow(outer, owner));
  EXPECT_EQ(seen, (std::vector<HWND>{outer, inner, outer}));
  EXPECT_EQ(GetModalWindow(), 0u);
}

TEST_F(WindowTest, OwnerOfATopLevelWindowCanBeChanged) {
  HWND a = Top(0, 0, 100, 100);
  HWND b = Top(10, 10, 100, 100);
  HWND c = Top(20, 20, 100, 100);  // top of the z-order: c, b, a
  // SetOwner returns the previous owner, 0 when there was none; a moves just above c, which was
  // first, so a becomes first.
  EXPECT_EQ(SetOwner(a, c), 0u);
  EXPECT_EQ(GetOwner(a), c);
  EXPECT_EQ(TopLevelWindows().front(), a);  // just above its new owner
  // c already owns a, so this would close a cycle: refused, and c stays unowned.
  EXPECT_EQ(SetOwner(c, a), 0u);  // no owner cycles
  EXPECT_EQ(GetOwner(c), 0u);
  EXPECT_EQ(SetOwner(a, b), c);
  EXPECT_EQ(SetOwner(a, 0), b);
  EXPECT_EQ(GetOwner(a), 0u);
  HWND kid = Child(b, 0, 0, 10, 10);
  // A child cannot take an owner: the call returns 0 and its parent stays b.
  EXPECT_EQ(SetOwner(kid, c), 0u);  // a child has a parent, not an owner
  EXPECT_EQ(GetParent(kid), b);
  // The owner goes, the owned window goes with it.
  SetOwner(a, c);
  DestroyWindow(c);
  EXPECT_FALSE(IsWindow(a));
}

TEST_F(WindowTest, SystemColoursAndSettingsColours) {
  EXPECT_EQ(TranslateColor(0x0000FF), 0x0000FFu);
  // 0x8000000F resolves to GetSysColor(15) and 0x80000005 to GetSysColor(5), while plain 0x0000FF
  // is returned unchanged.
  EXPECT_EQ(TranslateColor(static_cast<std::int32_t>(0x8000000Fu)), GetSysColor(15));  // button face
  EXPECT_EQ(GetSysColor(15), RGB(0xF0, 0xF0, 0xF0));
  EXPECT_EQ(GetSysColor(5), RGB(255, 255, 255));  // window background
  EXPECT_EQ(TranslateColor(static_cast<std::int32_t>(0x80000005u)), RGB(255, 255, 255));
}

TEST_F(WindowTest, MonitorsOfTheHeadlessScreen) {
  Shutdown();
  // Two side-by-side 1024x768 monitors replace the fixture's screen.
  UseHeadless({RECT{0, 0, 1024, 768}, RECT{1024, 0, 2048, 768}});
  ASSERT_EQ(GetMonitors().size(), 2u);
  EXPECT_EQ(MonitorFromPoint(POINT{1500, 10}).left, 1024);
  // Points off every monitor go to the nearest: x=5000 to the right one, x=-50 to the left.
  EXPECT_EQ(MonitorFromPoint(POINT{5000, 10}).left, 1024);  // nearest
  EXPECT_EQ(MonitorFromPoint(POINT{-50, 10}).left, 0);
}

}  // namespace
