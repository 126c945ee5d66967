// Placing windows and objects: centring on a monitor or on the cursor, the monitor
// rectangles behind it, and centring or fitting an object in its container.
#include <algorithm>
#include <cmath>

#include "ui/graphics/modTiposGraficos.h"
#include "util/ModDebug.h"

namespace ui::graphics::modTiposGraficos {

bool g_CentrarEnCursor = false;

namespace {

constexpr double kTwipsPorPixel = 15.0;

gdi::WindowSurface* Ventanas() { return gdi::Windows(); }

void Cursor(std::int32_t& x, std::int32_t& y) {
    int cx = 0, cy = 0;
    if (Ventanas()) Ventanas()->CursorPos(cx, cy);
    x = cx;
    y = cy;
}

Rect Escritorio_Inclusivo() {
    const Rect d = gdi::Monitors().Desktop();
    return {d.left, d.top, d.right - 1, d.bottom - 1};
}

double Redondear(double v) { return std::nearbyint(v); }

}  // namespace

Rect Rect_Relativo_Marco(gdi::WindowHandle hwnd, const Rect& r) { return Rect_Relativo_Ventana(hwnd, r); }

ColorRef Color_Fondo_Ventana(gdi::WindowHandle hwnd) {
    gdi::WindowSurface* w = Ventanas();
    if (!w) return 0;
    gdi::Dc* dc = w->GetDC(hwnd);
    if (!dc) return 0;
    const ColorRef c = dc->BkColor();
    w->ReleaseDC(hwnd, dc);
    return c;
}

void Rect_Monitor_En_Punto(Rect& r, std::int32_t x, std::int32_t y) {
    std::int32_t n = 0;
    r = Varios_Monitores(n) ? gdi::Monitors().MonitorNearest(x, y) : Escritorio_Inclusivo();
}

void Rect_Monitor_Bajo_Cursor(Rect& r) {
    std::int32_t n = 0, x = 0, y = 0;
    Cursor(x, y);
    r = Varios_Monitores(n) ? gdi::Monitors().MonitorAt(x, y) : Escritorio_Inclusivo();
}

bool Centrar_Ventana_En_Monitor(gdi::WindowHandle hwnd, std::int32_t mode) {
    ModDebug::Log_Debug("Posicionand en centro de pantalla");
    Rect r{};
    Rect_Ventana(hwnd, r, true);
    const std::int64_t w = static_cast<std::int64_t>(r.right) - r.left, h = static_cast<std::int64_t>(r.bottom) - r.top;
    std::int32_t px = 0, py = 0;
    Cursor(px, py);
    if (mode == 0) px -= 30000;
    else if (mode == 2) px += 30000;
    std::int32_t n = 0;
    const Rect area = Varios_Monitores(n) ? gdi::Monitors().MonitorNearest(px, py) : Escritorio_Inclusivo();
    const std::int64_t x = area.left + ((static_cast<std::int64_t>(area.right) - area.left) - w) / 2;
    const std::int64_t y = area.top + ((static_cast<std::int64_t>(area.bottom) - area.top) - h) / 2;
    if (Ventanas()) Ventanas()->MoveWindowTop(hwnd, static_cast<int>(x), static_cast<int>(y));
    ModDebug::Log_Debug("Fin Posi en centro de pantalla");
    return false;
}

bool Centrar_Ventana(gdi::WindowHandle hwnd) {
    ModDebug::Log_Debug("Posicionand en centro de pantalla");
    Centrar_Ventana_En_Monitor(hwnd, 1);
    ModDebug::Log_Debug("Fin Posi en centro de pantalla");
    return false;
}

bool Centrar_Ventana_En_Cursor(gdi::WindowHandle hwnd) {
    ModDebug::Log_Debug("Posicionand en centro de pantalla");
    Rect r{};
    Rect_Ventana(hwnd, r, true);
    std::int32_t px = 0, py = 0;
    Cursor(px, py);
    const bool dentro = r.left < px && px < r.right && r.top < py && py < r.bottom;
    if (!dentro) {
        const std::int32_t w = r.right - r.left, h = r.bottom - r.top;
        Rect area{};
        Rect_Monitor_Bajo_Cursor(area);
        std::int32_t x = px - w / 2, y = py - h / 2;
        if (x < area.left) x = area.left;
        if (x + w > area.right) x = area.right - w;
        if (y < area.top) y = area.top;
        if (y + h > area.bottom) y = area.bottom - h;
        if (Ventanas()) Ventanas()->MoveWindowTop(hwnd, x, y);
    }
    ModDebug::Log_Debug("Fin Posi en centro de pantalla");
    return false;
}

bool Situar_Objeto_Centrado(ObjetoSituable& obj, double x, double y, double limite_derecho, double limite_inferior,
                            bool en_punto) {
    try {
        const double oh = obj.Height(), ow = obj.Width();
        double left = en_punto ? Redondear(x - ow / 2) : Redondear((x - ow) / 2);
        double top = en_punto ? Redondear(y - oh / 2) : Redondear((y - oh) / 2);
        if (left < 0) left = 0;
        if (top < 0) top = 0;
        if (limite_derecho > 0 && left + obj.Width() > limite_derecho) left = limite_derecho - obj.Width();
        if (limite_inferior > 0 && top + obj.Height() > limite_inferior) top = limite_inferior - obj.Height();
        obj.Top(top);
        obj.Left(left);
        return true;
    } catch (...) {
        return false;
    }
}

bool Ajustar_Formulario_A_Contenedor(ObjetoSituable& obj, const ObjetoSituable& contenedor, double porcentaje,
                                     std::int32_t vertical) {
    try {
        if (porcentaje > 0) {
            obj.Height(contenedor.Height() * porcentaje / 100);
            obj.Width(contenedor.Width() * porcentaje / 100);
        }
        double cw = 0, ch = 0;
        if (!contenedor.AreaCliente(cw, ch)) {
            const double pantalla = gdi::Monitors().Desktop().Height() * kTwipsPorPixel;
            ch = std::min(contenedor.Height(), pantalla);
            cw = contenedor.Width();
        }
        double left = Redondear((cw - obj.Width()) / 2);
        double top = 0;
        switch (vertical) {
        case 0: top = Redondear((ch - obj.Height()) / 2); break;
        case 1: top = Redondear((ch - obj.Height()) * 1 / 5); break;
        case 2: top = Redondear((ch - obj.Height()) * 4 / 5); break;
        default: top = 0; break;
        }
        if (left < 0) left = 0;
        if (top < 0) top = 0;
        obj.Top(top);
        obj.Left(left);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace ui::graphics::modTiposGraficos
