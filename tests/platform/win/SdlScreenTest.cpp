/*
 * Drives the window layer on a real X display through SDL rather than the headless fixture, so it
 * registers its own green class and ends with Shutdown. It shows a popup, clicks inside it with
 * synthetic input and checks the recorder logged WM_LBUTTONDOWN, then saves what is displayed and
 * reads back one pixel.
 */
#include <cairo.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tests/platform/win/WinFixture.h"

namespace {

using namespace win;
using wintest::Handlers;
using wintest::Log;

TEST(SdlScreenTest, ShowsAWindowTakesAClickAndAScreenshot) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X display (DISPLAY is not set)";
  std::string error;
  ASSERT_TRUE(UseSdl(&error)) << error;
  ASSERT_TRUE(UsingSdl());
  ASSERT_FALSE(GetMonitors().empty());
  WNDCLASS c;
  c.name = "SdlRecorder";
  c.proc = &wintest::RecorderProc;
  c.background = static_cast<std::int32_t>(RGB(0, 160, 0));
  RegisterClass(c);
  HWND h = CreateWindowEx(0, "SdlRecorder", "Mesa 1", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, 0);
  ASSERT_NE(h, 0u);
  auto& loop = EventLoop::Instance();
  // Real time instead of the virtual clock; the five passes let the loop take the display's
  // pending events before the click.
  loop.UseVirtualClock(false);
  for (int i = 0; i < 5; ++i) loop.RunOnce(0);
  Log().clear();
  input::MouseButton(0, true, POINT{150, 150}, 100);
  input::MouseButton(0, false, POINT{150, 150}, 110);
  bool clicked = false;
  for (auto& l : Log()) clicked |= l.hwnd == h && l.msg == WM_LBUTTONDOWN;
  EXPECT_TRUE(clicked);

  auto dir = std::filesystem::path(::testing::TempDir()) / ("win-sdl-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto file = dir / "screen.png";
  ASSERT_TRUE(SaveDisplayedPng(file.string()));
  cairo_surface_t* shot = cairo_image_surface_create_from_png(file.c_str());
  ASSERT_EQ(cairo_surface_status(shot), CAIRO_STATUS_SUCCESS);
  RECT m = GetMonitors().front();
  // The shot starts at the first monitor's corner: with it at (0,0), screen (150,150) is pixel
  // (150,150), inside the window's 100..400 by 100..300.
  auto* row = cairo_image_surface_get_data(shot) + (150 - m.top) * cairo_image_surface_get_stride(shot);
  std::uint32_t px = reinterpret_cast<std::uint32_t*>(row)[150 - m.left] & 0x00FFFFFF;
  EXPECT_EQ(px, 0x00A000u) << "the window's green is on the screen";
  cairo_surface_destroy(shot);
  std::filesystem::remove_all(dir);
  Shutdown();
}

}  // namespace
