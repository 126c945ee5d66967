/*
 * Freehand drawing on a picture DC. MouseDown stores a rounded start point and begins drawing.
 * Each MouseMove draws a line from the last point in the Inicializar colour. MouseUp stops
 * drawing.
 */
#include "ui/graphics/clsPintaPicBox.h"

#include "platform/gdi/Draw.h"
#include "ui/graphics/Redondeo.h"

namespace ui::graphics {

void clsPintaPicBox::Inicializar(gdi::Dc& pict, gdi::ColorRef fore) {
    m_pict = &pict;
    m_color = fore;
    m_dibujando = false;
}

void clsPintaPicBox::MouseDown(int, int, float x, float y) {
    m_x = RedondearPar(x);
    m_y = RedondearPar(y);
    m_dibujando = true;
}

void clsPintaPicBox::MouseMove(int, int, float x, float y) {
    const std::int32_t nx = RedondearPar(x), ny = RedondearPar(y);
    // Before Inicializar, positions are tracked but nothing is drawn.
    if (m_dibujando && m_pict) {
        m_pict->MoveTo(m_x, m_y);
        gdi::LineTo(*m_pict, nx, ny, m_color);
        gdi::SetPixel(*m_pict, nx, ny, m_color);  // a picture box's line includes its end point
    }
    m_x = nx;
    m_y = ny;
}

void clsPintaPicBox::MouseUp(int, int, float, float) { m_dibujando = false; }

}  // namespace ui::graphics
