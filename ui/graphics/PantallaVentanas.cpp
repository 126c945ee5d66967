// The drawing layer's monitors and windows answered by the window system. Window DCs
// are copies of the window's surface because a drawing-layer bitmap owns its pixels; the
// copy goes back on ReleaseDC.
#include "ui/graphics/PantallaVentanas.h"

#include <cairo.h>

#include <limits>

#include "platform/win/Window.h"

namespace ui::graphics {

namespace {

gdi::Rect ARect(const win::RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// A drawing-layer handle as a window-system handle; false when it cannot be one.
bool AHwnd(gdi::WindowHandle h, win::HWND& out) {
    if (h <= 0 || static_cast<std::uint64_t>(h) > std::numeric_limits<win::HWND>::max()) return false;
    out = static_cast<win::HWND>(h);
    return true;
}

std::vector<win::RECT> Monitores() {
    std::vector<win::RECT> m = win::GetMonitors();
    if (m.empty()) m.push_back(win::RECT{0, 0, 1024, 768});
    return m;
}

// Copies every pixel of one ARGB32 surface onto another at 0, 0, alpha included.
void Copiar(cairo_surface_t* desde, cairo_surface_t* hacia) {
    cairo_t* cr = cairo_create(hacia);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, desde, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(hacia);
}

}  // namespace

// ---- monitors ----

int MonitoresVentanas::MonitorCount() const { return static_cast<int>(Monitores().size()); }

gdi::Rect MonitoresVentanas::MonitorAt(int x, int y) const {
    const auto monitores = Monitores();
    for (const win::RECT& m : monitores)
        if (m.Contains(win::POINT{x, y})) return ARect(m);
    return ARect(monitores.front());
}

gdi::Rect MonitoresVentanas::Desktop() const { return ARect(Monitores().front()); }

gdi::Rect MonitoresVentanas::MonitorNearest(int x, int y) const {
    if (win::GetMonitors().empty()) return ARect(Monitores().front());
    return ARect(win::MonitorFromPoint(win::POINT{x, y}));
}

// ---- windows ----

VentanasSistema::~VentanasSistema() = default;

gdi::Dc* VentanasSistema::GetDC(gdi::WindowHandle hwnd) {
    win::HWND h = 0;
    if (!AHwnd(hwnd, h) || !win::IsWindow(h)) return nullptr;
    cairo_surface_t* superficie = win::GetWindowDrawingSurface(h);
    if (!superficie) return nullptr;
    auto bitmap = gdi::Bitmap::Create(cairo_image_surface_get_width(superficie),
                                      cairo_image_surface_get_height(superficie), 32);
    if (!bitmap) return nullptr;
    cairo_surface_flush(superficie);
    Copiar(superficie, bitmap->Surface());
    bitmap->MarkDirty();
    auto dc = std::make_unique<gdi::Dc>(std::move(bitmap));
    gdi::Dc* dado = dc.get();
    m_dcs[dado] = Prestado{hwnd, std::move(dc)};
    return dado;
}

void VentanasSistema::ReleaseDC(gdi::WindowHandle hwnd, gdi::Dc* dc) {
    auto it = m_dcs.find(dc);
    if (it == m_dcs.end() || it->second.hwnd != hwnd) return;
    Prestado prestado = std::move(it->second);
    m_dcs.erase(it);
    win::HWND h = 0;
    if (!AHwnd(hwnd, h) || !prestado.dc->Surface()) return;
    // The window may have been resized or destroyed while the DC was out.
    cairo_surface_t* superficie = win::GetWindowDrawingSurface(h);
    if (!superficie) return;
    prestado.dc->Surface()->Flush();
    Copiar(prestado.dc->Surface()->Surface(), superficie);
    win::WindowSurfaceDrawn(h);
}

bool VentanasSistema::WindowRect(gdi::WindowHandle hwnd, gdi::Rect& out) const {
    win::HWND h = 0;
    win::RECT r;
    if (!AHwnd(hwnd, h) || !win::GetWindowRect(h, &r)) return false;
    out = ARect(r);
    return true;
}

bool VentanasSistema::ClientToScreen(gdi::WindowHandle hwnd, int& x, int& y) const {
    win::HWND h = 0;
    if (!AHwnd(hwnd, h) || !win::IsWindow(h)) return false;
    const win::POINT p = win::ClientToScreen(h, win::POINT{x, y});
    x = p.x;
    y = p.y;
    return true;
}

bool VentanasSistema::CursorPos(int& x, int& y) const {
    const win::POINT p = win::GetCursorPos();
    x = p.x;
    y = p.y;
    return true;
}

bool VentanasSistema::MoveWindowTop(gdi::WindowHandle hwnd, int x, int y) {
    win::HWND h = 0;
    if (!AHwnd(hwnd, h) || !win::IsWindow(h)) return false;
    if (!win::SetWindowPos(h, win::HWND_TOP, x, y, 0, 0, win::SWP_NOSIZE)) return false;
    // A hidden window is not activated: it would take the keys while nothing shows.
    if (win::GetTopLevel(h) == h && win::IsWindowVisible(h) && win::IsWindowEnabled(h)) win::SetActiveWindow(h);
    return true;
}

// ---- installation ----

void Instalar_Pantalla_Ventanas() {
    gdi::SetMonitorInfo(std::make_shared<MonitoresVentanas>());
    gdi::SetWindowSurface(std::make_shared<VentanasSistema>());
}

void Quitar_Pantalla_Ventanas() {
    gdi::SetMonitorInfo(nullptr);
    gdi::SetWindowSurface(nullptr);
}

}  // namespace ui::graphics
