// The drawing layer's monitors and windows answered by the window system, on a headless
// screen of two monitors side by side.
#include <gtest/gtest.h>

#include <cairo.h>

#include "platform/gdi/Draw.h"
#include "platform/win/EventLoop.h"
#include "platform/win/Window.h"
#include "ui/graphics/PantallaVentanas.h"
#include "ui/graphics/modTiposGraficos.h"

namespace ui::graphics {
namespace {

using gdi::Rect;
namespace mtg = modTiposGraficos;

win::LRESULT Blanca(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) { return win::DefWindowProc(h, m, w, l); }

// The primary monitor on the left, a smaller one on its right, top edges level.
class PantallaVentanasTest : public ::testing::Test {
protected:
    void SetUp() override {
        win::UseHeadless({win::RECT{0, 0, 1280, 1024}, win::RECT{1280, 0, 2080, 600}});
        win::EventLoop::Instance().UseVirtualClock(true);
        win::WNDCLASS c;
        c.name = "PruebaPantalla";
        c.proc = &Blanca;
        c.background = static_cast<std::int32_t>(win::RGB(255, 255, 255));
        win::RegisterClass(c);
        Instalar_Pantalla_Ventanas();
    }
    void TearDown() override {
        Quitar_Pantalla_Ventanas();
        win::Shutdown();
        win::EventLoop::Instance().UseVirtualClock(false);
    }
    static win::HWND Ventana(int x, int y, int cx, int cy, win::HWND parent = 0) {
        const std::uint32_t style = (parent ? win::WS_CHILD : win::WS_POPUP) | win::WS_VISIBLE;
        return win::CreateWindowEx(0, "PruebaPantalla", "", style, x, y, cx, cy, parent);
    }
    static void Cursor(int x, int y) { win::input::MouseMove(win::POINT{x, y}, 0); }
    // A screen pixel as 0x00BBGGRR.
    static gdi::ColorRef Pixel(int x, int y) {
        cairo_surface_t* s = win::ScreenSurface();
        cairo_surface_flush(s);
        const auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        return gdi::ColorOf(reinterpret_cast<const gdi::Pixel*>(row)[x]);
    }
};

TEST_F(PantallaVentanasTest, MonitorsAreThoseOfTheScreen) {
    std::int32_t n = 0;
    EXPECT_TRUE(mtg::Varios_Monitores(n));
    EXPECT_EQ(n, 2);
    const gdi::MonitorInfo& m = gdi::Monitors();
    EXPECT_EQ(m.MonitorAt(1500, 100), (Rect{1280, 0, 2080, 600}));
    EXPECT_EQ(m.MonitorAt(1500, 800), (Rect{0, 0, 1280, 1024}));  // under no monitor: the primary
    EXPECT_EQ(m.MonitorNearest(1500, 800), (Rect{1280, 0, 2080, 600}));
    EXPECT_EQ(m.MonitorNearest(-50, 10), (Rect{0, 0, 1280, 1024}));
    EXPECT_EQ(m.Desktop(), (Rect{0, 0, 1280, 1024}));
    EXPECT_EQ(mtg::Area_Monitor_En_Punto(5000, 10), (Rect{0, 0, 1279, 1023}));
    Rect r{};
    mtg::Rect_Monitor_En_Punto(r, 5000, 10);
    EXPECT_EQ(r, (Rect{1280, 0, 2080, 600}));
    Cursor(2000, 500);
    mtg::Rect_Monitor_Bajo_Cursor(r);
    EXPECT_EQ(r, (Rect{1280, 0, 2080, 600}));

    // One monitor: the desktop, inclusive.
    win::Shutdown();
    win::UseHeadless({win::RECT{0, 0, 800, 600}});
    EXPECT_FALSE(mtg::Varios_Monitores(n));
    EXPECT_EQ(n, 1);
    mtg::Rect_Monitor_Bajo_Cursor(r);
    EXPECT_EQ(r, (Rect{0, 0, 799, 599}));
}

TEST_F(PantallaVentanasTest, WindowRectanglesInScreenCoordinates) {
    const win::HWND top = Ventana(1300, 50, 200, 100);
    const win::HWND child = Ventana(10, 20, 30, 40, top);
    Rect r{};
    ASSERT_TRUE(mtg::Rect_Ventana(child, r, false));
    EXPECT_EQ(r, (Rect{1310, 70, 1340, 110}));
    ASSERT_TRUE(mtg::Rect_Ventana(top, r, true));
    EXPECT_EQ(r, (Rect{1300, 50, 1499, 149}));
    EXPECT_EQ(mtg::Rect_Cliente_A_Pantalla(child, {0, 0, 29, 39}), (Rect{1310, 70, 1339, 109}));
    EXPECT_EQ(mtg::Rect_Relativo_Ventana(top, {1310, 70, 1339, 109}), (Rect{10, 20, 39, 59}));
    // Handles that are not windows of this program.
    EXPECT_FALSE(mtg::Rect_Ventana(0, r, false));
    EXPECT_FALSE(mtg::Rect_Ventana(-5, r, false));
    EXPECT_FALSE(mtg::Rect_Ventana(gdi::WindowHandle{1} << 40, r, false));
    int x = 1, y = 2;
    EXPECT_FALSE(gdi::Windows()->ClientToScreen(0x7FFFFFF0, x, y));
    EXPECT_EQ(x, 1);
}

// A window DC starts with what the window shows, and what is drawn on it reaches the
// screen once it is released, even over a window that never painted.
TEST_F(PantallaVentanasTest, WindowDcDrawsOnTheWindowAndReachesTheScreen) {
    auto* ventanas = dynamic_cast<VentanasSistema*>(gdi::Windows());
    ASSERT_NE(ventanas, nullptr);
    const win::HWND top = Ventana(1300, 50, 100, 80);
    const win::HWND child = Ventana(20, 10, 40, 30, top);
    win::PaintPending();
    EXPECT_EQ(Pixel(1305, 55), 0xFFFFFF);

    gdi::Dc* dc = ventanas->GetDC(child);
    ASSERT_NE(dc, nullptr);
    ASSERT_NE(dc->Surface(), nullptr);
    EXPECT_EQ(dc->Surface()->Width(), 40);
    EXPECT_EQ(dc->Surface()->Height(), 30);
    EXPECT_EQ(gdi::ColorOf(dc->Surface()->At(5, 5)), 0xFFFFFF);  // the child's painted background
    EXPECT_EQ(mtg::Color_Fondo_Ventana(child), 0xFFFFFF);        // a fresh DC's background colour
    mtg::Rellenar_Rect(*dc, {0, 0, 9, 9}, gdi::Rgb(255, 0, 0));
    EXPECT_EQ(Pixel(1320, 60), 0xFFFFFF);  // not yet: the DC is still out
    ventanas->ReleaseDC(child, dc);
    EXPECT_EQ(ventanas->DCsPrestados(), 0u);
    EXPECT_EQ(Pixel(1320, 60), gdi::Rgb(255, 0, 0));
    EXPECT_EQ(Pixel(1329, 69), gdi::Rgb(255, 0, 0));
    EXPECT_EQ(Pixel(1330, 70), 0xFFFFFF);
    EXPECT_EQ(Pixel(1305, 55), 0xFFFFFF);  // the parent is untouched

    // A window that never painted (hidden) gets a surface to draw on; an empty one none.
    const win::HWND oculta = win::CreateWindowEx(0, "PruebaPantalla", "", win::WS_POPUP, 100, 100, 0, 0, 0);
    EXPECT_EQ(ventanas->GetDC(oculta), nullptr);
    win::MoveWindow(oculta, 100, 100, 20, 10);
    ASSERT_EQ(win::WindowSurface(oculta), nullptr);
    dc = ventanas->GetDC(oculta);
    ASSERT_NE(dc, nullptr);
    gdi::FillRect(*dc, {0, 0, 20, 10}, gdi::Rgb(0, 0, 255));
    ventanas->ReleaseDC(oculta, dc);
    cairo_surface_t* s = win::WindowSurface(oculta);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(s), 20);
    EXPECT_EQ(gdi::ColorOf(reinterpret_cast<const gdi::Pixel*>(cairo_image_surface_get_data(s))[19]),
              gdi::Rgb(0, 0, 255));

