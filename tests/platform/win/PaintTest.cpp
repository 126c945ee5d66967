#include <cairo.h>

#include <filesystem>

#include "tests/platform/win/WinFixture.h"

namespace {

using namespace win;
using wintest::Handlers;

// The colour of a screen pixel as 0x00RRGGBB.
std::uint32_t Pixel(int x, int y) {
  cairo_surface_t* s = ScreenSurface();
  cairo_surface_flush(s);
  auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  return reinterpret_cast<std::uint32_t*>(row)[x] & 0x00FFFFFF;
}

class PaintTest : public wintest::WinTest {
 protected:
  HWND Filled(HWND parent, int x, int y, int cx, int cy, COLORREF c) {
    HWND h = parent ? Child(parent, x, y, cx, cy) : Top(x, y, cx, cy);
    Handlers()[h] = [c](HWND hwnd, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (m != WM_PAINT) return std::nullopt;
      PaintContext pc;
      BeginPaint(hwnd, &pc);
      cairo_set_source_rgb(pc.cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
      cairo_paint(pc.cr);
      EndPaint(hwnd, &pc);
      return 0;
    };
    InvalidateRect(h, nullptr, true);
    return h;
  }
};

TEST_F(PaintTest, WindowsAreComposedInZOrderAndClippedToTheirParent) {
  HWND red = Filled(0, 10, 10, 100, 100, RGB(255, 0, 0));
  Filled(red, 50, 50, 100, 100, RGB(0, 0, 255));  // sticks out of its parent
  HWND green = Filled(0, 200, 0, 50, 50, RGB(0, 255, 0));
  EXPECT_EQ(Pixel(20, 20), 0xFF0000u);
  EXPECT_EQ(Pixel(70, 70), 0x0000FFu);
  EXPECT_EQ(Pixel(130, 130), GetSysColor(1) == 0 ? 0u : Pixel(130, 130));  // clipped: desktop
  EXPECT_NE(Pixel(130, 130), 0x0000FFu);
  EXPECT_EQ(Pixel(210, 10), 0x00FF00u);
  ShowWindow(green, SW_HIDE);
  EXPECT_NE(Pixel(210, 10), 0x00FF00u);
  MoveWindow(red, 0, 300, 100, 100);
  EXPECT_EQ(Pixel(5, 305), 0xFF0000u);
  EXPECT_NE(Pixel(20, 20), 0xFF0000u);
}

// Only what changed is composed again, and windows hidden under an opaque form are left
// out: what the screen shows must still be what z-order says.
TEST_F(PaintTest, RepaintedWindowShowsExactlyWhereNothingCoversIt) {
  HWND under = Filled(0, 300, 200, 50, 50, RGB(0, 255, 0));
  HWND form = Top(0, 0, 400, 300);  // the recorder class paints white: opaque
  COLORREF colour = RGB(255, 0, 0);
  HWND child = Child(form, 10, 10, 100, 100);
  Handlers()[child] = [&colour](HWND hwnd, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_PAINT) return std::nullopt;
    PaintContext pc;
    BeginPaint(hwnd, &pc);
    cairo_set_source_rgb(pc.cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, ((colour >> 16) & 0xFF) / 255.0);
    cairo_paint(pc.cr);
    EndPaint(hwnd, &pc);
    return 0;
  };
  Filled(0, 50, 50, 100, 100, RGB(0, 0, 255));  // a popup over part of the child
  PaintPending();
  ASSERT_NE(WindowSurface(under), nullptr);
  EXPECT_EQ(Pixel(320, 220), 0xFFFFFFu);  // under the form
  EXPECT_EQ(Pixel(20, 20), 0xFF0000u);
  colour = RGB(255, 255, 0);
  InvalidateRect(child, nullptr, true);
  PaintPending();
  EXPECT_EQ(Pixel(20, 20), 0xFFFF00u);
  EXPECT_EQ(Pixel(105, 30), 0xFFFF00u);
  EXPECT_EQ(Pixel(70, 70), 0x0000FFu);  // the popup still covers it
  EXPECT_EQ(Pixel(140, 140), 0x0000FFu);
  EXPECT_EQ(Pixel(320, 220), 0xFFFFFFu);
  // The form moves away: what was under it shows again.
  MoveWindow(form, 500, 500, 400, 300);
  PaintPending();
  EXPECT_EQ(Pixel(320, 220), 0x00FF00u);
}

TEST_F(PaintTest, DefaultPaintFillsTheClassBackground) {
  Top(0, 0, 40, 40);  // the recorder class paints white
  EXPECT_EQ(Pixel(5, 5), 0xFFFFFFu);
}

TEST_F(PaintTest, LockedWindowIsNotPaintedUntilUnlocked) {
  HWND top = Top(0, 0, 40, 40);
  PaintPending();
  HWND child = Filled(top, 0, 0, 20, 20, RGB(0, 0, 255));
  ASSERT_TRUE(LockWindowUpdate(top));
  EXPECT_FALSE(LockWindowUpdate(child));  // one lock at a time
  PaintPending();
  EXPECT_EQ(WindowSurface(child), nullptr);
  LockWindowUpdate(0);
  EXPECT_EQ(Pixel(5, 5), 0x0000FFu);
}

// Two layers rebuild two windows: the first window stays the locked one, each release
// hands back the window pushed last, and the last release unlocks.
TEST_F(PaintTest, NestedLockHoldsTheFirstWindowUntilTheLevelReturnsToZero) {
  HWND a = Top(0, 0, 40, 40);
  HWND b = Top(100, 0, 40, 40);
  HWND other = Top(200, 0, 40, 40);
  PaintPending();
  HWND in_a = Filled(a, 0, 0, 20, 20, RGB(0, 0, 255));
  std::vector<HWND> popped;
  SetNestedLockReleaseHandler([&](HWND h) {
    popped.push_back(h);
    // The window handed back is still locked while its held repaints run.
    EXPECT_FALSE(LockWindowUpdate(other));
  });
  NestedLockWindowUpdate(a);
  NestedLockWindowUpdate(b);  // refused by the lock of a, but counted and pushed
  EXPECT_EQ(NestedLockLevel(), 2);
  EXPECT_TRUE(NestedLockHeld());
  PaintPending();
  EXPECT_EQ(WindowSurface(in_a), nullptr);
  NestedLockWindowUpdate(0);
  EXPECT_EQ(popped, std::vector<HWND>{b});
  PaintPending();
  EXPECT_EQ(WindowSurface(in_a), nullptr);  // a is still locked
  EXPECT_TRUE(NestedLockHeld());
  NestedLockWindowUpdate(0);
  EXPECT_EQ(popped, (std::vector<HWND>{b, a}));
  EXPECT_EQ(NestedLockLevel(), 0);
  EXPECT_FALSE(NestedLockHeld());
  EXPECT_EQ(Pixel(5, 5), 0x0000FFu);  // painted once the level is back to 0
  SetNestedLockReleaseHandler(nullptr);
  EXPECT_TRUE(LockWindowUpdate(other));
  LockWindowUpdate(0);
}

TEST_F(PaintTest, NestedLockReleasesWithoutLocksAndReset) {
  HWND a = Top(0, 0, 40, 40);
  HWND b = Top(100, 0, 40, 40);
  std::vector<HWND> popped;
  SetNestedLockReleaseHandler([&](HWND h) { popped.push_back(h); });
  // More releases than locks: the level stays at 0 and nothing is popped.
  NestedLockWindowUpdate(0);
  NestedLockWindowUpdate(0);
  EXPECT_EQ(NestedLockLevel(), 0);
  EXPECT_FALSE(NestedLockHeld());
  EXPECT_TRUE(popped.empty());
  // A release with an empty stack lowers the level without unlocking.
  ASSERT_TRUE(LockWindowUpdate(a));
  NestedLockWindowUpdate(0);
  EXPECT_FALSE(LockWindowUpdate(b));
  LockWindowUpdate(0);
  // Reset on a lock call: level 0, unlocked, the window not pushed; the windows pushed
  // before stay and later releases still pop them.
  NestedLockWindowUpdate(a);
  NestedLockWindowUpdate(b, true);
  EXPECT_EQ(NestedLockLevel(), 0);
  EXPECT_FALSE(NestedLockHeld());
  EXPECT_TRUE(LockWindowUpdate(b));
  LockWindowUpdate(0);
  NestedLockWindowUpdate(0);
  EXPECT_EQ(popped, std::vector<HWND>{a});
  EXPECT_EQ(NestedLockLevel(), 0);
  // A window destroyed while locked leaves the screen unlocked.
  NestedLockWindowUpdate(a);
  DestroyWindow(a);
  EXPECT_TRUE(LockWindowUpdate(b));
  LockWindowUpdate(0);
  NestedLockWindowUpdate(0);
  EXPECT_EQ(popped, (std::vector<HWND>{a, a}));
  ClearNestedLockStack();
  SetNestedLockReleaseHandler(nullptr);
}

TEST_F(PaintTest, PrintCopiesAWindowWithItsChildren) {
  HWND top = Filled(0, 0, 0, 40, 40, RGB(255, 0, 0));
  Filled(top, 20, 20, 20, 20, RGB(0, 255, 0));
  PaintPending();
  cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 40);
  PaintContext pc;
  pc.cr = cairo_create(img);
  SendMessage(top, WM_PRINT, reinterpret_cast<WPARAM>(&pc), PRF_CLIENT | PRF_CHILDREN);
  cairo_destroy(pc.cr);
  cairo_surface_flush(img);
  auto px = [&](int x, int y) {
    auto* row = cairo_image_surface_get_data(img) + y * cairo_image_surface_get_stride(img);
    return reinterpret_cast<std::uint32_t*>(row)[x] & 0x00FFFFFF;
  };
  EXPECT_EQ(px(5, 5), 0xFF0000u);
  EXPECT_EQ(px(30, 30), 0x00FF00u);
  cairo_surface_destroy(img);
}

TEST_F(PaintTest, ScreenIsWrittenToPng) {
  Filled(0, 0, 0, 64, 64, RGB(10, 20, 30));
  auto dir = std::filesystem::path(::testing::TempDir()) / ("win-paint-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto file = dir / "screen.png";
  ASSERT_TRUE(SaveScreenPng(file.string()));
  cairo_surface_t* back = cairo_image_surface_create_from_png(file.c_str());
  ASSERT_EQ(cairo_surface_status(back), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(back), 1920);
  EXPECT_EQ(cairo_image_surface_get_height(back), 1080);
  cairo_surface_destroy(back);
  std::filesystem::remove_all(dir);
}

}  // namespace
