/*
 * Fixture for the window tests: each test gets a fresh headless screen on the virtual clock and
 * two classes, Recorder (double clicks, white background) and NoDouble (the same without
 * CS_DBLCLKS), both using RecorderProc. RecorderProc appends every message to the process-wide
 * Log, then lets the window's entry in Handlers answer it, falling back to DefWindowProc when
 * there is no entry or it returns nullopt. Top and Child make recorder windows; MessagesTo and
 * Only filter the log.
 */
#pragma once
// A headless screen and a window class that records the messages its windows receive.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/EventLoop.h"
#include "platform/win/Window.h"

namespace wintest {

struct Logged {
  win::HWND hwnd;
  win::UINT msg;
  win::WPARAM wParam;
  win::LPARAM lParam;
};

inline std::vector<Logged>& Log() {
  static std::vector<Logged> log;
  return log;
}

using Handler = std::function<std::optional<win::LRESULT>(win::HWND, win::UINT, win::WPARAM, win::LPARAM)>;
inline std::map<win::HWND, Handler>& Handlers() {
  static std::map<win::HWND, Handler> h;
  return h;
}

inline win::LRESULT RecorderProc(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) {
  Log().push_back({h, m, w, l});
  auto it = Handlers().find(h);
  if (it != Handlers().end()) {
    // Copied before the call, so a handler that replaces or erases its own map entry does not
    // destroy the function while it runs.
    Handler copy = it->second;
    if (auto r = copy(h, m, w, l)) return *r;
  }
  return win::DefWindowProc(h, m, w, l);
}

class WinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::UseHeadless({});
    win::EventLoop::Instance().UseVirtualClock(true);
    win::WNDCLASS c;
    c.name = "Recorder";
    c.proc = &RecorderProc;
    c.style = win::CS_DBLCLKS;
    c.background = static_cast<std::int32_t>(win::RGB(255, 255, 255));
    win::RegisterClass(c);
    win::WNDCLASS plain = c;
    plain.name = "NoDouble";
    plain.style = 0;
    win::RegisterClass(plain);
    Log().clear();
    Handlers().clear();
  }
  void TearDown() override {
    win::Shutdown();
    Handlers().clear();
    Log().clear();
  }
  win::HWND Top(int x, int y, int cx, int cy, std::uint32_t style = win::WS_POPUP | win::WS_VISIBLE,
                win::HWND owner = 0, std::uint32_t ex = 0) {
    return win::CreateWindowEx(ex, "Recorder", "top", style, x, y, cx, cy, owner);
  }
  win::HWND Child(win::HWND parent, int x, int y, int cx, int cy, std::string_view cls = "Recorder") {
    return win::CreateWindowEx(0, cls, "child", win::WS_CHILD | win::WS_VISIBLE, x, y, cx, cy, parent);
  }
  // Messages of one kind, in order, as "hwnd-index:wParam".
  std::vector<win::UINT> MessagesTo(win::HWND h) {
    std::vector<win::UINT> r;
    for (auto& l : Log())
      if (l.hwnd == h) r.push_back(l.msg);
    return r;
  }
  // Results keep log order, not the order of kinds.
  std::vector<Logged> Only(std::initializer_list<win::UINT> kinds) {
    std::vector<Logged> r;
    for (auto& l : Log())
      for (auto k : kinds)
        if (l.msg == k) r.push_back(l);
    return r;
  }
};

}  // namespace wintest
