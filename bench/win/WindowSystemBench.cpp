// Costs of the window system's hot paths: a posted message from PostMessage to the window
// procedure, one timer tick through the event loop, and composing a full-HD headless
// screen of 50 painted windows (the figure a frame of the sales screen pays).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <vector>

#include "platform/win/EventLoop.h"
#include "platform/win/Window.h"

namespace {

int g_delivered = 0;

win::LRESULT CountingProc(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) {
  if (m == win::WM_USER) {
    ++g_delivered;
    return 0;
  }
  return win::DefWindowProc(h, m, w, l);
}

// Fills its client area with a colour that depends on the handle, as a button would.
win::LRESULT PaintingProc(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) {
  if (m == win::WM_PAINT) {
    win::PaintContext pc;
    if (win::BeginPaint(h, &pc)) {
      cairo_set_source_rgb(pc.cr, (h % 7) / 7.0, (h % 5) / 5.0, (h % 3) / 3.0);
      cairo_paint(pc.cr);
      win::EndPaint(h, &pc);
    }
    return 0;
  }
  return win::DefWindowProc(h, m, w, l);
}

void Start() {
  win::UseHeadless({});
  win::WNDCLASS counting;
  counting.name = "BenchCount";
  counting.proc = &CountingProc;
  win::RegisterClass(counting);
  win::WNDCLASS painting;
  painting.name = "BenchPaint";
  painting.proc = &PaintingProc;
  painting.background = static_cast<std::int32_t>(win::RGB(240, 240, 240));
  win::RegisterClass(painting);
}

void BM_PostAndDispatch(benchmark::State& state) {
  Start();
  win::HWND h = win::CreateWindowEx(0, "BenchCount", "", win::WS_POPUP, 0, 0, 10, 10, 0);
  auto& loop = win::EventLoop::Instance();
  for (auto _ : state) {
    win::PostMessage(h, win::WM_USER, 1, 2);
    loop.DoEvents();
  }
  benchmark::DoNotOptimize(g_delivered);
  win::Shutdown();
}
BENCHMARK(BM_PostAndDispatch);

void BM_SendMessage(benchmark::State& state) {
  Start();
  win::HWND h = win::CreateWindowEx(0, "BenchCount", "", win::WS_POPUP, 0, 0, 10, 10, 0);
  for (auto _ : state) benchmark::DoNotOptimize(win::SendMessage(h, win::WM_USER, 1, 2));
  win::Shutdown();
}
BENCHMARK(BM_SendMessage);

// One pass that delivers exactly one due tick (the virtual clock jumps to it).
void BM_TimerTick(benchmark::State& state) {
  auto& loop = win::EventLoop::Instance();
  loop.UseVirtualClock(true);
  std::int64_t ticks = 0;
  win::TimerId id = loop.AddTimer(10, [&](win::TimerId) { ++ticks; });
  for (auto _ : state) loop.RunOnce(10);
  loop.KillTimer(id);
  loop.UseVirtualClock(false);
  state.counters["ticks"] = static_cast<double>(ticks);
}
BENCHMARK(BM_TimerTick);

// 50 windows on a 1920x1080 screen: 5 nearly full-screen forms, each with 9 controls.
std::vector<win::HWND> FiftyWindows() {
  std::vector<win::HWND> all;
  for (int f = 0; f < 5; ++f) {
    win::HWND form = win::CreateWindowEx(0, "BenchPaint", "", win::WS_POPUP | win::WS_VISIBLE, f * 20, f * 20,
                                         1920 - f * 40, 1080 - f * 40, 0);
    all.push_back(form);
    for (int c = 0; c < 9; ++c)
      all.push_back(win::CreateWindowEx(0, "BenchPaint", "", win::WS_CHILD | win::WS_VISIBLE, 40 + (c % 3) * 400,
                                        40 + (c / 3) * 300, 360, 260, form));
  }
  win::PaintPending();
  return all;
}

// A frame in which one control changed: it is repainted and its area composed again.
void BM_ComposeFullHd50Windows(benchmark::State& state) {
  Start();
  std::vector<win::HWND> all = FiftyWindows();
  for (auto _ : state) {
    win::InvalidateRect(all.back(), nullptr, true);
    win::PaintPending();
    benchmark::DoNotOptimize(win::ScreenSurface());
  }
  win::Shutdown();
}
BENCHMARK(BM_ComposeFullHd50Windows)->Unit(benchmark::kMillisecond);

// A frame in which a control moved: the whole screen is composed again.
void BM_ComposeWholeScreen50Windows(benchmark::State& state) {
  Start();
  std::vector<win::HWND> all = FiftyWindows();
  int dx = 1;
  for (auto _ : state) {
    win::SetWindowPos(all.back(), 0, 40 + 800 + dx, 640, 0, 0, win::SWP_NOSIZE | win::SWP_NOZORDER);
    dx = -dx;
    win::PaintPending();
    benchmark::DoNotOptimize(win::ScreenSurface());
  }
  win::Shutdown();
}
BENCHMARK(BM_ComposeWholeScreen50Windows)->Unit(benchmark::kMillisecond);

// The worst frame: every window repaints itself, then the screen is composed.
void BM_RepaintAllAndCompose50Windows(benchmark::State& state) {
  Start();
  std::vector<win::HWND> all = FiftyWindows();
  for (auto _ : state) {
    for (win::HWND h : all) win::InvalidateRect(h, nullptr, true);
    win::PaintPending();
    benchmark::DoNotOptimize(win::ScreenSurface());
  }
  win::Shutdown();
}
BENCHMARK(BM_RepaintAllAndCompose50Windows)->Unit(benchmark::kMillisecond);

}  // namespace
