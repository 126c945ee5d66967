#include "platform/gdi/Display.h"

#include <algorithm>

namespace gdi {

FixedMonitors::FixedMonitors(std::initializer_list<Rect> monitors) : FixedMonitors(std::vector<Rect>(monitors)) {}

FixedMonitors::FixedMonitors(const std::vector<Rect>& monitors) {
    for (const Rect& r : monitors) {
        // Rectangles after the eighth are dropped.
        if (m_count == 8) break;
        m_rects[m_count++] = r;
    }
    // An empty list still yields one 1024 x 768 monitor, so entry 0 always exists for the
    // fallbacks.
    if (m_count == 0) m_rects[m_count++] = {0, 0, 1024, 768};
}

int FixedMonitors::MonitorCount() const { return m_count; }

Rect FixedMonitors::MonitorAt(int x, int y) const {
    for (int i = 0; i < m_count; ++i) {
        const Rect& r = m_rects[i];
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return r;
    }
    // A point outside every monitor maps to the primary one.
    return m_rects[0];
}

Rect FixedMonitors::Desktop() const { return m_rects[0]; }

namespace {
std::shared_ptr<MonitorInfo>& MonitorSlot() {
    static std::shared_ptr<MonitorInfo> slot;
    return slot;
}
std::shared_ptr<WindowSurface>& WindowSlot() {
    static std::shared_ptr<WindowSurface> slot;
    return slot;
}
}  // namespace

void SetMonitorInfo(std::shared_ptr<MonitorInfo> info) { MonitorSlot() = std::move(info); }

const MonitorInfo& Monitors() {
    static const FixedMonitors fallback{{0, 0, 1024, 768}};
    if (MonitorSlot()) return *MonitorSlot();
    return fallback;
}

void SetWindowSurface(std::shared_ptr<WindowSurface> surface) { WindowSlot() = std::move(surface); }
WindowSurface* Windows() { return WindowSlot().get(); }

Rect FixedMonitors::MonitorNearest(int x, int y) const {
    int best = 0;
    long long best_d = -1;
    for (int i = 0; i < m_count; ++i) {
        const Rect& r = m_rects[i];
        // Distance is measured to the nearest pixel inside. Right and bottom are exclusive, so x
        // == right is 1 away. A point inside a monitor scores 0, and ties keep the earlier
        // monitor.
        const long long dx = x < r.left ? r.left - x : (x >= r.right ? x - r.right + 1 : 0);
        const long long dy = y < r.top ? r.top - y : (y >= r.bottom ? y - r.bottom + 1 : 0);
        const long long d = dx * dx + dy * dy;
        if (best_d < 0 || d < best_d) {
            best_d = d;
            best = i;
        }
    }
    return m_rects[best];
}

}  // namespace gdi
