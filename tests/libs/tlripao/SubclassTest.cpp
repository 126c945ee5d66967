/*
 * Checks GIPAO's message subclassing. Clients attached to a window and message number are called
 * in attach order by a replacement window procedure. Each client's MsgResponse decides whether the
 * window's previous procedure runs before them, after them or not at all. OwnProc stands in as
 * that previous procedure, and g_log records the order of calls. The replacement stays until the
 * last attachment is detached, and then OwnProc is back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "libs/tlripao/GIPAO.h"
#include "libs/tlripao/MSubclass.h"
#include "platform/win/Window.h"

namespace {

using namespace tlripao;
using win::HWND;
using win::LPARAM;
using win::LRESULT;
using win::UINT;
using win::WPARAM;

std::string g_log;

// P in the log and the result 99 show that the previous procedure ran.
LRESULT OwnProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m >= win::WM_USER) {
    g_log += "P";
    return 99;
  }
  return win::DefWindowProc(h, m, w, l);
}

struct Client : ISubclass {
  Client(std::string n, EMsgResponse r, LRESULT res = 0) : name(std::move(n)), resp(r), result(res) {}
  EMsgResponse MsgResponse() override { return resp; }
  // The client logs its name, runs the optional during hook, then returns its fixed result.
  LRESULT WindowProc(HWND, UINT, WPARAM, LPARAM) override {
    g_log += name;
    if (during) during();
    return result;
  }
  std::string name;
  EMsgResponse resp;
  LRESULT result;
  std::function<void()> during;
};

class SubclassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::UseHeadless({});
    win::WNDCLASS c;
    c.name = "Own";
    c.proc = &OwnProc;
    win::RegisterClass(c);
    hwnd = win::CreateWindowEx(0, "Own", "", win::WS_POPUP, 0, 0, 10, 10, 0);
    g_log.clear();
  }
  void TearDown() override { win::Shutdown(); }
  HWND hwnd = 0;
  const UINT kMsg = win::WM_USER + 1;
};

TEST_F(SubclassTest, ResponsesOfTheFirstAndLastClientPlaceThePreviousProcedure) {
  struct Case {
    const char* what;
    std::vector<EMsgResponse> clients;
    std::string log;
    LRESULT result;
  };
  // The first client's response decides whether P runs before the clients, and the last client's
  // whether it runs after them; P runs at most once. The result is 99 only when P runs last,
  // otherwise the last client's. For example, Preprocess then PostProcess gives PAB with B's
  // result 2.
  const Case cases[] = {
      {"first before, last after: it runs once, first", {emrPreprocess, emrPostProcess}, "PAB", 2},
      {"single after: it runs last and its result counts", {emrPostProcess}, "AP", 99},
      {"single consume: it never runs", {emrConsume}, "A", 1},
      {"two consumers: the last client's result", {emrConsume, emrConsume}, "AB", 2},
      {"first after and last before: not at all", {emrPostProcess, emrPreprocess}, "AB", 2},
      {"single before: it runs first, the client's result counts", {emrPreprocess}, "PA", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::unique_ptr<Client>> clients;
    for (std::size_t i = 0; i < c.clients.size(); ++i) {
      // Clients are named A, B, … and return 1, 2, … in attach order.
      clients.push_back(std::make_unique<Client>(std::string(1, static_cast<char>('A' + i)), c.clients[i],
                                                 static_cast<LRESULT>(i + 1)));
      GIPAO.AttachMessage(clients.back().get(), hwnd, kMsg);
    }
    g_log.clear();
    EXPECT_EQ(win::SendMessage(hwnd, kMsg), c.result);
    EXPECT_EQ(g_log, c.log);
    for (auto& cl : clients) GIPAO.DetachMessage(cl.get(), hwnd, kMsg);
    // Once every client is detached, the window's own procedure is back.
    EXPECT_EQ(win::GetWindowProc(hwnd), &OwnProc);
  }
}

TEST_F(SubclassTest, MessageWithoutClientsGoesStraightToTheWindow) {
  Client a("A", emrConsume);
  GIPAO.AttachMessage(&a, hwnd, kMsg);
  // A message number with no clients goes straight to OwnProc, and A is not called.
  EXPECT_EQ(win::SendMessage(hwnd, kMsg + 1), 99);
  EXPECT_EQ(g_log, "P");
  GIPAO.DetachMessage(&a, hwnd, kMsg);
}

// A second attach does not call A twice, but it still counts. The first detach leaves the
// replacement procedure in place, and only the second restores OwnProc and drops the window's
// entry.
TEST_F(SubclassTest, AttachingTwiceListsOnceAndTheSecondDetachRestoresTheWindow) {
  Client a("A", emrConsume);
  GIPAO.AttachMessage(&a, hwnd, kMsg);
  GIPAO.AttachMessage(&a, hwnd, kMsg);
  win::SendMessage(hwnd, kMsg);
  EXPECT_EQ(g_log, "A");
  GIPAO.DetachMessage(&a, hwnd, kMsg);
  EXPECT_NE(win::GetWindowProc(hwnd), &OwnProc);
  GIPAO.DetachMessage(&a, hwnd, kMsg);
  EXPECT_EQ(win::GetWindowProc(hwnd), &OwnProc);
  EXPECT_FALSE(MSubclass::TieneVentana(hwnd));
}

TEST_F(SubclassTest, OtherClientsStayWhenOneComesAndGoesOrWasNeverThere) {
  Client a("A", emrConsume), b("B", emrConsume), stranger("X", emrConsume);
  GIPAO.AttachMessage(&a, hwnd, kMsg);
  GIPAO.AttachMessage(&a, hwnd, kMsg);
  GIPAO.AttachMessage(&b, hwnd, kMsg);
  GIPAO.DetachMessage(&a, hwnd, kMsg);
  GIPAO.DetachMessage(&a, hwnd, kMsg);
  win::SendMessage(hwnd, kMsg);
  EXPECT_EQ(g_log, "B");
  EXPECT_NE(win::GetWindowProc(hwnd), &OwnProc);
  GIPAO.AttachMessage(&stranger, hwnd, kMsg + 5);
  // Detaching from a message the client never joined leaves B's attachment untouched.
  GIPAO.DetachMessage(&stranger, hwnd, kMsg);  // not attached to this message
  g_log.clear();
  win::SendMessage(hwnd, kMsg);
  EXPECT_EQ(g_log, "B");
  GIPAO.DetachMessage(&stranger, hwnd, kMsg + 5);
  GIPAO.DetachMessage(&b, hwnd, kMsg);
}

TEST_F(SubclassTest, ClientRemovedDuringTheDispatchIsNotCalled) {
  struct Case {
    const char* what;
    bool destroy;  // destroyed (it forgets itself) rather than detached
  };
  for (const Case& c : {Case{"detached", false}, Case{"destroyed", true}}) {
    SCOPED_TRACE(c.what);
    Client a("A", emrConsume, 1);
    auto b = std::make_unique<Client>("B", emrConsume, 2);
    GIPAO.AttachMessage(&a, hwnd, kMsg);
    GIPAO.AttachMessage(b.get(), hwnd, kMsg);
    // A's handler removes B in the middle of the dispatch. B must not be called, so the log is "A"
    // and the result is A's 1.
    a.during = [&] {
      if (c.destroy) b.reset();
      else GIPAO.DetachMessage(b.get(), hwnd, kMsg);
    };
    g_log.clear();
    EXPECT_EQ(win::SendMessage(hwnd, kMsg), 1);
    EXPECT_EQ(g_log, "A");
    // B is detached only if it still exists.
    if (b) GIPAO.DetachMessage(b.get(), hwnd, kMsg);
    GIPAO.DetachMessage(&a, hwnd, kMsg);
  }
}

TEST_F(SubclassTest, ClientCanCallThePreviousProcedureAndSeeTheCurrentMessage) {
  Client a("A", emrConsume);
  LRESULT from_old = 0;
  UINT current = 0;
  a.during = [&] {
    // During dispatch, CurrentMessage gives the number being handled. CallOldWindowProc reaches
    // OwnProc, which returns 99 and logs P after A.
    current = GIPAO.CurrentMessage();
    from_old = GIPAO.CallOldWindowProc(hwnd, kMsg, 0, 0);
  };
  GIPAO.AttachMessage(&a, hwnd, kMsg);
  win::SendMessage(hwnd, kMsg);
  EXPECT_EQ(current, kMsg);
  EXPECT_EQ(from_old, 99);
  EXPECT_EQ(g_log, "AP");
  GIPAO.DetachMessage(&a, hwnd, kMsg);
}

TEST_F(SubclassTest, NewGlobalObjectPurgesDestroyedWindows) {
  Client a("A", emrConsume);
  GIPAO.AttachMessage(&a, hwnd, kMsg);
  win::DestroyWindow(hwnd);
  // A destroyed window stays registered until a new GIPAO is built.
  EXPECT_TRUE(MSubclass::TieneVentana(hwnd));
  // The class keyword is needed here because GIPAO also names the global object.
  class GIPAO another;
  EXPECT_FALSE(MSubclass::TieneVentana(hwnd));
}

}  // namespace
