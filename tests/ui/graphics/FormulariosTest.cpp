// Placing windows on monitors and at the cursor, and objects in their containers, on a
// small window system of fixed monitors, windows and a cursor.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "ui/graphics/modTiposGraficos.h"

namespace ui::graphics::modTiposGraficos {
namespace {

// Windows as rectangles (right/bottom exclusive), a cursor, and the moves asked for.
class Escritorio : public gdi::WindowSurface {
public:
    // Only handles present in this map count as windows: each override below looks the handle up
    // here and fails, or returns null, for any other handle.
    std::map<gdi::WindowHandle, Rect> ventanas;
    int cx = 0, cy = 0;
    // One DC is shared by every known window, so a background colour set on it is what
    // Color_Fondo_Ventana reads back for any window in the map.
    gdi::Dc dc;
    gdi::Dc* GetDC(gdi::WindowHandle hwnd) override { return ventanas.count(hwnd) ? &dc : nullptr; }
    void ReleaseDC(gdi::WindowHandle, gdi::Dc*) override {}
    bool WindowRect(gdi::WindowHandle hwnd, Rect& out) const override {
        auto it = ventanas.find(hwnd);
        if (it == ventanas.end()) return false;
        out = it->second;
        return true;
    }
    // The client origin is taken to be the window's top-left corner with no border, so a client
    // point is shifted by exactly the left and top of the stored rectangle.
    bool ClientToScreen(gdi::WindowHandle hwnd, int& x, int& y) const override {
        auto it = ventanas.find(hwnd);
        if (it == ventanas.end()) return false;
        x += it->second.left;
        y += it->second.top;
        return true;
    }
    bool CursorPos(int& x, int& y) const override {
        x = cx;
        y = cy;
        return true;
    }
    // Width and height are kept and only the top-left corner moves: {0, 0, 201, 101} moved to
    // (1400, 250) becomes {1400, 250, 1601, 351}.
    bool MoveWindowTop(gdi::WindowHandle hwnd, int x, int y) override {
        auto it = ventanas.find(hwnd);
        if (it == ventanas.end()) return false;
        const int w = it->second.Width(), h = it->second.Height();
        it->second = {x, y, x + w, y + h};
        return true;
    }
};

class Colocar : public ::testing::Test {
protected:
    // A fresh surface is installed for each test, so windows and cursor positions set in one test
    // never reach the next.
    void SetUp() override {
        m_escritorio = std::make_shared<Escritorio>();
        gdi::SetWindowSurface(m_escritorio);
    }
    // Both the surface and the monitor list are cleared, because every test installs its own
    // monitors through Monitores.
    void TearDown() override {
        gdi::SetWindowSurface(nullptr);
        gdi::SetMonitorInfo(nullptr);
    }
    // The tests treat the first rectangle of the list as the primary monitor.
    void Monitores(std::vector<Rect> m) { gdi::SetMonitorInfo(std::make_shared<gdi::FixedMonitors>(m)); }
    std::shared_ptr<Escritorio> m_escritorio;
};

TEST_F(Colocar, WindowRectanglesAndTheWindowBackground) {
    Monitores({{0, 0, 1024, 768}});
    m_escritorio->ventanas[7] = {10, 20, 110, 70};
    Rect r{};
    // With false the stored exclusive rectangle comes back unchanged. With true the right and
    // bottom edges become inclusive, 110 to 109 and 70 to 69.
    ASSERT_TRUE(Rect_Ventana(7, r, false));
    EXPECT_EQ(r, (Rect{10, 20, 110, 70}));
    ASSERT_TRUE(Rect_Ventana(7, r, true));
    EXPECT_EQ(r, (Rect{10, 20, 109, 69}));
    // The window's top-left corner is subtracted from the screen rectangle: {15, 25, 30, 40} minus
    // (10, 20) gives {5, 5, 20, 20}.
    EXPECT_EQ(Rect_Relativo_Marco(7, {15, 25, 30, 40}), (Rect{5, 5, 20, 20}));
    m_escritorio->dc.SetBkColor(0x123456);
    EXPECT_EQ(Color_Fondo_Ventana(7), 0x123456);
    // Handle 8 is not in the map, so GetDC returns null and the colour comes back as 0.
    EXPECT_EQ(Color_Fondo_Ventana(8), 0);
}

TEST_F(Colocar, CentringOnTheMonitorOfTheCursorOrFarLeftAndRight) {
    Monitores({{0, 0, 1000, 800}, {1000, 0, 2000, 600}, {-800, 0, 0, 600}});
    m_escritorio->ventanas[1] = {0, 0, 201, 101};  // inclusive extent 200 x 100
    m_escritorio->cx = 1500;
    m_escritorio->cy = 300;
    // Kind 1 uses the cursor's monitor {1000, 0, 2000, 600}: left is 1000 + (1000 - 200) / 2 =
    // 1400 and top is (600 - 100) / 2 = 250. The call still returns false.
    EXPECT_FALSE(Centrar_Ventana_En_Monitor(1, 1));
    EXPECT_EQ(m_escritorio->ventanas[1], (Rect{1400, 250, 1601, 351}));
    // The monitor at the far left is {-800, 0, 0, 600}, so left is -800 + (800 - 200) / 2 = -500.
    Centrar_Ventana_En_Monitor(1, 0);  // nearest to a point far to the left
    EXPECT_EQ(m_escritorio->ventanas[1].left, -800 + (800 - 200) / 2);
    Centrar_Ventana_En_Monitor(1, 2);
    EXPECT_EQ(m_escritorio->ventanas[1].left, 1400);
    Monitores({{0, 0, 1024, 768}});  // one monitor: the desktop, inclusive; no probe
    // With a single monitor the inclusive desktop 1023 x 767 is used, giving left (1023 - 200) / 2
    // = 411 and top (767 - 100) / 2 = 333.
    Centrar_Ventana_En_Monitor(1, 0);
    EXPECT_EQ(m_escritorio->ventanas[1].left, (1023 - 200) / 2);
    EXPECT_EQ(m_escritorio->ventanas[1].top, (767 - 100) / 2);
}

TEST_F(Colocar, CentringOnTheCursorStaysOnItsMonitor) {
    Monitores({{0, 0, 1000, 800}, {1000, 0, 2000, 600}});
    m_escritorio->ventanas[1] = {0, 0, 201, 101};
    m_escritorio->cx = 1990;
    m_escritorio->cy = 10;
    // Centred on (1990, 10) the window would run past the monitor's right edge and above its top.
    // It is pushed back so its inclusive right edge is 2000, which gives left 1800, and its top is
    // clamped to 0.
    Centrar_Ventana_En_Cursor(1);
    EXPECT_EQ(m_escritorio->ventanas[1], (Rect{1800, 0, 2001, 101}));
    // A window that already holds the cursor is not moved.
    m_escritorio->cx = 1900;
    m_escritorio->cy = 50;
    Centrar_Ventana_En_Cursor(1);
    EXPECT_EQ(m_escritorio->ventanas[1].left, 1800);
    Rect r{};
    Rect_Monitor_Bajo_Cursor(r);
    EXPECT_EQ(r, (Rect{1000, 0, 2000, 600}));
    // The point (5000, 10) lies on no monitor. Rect_Monitor_En_Punto takes the nearest one, while
    // Area_Monitor_En_Punto falls back to the primary's inclusive area.
    Rect_Monitor_En_Punto(r, 5000, 10);  // nearest, not primary
    EXPECT_EQ(r, (Rect{1000, 0, 2000, 600}));
    EXPECT_EQ(Area_Monitor_En_Punto(5000, 10), (Rect{0, 0, 999, 799}));  // the primary
}

class Objeto : public ObjetoSituable {
public:
    // Left and top start at -1, so a position that was never set shows up in the checks.
    double w = 0, h = 0, l = -1, t = -1;
    bool forma = false;
    double cw = 0, ch = 0;
    double Width() const override { return w; }
    double Height() const override { return h; }
    void Width(double v) override { w = v; }
    void Height(double v) override { h = v; }
    void Left(double v) override { l = v; }
    void Top(double v) override { t = v; }
    // The return value decides whether the container counts as a form with a client area; cw and
    // ch are that area.
    bool AreaCliente(double& a, double& b) const override {
        a = cw;
        b = ch;
        return forma;
    }
};

TEST_F(Colocar, ObjectsCentredOnAPointOrInAnArea) {
    Monitores({{0, 0, 1024, 768}});
    Objeto o;
    o.w = 400;
    o.h = 300;
    EXPECT_TRUE(Situar_Objeto_Centrado(o, 1000, 1000, 1100, 0, true));
    EXPECT_EQ(o.l, 700);
    EXPECT_EQ(o.t, 850);
    // Centring in a 300 x 200 area gives (300 - 400) / 2 = -50 and (200 - 300) / 2 = -50, and both
    // are raised to 0.
    EXPECT_TRUE(Situar_Objeto_Centrado(o, 300, 200, 0, 0, false));
    EXPECT_EQ(o.l, 0);  // negative made 0
    EXPECT_EQ(o.t, 0);
    // (1001 - 400) / 2 = 300.5 rounds to 300 and (601 - 300) / 2 = 150.5 rounds to 150, the
    // nearest even value each time.
    EXPECT_TRUE(Situar_Objeto_Centrado(o, 1001, 601, 0, 0, false));
    EXPECT_EQ(o.l, 300);  // 300.5 rounds to even
    EXPECT_EQ(o.t, 150);

    Objeto forma;
    forma.w = 6000;
    forma.h = 4000;
    forma.forma = true;
    forma.cw = 5000;
    forma.ch = 3000;
    Objeto hijo;
    // At 50 percent the size comes from the container's outer 6000 x 4000, which gives 3000 x
    // 2000. The position is centred in the client area: (5000 - 3000) / 2 = 1000 and (3000 - 2000)
    // / 2 = 500.
    EXPECT_TRUE(Ajustar_Formulario_A_Contenedor(hijo, forma, 50, 0));
    EXPECT_EQ(hijo.w, 3000);
    EXPECT_EQ(hijo.h, 2000);
    EXPECT_EQ(hijo.l, 1000);
    EXPECT_EQ(hijo.t, 500);
    // Percent 0 keeps the size. Kind 1 puts the top 200 from the client top, and kind 2 leaves 200
    // below it (3000 - 2000 - 800). An unknown kind such as 9 puts the top at 0.
    Ajustar_Formulario_A_Contenedor(hijo, forma, 0, 1);
    EXPECT_EQ(hijo.t, 200);
    Ajustar_Formulario_A_Contenedor(hijo, forma, 0, 2);
    EXPECT_EQ(hijo.t, 800);
    Ajustar_Formulario_A_Contenedor(hijo, forma, 0, 9);
    EXPECT_EQ(hijo.t, 0);
    // Another container: its own height, at most the screen's in twips.
    Objeto marco;
    marco.w = 3000;
    marco.h = 99999;
    Ajustar_Formulario_A_Contenedor(hijo, marco, 0, 0);
    // The container is not a form, so its height 99999 is capped at 768 * 15 = 11520 and the top
    // is (11520 - 2000) / 2 = 4760.
    EXPECT_EQ(hijo.t, std::nearbyint((768 * 15 - 2000) / 2.0));
}

}  // namespace
}  // namespace ui::graphics::modTiposGraficos
