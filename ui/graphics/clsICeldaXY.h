#pragma once
// The drawing and text properties of a painted cell that the face and text painters
// read and write. The cell engines own cells; the painters only take them by
// reference. Rectangles are right/bottom-inclusive.
#include <cstdint>
#include <string>

#include "platform/gdi/Types.h"

namespace ui::graphics {

class clsICeldaXY {
public:
    // Face look
    std::int32_t EstiloGeometria = 0;
    std::int32_t Estilo = 0;
    std::int32_t EstiloOrientacion = 0;
    std::int32_t Cortesia = 0;
    std::int32_t CortesiaOrientacion = 0;
    std::int32_t Degrades = 0;
    gdi::ColorRef Color = 0xFFFFFF;
    gdi::ColorRef ColorCortesia = 0;
    gdi::ColorRef ColorTexto = 0;
    bool Enabled = true;
    bool ForzarRect = false;
    bool UsarFranjaTop = false;
    bool UsarMasMenos = false;

    // Text
    std::string Text;
    std::int32_t Align = 2;  // 0 left, 1 right, other centred
    std::int32_t FontAtributosDeReemplazo = 0;
    std::int32_t FontSizeAlternativa = 0;
    bool FontFit = false;
    std::int32_t FontFitResult = 0;
    bool FontBold = false;
    bool FontVertical = false;
    bool vCenter = true;

    // Position and size; Width(v) / Height(v) keep right = left + width - 1.
    std::int32_t Left() const { return m_rc.left; }
    std::int32_t Top() const { return m_rc.top; }
    std::int32_t Width() const { return m_rc.right - m_rc.left + 1; }
    std::int32_t Height() const { return m_rc.bottom - m_rc.top + 1; }
    void Left(std::int32_t v) { const auto w = Width(); m_rc.left = v; m_rc.right = v + w - 1; }
    void Top(std::int32_t v) { const auto h = Height(); m_rc.top = v; m_rc.bottom = v + h - 1; }
    void Width(std::int32_t v) { m_rc.right = m_rc.left + v - 1; }
    void Height(std::int32_t v) { m_rc.bottom = m_rc.top + v - 1; }

    const gdi::Rect& ptrRC() const { return m_rc; }
    // The "+" and "-" zones, in the cell's own coordinates (global = false) or moved
    // by the cell's position.
    gdi::Rect ptrRCMas(bool global = false) const;
    gdi::Rect ptrRCMenos(bool global = false) const;
    // Plus zone (0.8w, 0, w, 0.5h - 1), minus zone (0.8w, 0.5h + 1, w, h), halves to even.
    void RecalcRCMasMenos();

private:
    gdi::Rect m_rc{0, 0, -1, -1};
    gdi::Rect m_mas{};
    gdi::Rect m_menos{};
};

}  // namespace ui::graphics