    // Handles that are not windows, and DCs this object did not give, are refused.
    EXPECT_EQ(ventanas->GetDC(0x7FFFFFF0), nullptr);
    dc = ventanas->GetDC(top);
    gdi::Dc ajeno;
    ventanas->ReleaseDC(top, &ajeno);
    ventanas->ReleaseDC(child, dc);  // not the window it was given for
    EXPECT_EQ(ventanas->DCsPrestados(), 1u);
    win::DestroyWindow(top);
    ventanas->ReleaseDC(top, dc);  // the window went while the DC was out
    EXPECT_EQ(ventanas->DCsPrestados(), 0u);
    EXPECT_EQ(mtg::Color_Fondo_Ventana(top), 0);
}

TEST_F(PantallaVentanasTest, CentringMovesTheWindowToTheChosenMonitorAndActivatesIt) {
    const win::HWND fondo = Ventana(0, 0, 1280, 1024);
    const win::HWND h = Ventana(0, 0, 201, 101);  // inclusive extent 200 x 100
    win::SetActiveWindow(fondo);
    Cursor(1500, 300);
    struct Caso {
        std::int32_t modo;
        Rect esperado;
    };
    const Caso casos[] = {
        {1, {1280 + (800 - 200) / 2, (600 - 100) / 2, 0, 0}},  // the monitor under the cursor
        {0, {(1280 - 200) / 2, (1024 - 100) / 2, 0, 0}},       // the leftmost
        {2, {1280 + (800 - 200) / 2, (600 - 100) / 2, 0, 0}},  // the rightmost
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo);
        win::SetActiveWindow(fondo);
        EXPECT_FALSE(mtg::Centrar_Ventana_En_Monitor(h, c.modo));
        Rect r{};
        ASSERT_TRUE(mtg::Rect_Ventana(h, r, false));
        EXPECT_EQ(r, (Rect{c.esperado.left, c.esperado.top, c.esperado.left + 201, c.esperado.top + 101}));
        EXPECT_EQ(win::TopLevelWindows().front(), h);
        EXPECT_EQ(win::GetActiveWindow(), h);
    }
    // On the cursor, kept inside its monitor.
    Cursor(2070, 590);
    mtg::Centrar_Ventana_En_Cursor(h);
    Rect r{};
    mtg::Rect_Ventana(h, r, true);
    EXPECT_EQ(r, (Rect{2080 - 200, 600 - 100, 2080, 600}));
    // A hidden window moves but is not activated.
    win::ShowWindow(h, win::SW_HIDE);
    win::SetActiveWindow(fondo);
    Cursor(100, 100);
    mtg::Centrar_Ventana_En_Monitor(h, 1);
    mtg::Rect_Ventana(h, r, false);
    EXPECT_EQ(r.left, (1280 - 200) / 2);
    EXPECT_EQ(win::GetActiveWindow(), fondo);
}

}  // namespace
}  // namespace ui::graphics
