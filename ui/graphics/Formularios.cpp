// Placing windows and objects: centring on a monitor or on the cursor, the monitor
// rectangles behind it, and centring or fitting an object in its container; opening
// forms, and the update lock around controls.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/vb/VbError.h"
#include "platform/win/Window.h"
#include "ui/graphics/modTiposGraficos.h"
#include "util/ModDebug.h"

namespace ui::graphics::modTiposGraficos {

// Read by Cargar_Formulario: when true, a modal form is placed at the cursor, otherwise centred on
// a monitor.
bool g_CentrarEnCursor = false;

namespace {

// Fixed conversion that turns the desktop height in pixels into the twips the objects are measured
// in.
constexpr double kTwipsPorPixel = 15.0;

gdi::WindowSurface* Ventanas() { return gdi::Windows(); }

void Cursor(std::int32_t& x, std::int32_t& y) {
    int cx = 0, cy = 0;
    if (Ventanas()) Ventanas()->CursorPos(cx, cy);
    x = cx;
    y = cy;
}

// Right and bottom made inclusive, the same convention the single-monitor branch of
// Inicializar_Estilos_GDI uses.
Rect Escritorio_Inclusivo() {
    const Rect d = gdi::Monitors().Desktop();
    return {d.left, d.top, d.right - 1, d.bottom - 1};
}

double Redondear(double v) { return std::nearbyint(v); }

// The window-system handle of a window; 0 when the value cannot be one.
win::HWND Ventana(gdi::WindowHandle h) {
    // Rejects zero, negative values and values too large for HWND, so the cast below cannot wrap.
    if (h <= 0 || static_cast<std::uint64_t>(h) > std::numeric_limits<win::HWND>::max()) return 0;
    return static_cast<win::HWND>(h);
}

win::HWND VentanaViva(gdi::WindowHandle h) {
    const win::HWND w = Ventana(h);
    // Error 5 when the handle is zero or no longer names a window; the Formulario members below,
    // except the Visible getter, all go through this.
    if (!w || !win::IsWindow(w)) vb::Raise(5);
    return w;
}

// Whether `h` is `ancestor` or a window owned, directly or not, by it.
bool PerteneceA(win::HWND h, win::HWND ancestor) {
    // Follows owners only, not parents, and gives up after 64 steps, so a longer chain counts as
    // not owned.
    for (int guard = 0; h && guard < 64; ++guard, h = win::GetOwner(h))
        if (h == ancestor) return true;
    return false;
}

}  // namespace

Rect Rect_Relativo_Marco(gdi::WindowHandle hwnd, const Rect& r) { return Rect_Relativo_Ventana(hwnd, r); }

// Any failure returns 0, which cannot be told apart from a background colour of 0.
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
    // One monitor gives the inclusive desktop rectangle; several give the monitor nearest the
    // point.
    r = Varios_Monitores(n) ? gdi::Monitors().MonitorNearest(x, y) : Escritorio_Inclusivo();
}

void Rect_Monitor_Bajo_Cursor(Rect& r) {
    std::int32_t n = 0, x = 0, y = 0;
    Cursor(x, y);
    // Unlike Rect_Monitor_En_Punto, this asks for the monitor at the cursor rather than the
    // nearest one.
    r = Varios_Monitores(n) ? gdi::Monitors().MonitorAt(x, y) : Escritorio_Inclusivo();
}

