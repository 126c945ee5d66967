#pragma once
// The drawing layer's view of the screen (monitors, window rectangles, window DCs, the
// cursor, moving windows) answered by our window system. The program installs it at
// start-up, right after choosing the screen backend; until then the drawing layer
// assumes one 1024 x 768 monitor and no windows.
#include <map>
#include <memory>

#include "platform/gdi/Display.h"

namespace ui::graphics {

// The monitors of the window system's screen backend, asked again at every call (the
// first is the primary one). The desktop is the primary monitor, as the desktop
// window's rectangle is on the system the program was written for.
class MonitoresVentanas : public gdi::MonitorInfo {
public:
    int MonitorCount() const override;
    gdi::Rect MonitorAt(int x, int y) const override;
    gdi::Rect Desktop() const override;
    gdi::Rect MonitorNearest(int x, int y) const override;
};

// Windows of the window system. A window DC draws on a copy of what the window shows
// (its client area is the whole window); ReleaseDC puts the copy back on the window's
// surface and the screen shows it at the next composition. The window's own next paint
// draws over it, as on a real screen. Handles that are not windows give nullptr/false.
class VentanasSistema : public gdi::WindowSurface {
public:
    VentanasSistema() = default;
    ~VentanasSistema() override;
    VentanasSistema(const VentanasSistema&) = delete;
    VentanasSistema& operator=(const VentanasSistema&) = delete;

    gdi::Dc* GetDC(gdi::WindowHandle hwnd) override;
    // Takes back a DC this object gave for that window; anything else is ignored.
    void ReleaseDC(gdi::WindowHandle hwnd, gdi::Dc* dc) override;
    bool WindowRect(gdi::WindowHandle hwnd, gdi::Rect& out) const override;
    bool ClientToScreen(gdi::WindowHandle hwnd, int& x, int& y) const override;
    bool CursorPos(int& x, int& y) const override;
    // Moves the window (size kept) to the top of its z-order and activates it when it is
    // a visible, enabled top-level window.
    bool MoveWindowTop(gdi::WindowHandle hwnd, int x, int y) override;

    // DCs given and not yet released (tests).
    std::size_t DCsPrestados() const { return m_dcs.size(); }

private:
    struct Prestado {
        gdi::WindowHandle hwnd = 0;
        std::unique_ptr<gdi::Dc> dc;
    };
    std::map<gdi::Dc*, Prestado> m_dcs;
};

// Installs both providers over the window system (start-up); Quitar_Pantalla_Ventanas
// puts the drawing layer's defaults back.
void Instalar_Pantalla_Ventanas();
void Quitar_Pantalla_Ventanas();

}  // namespace ui::graphics
