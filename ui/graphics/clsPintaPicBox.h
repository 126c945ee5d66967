#pragma once
// A signature pad: while the pointer button is held, every move draws a straight
// segment from the previous position in the picture's fore colour.
#include <cstdint>

#include "platform/gdi/Dc.h"

namespace ui::graphics {

class clsPintaPicBox {
public:
    // Binds the pad to a picture's DC; the pad does not own it.
    void Inicializar(gdi::Dc& tmpPict, gdi::ColorRef ForeColor = 0);
    void LostFocus() { m_dibujando = false; }
    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    bool Dibujando() const { return m_dibujando; }

private:
    gdi::Dc* m_pict = nullptr;
    gdi::ColorRef m_color = 0;
    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
    bool m_dibujando = false;
};

}  // namespace ui::graphics
