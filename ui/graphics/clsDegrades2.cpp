/*
 * Paints a button-like face for a window or a DC given by the caller. Each initialiser stores the
 * window, DC, colours, style, steps and geometry into one cell, then calls Repaint, which goes to
 * PintarEstado. PintarEstado builds the colour table, paints the face through Pintar_Boton_Estilo
 * and paints the caption through Pintar_Texto_Celda. The twip initialisers convert to pixels
 * first.
 */
#include "ui/graphics/clsDegrades2.h"

#include <cmath>

#include "platform/vb/VbError.h"

namespace ui::graphics {

void clsDegrades2::Inicializar(gdi::WindowHandle hwnd, std::int32_t pasos, std::int32_t estilo, std::int32_t left,
                               std::int32_t top, std::int32_t width, std::int32_t height, gdi::ColorRef back,
                               gdi::ColorRef fore, bool, std::int32_t, gdi::Dc* dc) {
    m_hwnd = hwnd;
    m_dc_usar = dc;
    // Negative colours are passed through Traducir_Color before being stored.
    m_back = back < 0 ? modTiposGraficos::Traducir_Color(back) : back;
    m_fore = fore < 0 ? modTiposGraficos::Traducir_Color(fore) : fore;
    m_estilo = estilo;
    // Alignment, caption and caption colour reach the cell only here, so a later Align call has no
    // effect until the next initialisation.
    m_celda.Align = m_align;
    m_celda.vCenter = false;
    m_celda.Left(left);
    m_celda.Top(top);
    m_celda.Width(width);
    m_celda.Height(height);
    m_celda.Color = m_back;
    m_celda.ColorTexto = m_color_caption;
    m_celda.Text = m_caption;
    // The step count is also the cell's Degrades, which Pintar_Texto_Celda adds to the text
    // margin.
    m_celda.Degrades = pasos;
    m_celda.Estilo = estilo;
    m_celda.EstiloGeometria = Geometria;
    m_celda.ColorCortesia = ColorCortesia;
    m_pasos = pasos;
    Repaint();
}

namespace {
// Twips to pixels at the screen's 15 twips per pixel, rounded as a whole number.
std::int32_t Pixeles(std::int32_t twips) { return static_cast<std::int32_t>(std::nearbyint(twips / 15.0)); }
}  // namespace

void clsDegrades2::InicializarComoVentana(gdi::WindowHandle Objeto, std::int32_t Ancho, std::int32_t Alto,
                                          std::int32_t PosiX, std::int32_t PosiY, gdi::ColorRef ColorInicial,
                                          gdi::ColorRef ColorFinal, bool, std::int32_t tmpNumeroDeDegrades,
                                          std::int32_t tmpEstiloGrafico, gdi::StdFont*, gdi::Dc* tmpDCUsar) {
    Inicializar(Objeto, tmpNumeroDeDegrades, tmpEstiloGrafico, Pixeles(PosiX), Pixeles(PosiY), Pixeles(Ancho),
                Pixeles(Alto), ColorInicial, ColorFinal, true, 0, tmpDCUsar);
}

void clsDegrades2::InicializarAntiguo(gdi::WindowHandle tmpObjeto, std::int32_t tmpNumDegrades, std::int32_t tmpEstilo,
                                      std::int32_t tmpPosix, std::int32_t tmpPosiy, std::int32_t tmpAncho,
                                      std::int32_t tmpAlto, gdi::ColorRef tmpBackColor, gdi::ColorRef tmpFntColor) {
    m_color_caption = tmpFntColor;
    Inicializar(tmpObjeto, tmpNumDegrades, tmpEstilo, Pixeles(tmpPosix), Pixeles(tmpPosiy), Pixeles(tmpAncho),
                Pixeles(tmpAlto), tmpBackColor, tmpFntColor, true, 0, nullptr);
}

void clsDegrades2::IniciarBorde(gdi::WindowHandle hwnd, std::int32_t pasos, gdi::ColorRef back, gdi::ColorRef font_color,
                                std::int32_t estilo, gdi::Dc* dc) {
    gdi::Rect r{};
    modTiposGraficos::Rect_Ventana(hwnd, r, true);
    // The window rectangle is inclusive, hence the + 1; the sum is done in 64 bits, so a size
    // beyond 32 bits raises an overflow instead of wrapping.
    const std::int64_t w = static_cast<std::int64_t>(r.right) - r.left + 1, h = static_cast<std::int64_t>(r.bottom) - r.top + 1;
    if (w > INT32_MAX || h > INT32_MAX) vb::Raise(vb::err::kOverflow);
    // A border-only face is painted without filling its inside.
    m_rellenar = false;
    Inicializar(hwnd, pasos, estilo, 0, 0, static_cast<std::int32_t>(w), static_cast<std::int32_t>(h), back, font_color,
                true, 0, dc);
}

void clsDegrades2::PintarEstado(std::int32_t estado) {
    if (m_pasos == 0) m_pasos = 2;
    // For example, a negative state before any paint finds m_ultimo at 0 and paints style 10.
    std::int32_t s = estado < 0 ? m_ultimo : estado;
    if (s < 1) s = 10;
    m_celda.Estilo = s;
    gdi::Dc* dc = m_dc_usar;
    gdi::WindowSurface* windows = nullptr;
    // With no DC supplied, the window's own DC is taken here and released at 412; if there is
    // none, nothing is painted, but the state is still remembered.
    if (!dc) {
        windows = gdi::Windows();
        dc = windows ? windows->GetDC(m_hwnd) : nullptr;
    }
    if (dc) {
        const gdi::Rect rc = m_celda.ptrRC();
        // Both ends of the table take m_back, so m_fore plays no part in the paint.
        modTiposGraficos::Tabla_Degradado(m_pasos, m_tabla, m_back, m_back);
        m_celda.FontVertical = false;
        m_celda.ColorTexto = m_color_caption;
        std::int32_t pasos = m_pasos;
        modTiposGraficos::Pintar_Boton_Estilo(s, *dc, rc, m_tabla, m_rellenar, 0, 0, ColorCortesia, Geometria, pasos,
                                              false, true, false);
        // The caption uses text mode 0 with no fill, and its rectangle is kept for ptrRCText.
        modTiposGraficos::Pintar_Texto_Celda(*dc, m_celda, m_rc_text, m_font, gdi::kNoColor, 0);
        if (windows) windows->ReleaseDC(m_hwnd, dc);
    }
    m_ultimo = s;
}

void clsDegrades2::Repaint() {
    // A Repaint reached while painting returns at once; the flag is cleared even when painting
    // throws, so later repaints still run.
    if (m_pintando) return;
    m_pintando = true;
    try {
        PintarEstado(m_estilo);
    } catch (...) {
        m_pintando = false;
        throw;
    }
    m_pintando = false;
}

void clsDegrades2::Caption(const std::string& v) {
    m_caption = v;
    m_celda.Text = v;
    // A new caption is painted only when AutoRedraw is on; otherwise it waits for the next
    // Repaint.
    if (m_autoredraw) Repaint();
}

}  // namespace ui::graphics
