#pragma once
// What the drawing layer needs of the window system, as two narrow interfaces that
// the window layer implements and tests replace: the monitors, and the windows one
// can take a device context of. Without an installed provider a single 1024 x 768
// monitor and no windows are assumed.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/gdi/Dc.h"
#include "platform/gdi/Types.h"

namespace gdi {

using WindowHandle = std::intptr_t;

class MonitorInfo {
public:
    virtual ~MonitorInfo() = default;
    virtual int MonitorCount() const = 0;
    // Full rectangle (not the work area) of the monitor holding the point, or of the
    // primary monitor when none does; right and bottom exclusive.
    virtual Rect MonitorAt(int x, int y) const = 0;
    // The desktop window's rectangle, right and bottom exclusive.
    virtual Rect Desktop() const = 0;
    // Full rectangle of the monitor holding the point, else of the nearest monitor.
    virtual Rect MonitorNearest(int x, int y) const { return MonitorAt(x, y); }
};

// A fixed set of monitors (the first is the primary one).
class FixedMonitors : public MonitorInfo {
public:
    explicit FixedMonitors(std::initializer_list<Rect> monitors);
    explicit FixedMonitors(const std::vector<Rect>& monitors);
    int MonitorCount() const override;
    Rect MonitorAt(int x, int y) const override;
    Rect Desktop() const override;
    Rect MonitorNearest(int x, int y) const override;

private:
    Rect m_rects[8]{};
    int m_count = 0;
};

class WindowSurface {
public:
    virtual ~WindowSurface() = default;
    // A DC drawing into the window's client area, or nullptr for an unknown window.
    // The caller hands it back with ReleaseDC.
    virtual Dc* GetDC(WindowHandle hwnd) = 0;
    virtual void ReleaseDC(WindowHandle hwnd, Dc* dc) = 0;
    // The window's rectangle on the screen (right and bottom exclusive); false for an
    // unknown window.
    virtual bool WindowRect(WindowHandle hwnd, Rect& out) const = 0;
    // Client coordinates to screen coordinates.
    virtual bool ClientToScreen(WindowHandle hwnd, int& x, int& y) const = 0;
    // The mouse cursor in screen coordinates; false when the system has none.
    virtual bool CursorPos(int& x, int& y) const {
        x = y = 0;
        return false;
    }
    // Moves a window (its size kept) to the top of the z-order and activates it; false
    // for an unknown window or a system that cannot move windows.
    virtual bool MoveWindowTop(WindowHandle hwnd, int x, int y) {
        (void)hwnd;
        (void)x;
        (void)y;
        return false;
    }
};

// The installed providers; nullptr restores the defaults. The window layer installs
// its own at start-up.
void SetMonitorInfo(std::shared_ptr<MonitorInfo> info);
const MonitorInfo& Monitors();
void SetWindowSurface(std::shared_ptr<WindowSurface> surface);
WindowSurface* Windows();  // nullptr when none is installed

}  // namespace gdi