bool Centrar_Ventana_En_Monitor(gdi::WindowHandle hwnd, std::int32_t mode) {
    ModDebug::Log_Debug("Posicionand en centro de pantalla");
    Rect r{};
    Rect_Ventana(hwnd, r, true);
    const std::int64_t w = static_cast<std::int64_t>(r.right) - r.left, h = static_cast<std::int64_t>(r.bottom) - r.top;
    std::int32_t px = 0, py = 0;
    Cursor(px, py);
    // Mode 0 moves the probe point 30000 pixels left and mode 2 as far right before the nearest
    // monitor is chosen; any other mode, such as the 1 that Centrar_Ventana passes, uses the
    // cursor itself.
    if (mode == 0) px -= 30000;
    else if (mode == 2) px += 30000;
    std::int32_t n = 0;
    const Rect area = Varios_Monitores(n) ? gdi::Monitors().MonitorNearest(px, py) : Escritorio_Inclusivo();
    // 64-bit sums keep the subtraction from overflowing. A window 800 wide on an area with left 0
    // and right 1920 gets x = (1920 - 800) / 2 = 560.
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
    // A window that already holds the cursor strictly inside it is left where it is.
    const bool dentro = r.left < px && px < r.right && r.top < py && py < r.bottom;
    if (!dentro) {
        const std::int32_t w = r.right - r.left, h = r.bottom - r.top;
        Rect area{};
        Rect_Monitor_Bajo_Cursor(area);
        // Centres on the cursor, then pulls the window inside the monitor under the cursor; the
        // right and bottom checks come last, so a window larger than the monitor ends aligned to
        // its right and bottom edges. Cursor (100, 100) and a 400 x 300 window give (-100, -50),
        // which on a monitor with left and top 0 lands at (0, 0).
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

// With en_punto, (x, y) is the point to centre on; without it, x and y are the container's width
// and height. x = 1000 and width 200 give left 900 in the first case and 400 in the second. Limits
// of 0 or less are not applied, and the limit checks follow the clamp at 0.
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
        // Top is set before Left, so if Left throws, the object keeps its new top and the call
        // returns false.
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
        // A positive percentage first resizes the object to that share of the container's outer
        // size.
        if (porcentaje > 0) {
            obj.Height(contenedor.Height() * porcentaje / 100);
            obj.Width(contenedor.Width() * porcentaje / 100);
        }
        double cw = 0, ch = 0;
        // Without a client area the container's outer size is used, its height capped at the
        // desktop height in twips.
        if (!contenedor.AreaCliente(cw, ch)) {
            const double pantalla = gdi::Monitors().Desktop().Height() * kTwipsPorPixel;
            ch = std::min(contenedor.Height(), pantalla);
            cw = contenedor.Width();
        }
        double left = Redondear((cw - obj.Width()) / 2);
        double top = 0;
        // A container height of 5000 and an object of 1000 give top 2000 for 0, 800 for 1 and 3200
        // for 2; any other value puts the object at 0.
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

// ---- forms and controls over the window system ----

void ControlEnfocable::SetFocus() {
    const win::HWND h = VentanaViva(hWnd());
    // A control can take the focus only when it and every window holding it are shown
    // and enabled.
    for (win::HWND w = h; w; w = (win::GetWindowLong(w, win::GWL_STYLE) & win::WS_CHILD) ? win::GetParent(w) : 0)
        if (!win::IsWindowVisible(w) || !win::IsWindowEnabled(w)) vb::Raise(5);
    win::SetFocus(h);
}

// Uses Ventana, not VentanaViva, so a dead handle does not raise here.
bool Formulario::Visible() const { return win::IsWindowVisible(Ventana(hWnd())); }

void Formulario::Visible(bool visible) { win::ShowWindow(VentanaViva(hWnd()), visible ? win::SW_SHOW : win::SW_HIDE); }

void Formulario::ZOrder(std::int32_t position) {
    // Position 0 brings the window to the top and any other value sends it to the bottom, without
    // moving, sizing or activating it.
    win::SetWindowPos(VentanaViva(hWnd()), position == 0 ? win::HWND_TOP : win::HWND_BOTTOM, 0, 0, 0, 0,
                      win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
}

void Formulario::Show(std::int32_t modal, Formulario* owner) {
    const win::HWND h = VentanaViva(hWnd());
    win::HWND dueno = owner ? Ventana(owner->hWnd()) : 0;
    if (dueno == h || (dueno && !win::IsWindow(dueno))) dueno = 0;
    if (modal == 0) {
        // Error 401 while any modal window is up, and 400 below when the form is already visible;
        // Cargar_Formulario relies on both.
        if (win::GetModalWindow() != 0) vb::Raise(401, "Can't show non-modal form when modal form is displayed");
        if (dueno) win::SetOwner(h, dueno);
        win::ShowWindow(h, win::SW_SHOW);
        return;
    }
    if (Visible()) vb::Raise(400, "Form already displayed; can't show modally");
    if (dueno) win::SetOwner(h, dueno);
    const win::HWND activa_antes = win::GetActiveWindow();
    // The whole program waits for a modal form: its other windows take no input meanwhile
    // (the owner is the modal loop's own business). Windows owned by the form stay usable.
    std::vector<win::HWND> deshabilitadas;
    for (win::HWND t : win::TopLevelWindows()) {
        // Skips the owner, the form and the windows it owns, and windows already disabled, so the
        // loop after the modal run re-enables only what this one disabled.
        if (t == dueno || PerteneceA(t, h) || !win::IsWindowEnabled(t)) continue;
        win::EnableWindow(t, false);
        deshabilitadas.push_back(t);
    }
    win::RunModalWindow(h, dueno);
    for (win::HWND t : deshabilitadas)
        if (win::IsWindow(t)) win::EnableWindow(t, true);
    const win::HWND activa = win::GetActiveWindow();
    // Activation goes back to the window that was active before only when the form had no owner
    // and nothing else has taken activation.
    if (!dueno && (activa == 0 || activa == h) && activa_antes != h && win::IsWindowVisible(activa_antes))
        win::SetActiveWindow(activa_antes);
}

// The wait cursor is set first; width and height change only when positive. Each later step runs
// through paso, which records VbError numbers and maps other std::exception types to 5; exceptions
// of other types are not caught and leave the function.
void Cargar_Formulario(Formulario& form, double width, double height, bool modal, Formulario* owner, bool sin_uso) {
    (void)sin_uso;
    ModDebug::Log_Debug("Cargar frmulario" + form.Name(), "1");
    win::SetCursor(win::Cursor::Wait);
    if (width > 0) form.Width(width);
    if (height > 0) form.Height(height);
    // From here on a failing step is passed over; the number of the last failure decides
    // whether a modal form is unloaded at the end.
    std::int32_t error = 0;
    auto paso = [&error](auto&& hacer) {
        try {
            hacer();
        } catch (const vb::VbError& e) {
            error = e.Number();
        } catch (const std::exception&) {
            error = 5;
        }
    };
    ModDebug::Log_Debug("Cargar frmulario", "2");
    if (modal) {
        win::SetCursor(win::Cursor::Arrow);
        paso([&] { form.Visible(false); });
        paso([&] {
            const gdi::WindowHandle h = form.hWnd();
            if (g_CentrarEnCursor) Centrar_Ventana_En_Cursor(h);
            else Centrar_Ventana_En_Monitor(h, 1);
        });
        paso([&] { form.ZOrder(0); });
        if (!form.MDIChild()) {
            if (!owner) {
                paso([&] { form.Show(1, nullptr); });
            } else {
                // The modeless show normally succeeds, so the modal one fails with 400 and
                // the form stays open over its owner; while another modal form is up the
                // modeless show fails instead and the form is shown modally.
                paso([&] { form.Show(0, owner); });
                paso([&] { form.Show(1, owner); });
            }
        }
        // Unloaded unless the last recorded failure was 400: a form shown without owner is
        // unloaded once its modal run returns, and so is one whose steps last failed with any
        // other number.
        if (error != 400) paso([&] { form.Unload(); });
    } else {
        paso([&] { form.Show(0, owner); });
        paso([&] { form.ZOrder(0); });
        win::SetCursor(win::Cursor::Arrow);
    }
}

// Any exception, including one from hWnd, is swallowed.
void Centrar_Formulario(Formulario& form) {
    try {
        Centrar_Ventana_En_Monitor(form.hWnd(), 1);
    } catch (...) {
    }
}

void Bloquear_Repintado_Control(const ControlEnfocable& control) {
    // A lock call with no window would be a release: a control without one takes nothing.
    if (const win::HWND h = Ventana(control.hWnd())) win::NestedLockWindowUpdate(h);
}

void Desbloquear_Repintado_Foco(ControlEnfocable* control) {
    // The release comes before the focus change; a failing SetFocus, such as error 5 on a hidden
    // control, is ignored, and a null control only releases.
    win::NestedLockWindowUpdate(0);
    if (!control) return;
    try {
        control->SetFocus();
    } catch (...) {
    }
}

}  // namespace ui::graphics::modTiposGraficos
