/*
 * Computes the cell's plus and minus zones from its size, and returns them either in the cell's
 * own coordinates or moved by its position.
 */
#include "ui/graphics/clsICeldaXY.h"

#include <cmath>

namespace ui::graphics {
namespace {
// nearbyint rounds halves to even, so w = 25 and h = 21 give a plus zone of (20, 0, 25, 10) and a
// minus zone of (20, 12, 25, 21).
std::int32_t R(double v) { return static_cast<std::int32_t>(std::nearbyint(v)); }
gdi::Rect Moved(gdi::Rect r, std::int32_t dx, std::int32_t dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }
}  // namespace

void clsICeldaXY::RecalcRCMasMenos() {
    const double w = Width(), h = Height();
    m_mas = {R(0.8 * w), 0, R(w), R(0.5 * h - 1)};
    m_menos = {R(0.8 * w), R(0.5 * h + 1), R(w), R(h)};
}

gdi::Rect clsICeldaXY::ptrRCMas(bool global) const { return global ? Moved(m_mas, Left(), Top()) : m_mas; }
gdi::Rect clsICeldaXY::ptrRCMenos(bool global) const { return global ? Moved(m_menos, Left(), Top()) : m_menos; }

}  // namespace ui::graphics
