#pragma once
// Paints one button-like face (gradient or flat, with a border and an optional
// caption) into a window or a DC given by the caller, through the shared face and
// cell-text painters.
#include <cstdint>
#include <string>

#include "platform/gdi/Display.h"
#include "platform/gdi/Font.h"
#include "ui/graphics/clsICeldaXY.h"
#include "ui/graphics/modTiposGraficos.h"

namespace ui::graphics {

class clsDegrades2 {
public:
    std::int32_t Geometria = 0;
    gdi::ColorRef ColorCortesia = 0;

    void Align(std::int32_t v) { m_align = v; }
    const gdi::Rect& ptrRCText() const { return m_rc_text; }
    // Paints the given state (style number); negative repeats the last, below 1 is 10.
    void PintarEstado(std::int32_t estado);
    void Focus(bool v) { m_focus = v; Repaint(); }
    void IniciarBorde(gdi::WindowHandle tmpHwnd, std::int32_t tmpNumeroDeDegrades, gdi::ColorRef tmpBackColor,
                      gdi::ColorRef tmpFOntColor, std::int32_t tmpEstilo, gdi::Dc* tmpDCUsar);
    void Rellenar(bool v) { m_rellenar = v; }
    bool Rellenar() const { return m_rellenar; }
    void Enabled(bool v) { m_enabled = v; Repaint(); }
    void NumeroDeDegrades(std::int32_t v) { m_pasos = v; }
    std::int32_t NumeroDeDegrades() const { return m_pasos; }
    void AutoRedraw(bool v) { m_autoredraw = v; }
    bool AutoRedraw() const { return m_autoredraw; }
    void ForeColor(gdi::ColorRef v) { m_fore = v; if (m_pasos == 0) m_pasos = 2; }
    gdi::ColorRef ForeColor() const { return m_fore; }
    void BackColor(gdi::ColorRef v) { m_back = v; }
    gdi::ColorRef BackColor() const { return m_back; }
    void Caption(const std::string& v);
    const std::string& Caption() const { return m_caption; }
    void Left(std::int16_t v) { m_left = v; }
    void Top(std::int16_t v) { m_top = v; }
    void Width(std::int16_t v) { m_width = v; }
    void Height(std::int16_t v) { m_height = v; }
    std::int16_t Left() const { return m_left; }
    std::int16_t Top() const { return m_top; }
    std::int16_t Width() const { return m_width; }
    std::int16_t Height() const { return m_height; }
    // The main initialiser, in pixels; ends with a repaint. tmpUsarEsteHDC null paints
    // through the window's own DC, taken and released for each paint.
    void Inicializar(gdi::WindowHandle tmpHwndPadre, std::int32_t tmpNumeroDeDegrades, std::int32_t tmpEstiloGrafico,
                     std::int32_t tmpLeftPx, std::int32_t tmpTOpPX, std::int32_t tmpWidthPx, std::int32_t tmpHeightPx,
                     gdi::ColorRef tmpBackColor, gdi::ColorRef tmpForecolor, bool tmpAutoRedraw = true,
                     std::int32_t tmpValorPixelDisminuirAnchoAltoParacorreccion = 0, gdi::Dc* tmpUsarEsteHDC = nullptr);
    // Initialisers from a form or control given by its window handle, with position and
    // size in twips (15 to the pixel). The first makes ColorInicial the face colour and
    // ColorFinal the fore colour, painting into tmpDCUsar when given; the second also
    // sets the caption colour and always paints through the window's own DC. Inverso
    // and tmpFont are accepted and have no effect.
    void InicializarComoVentana(gdi::WindowHandle Objeto, std::int32_t Ancho, std::int32_t Alto, std::int32_t PosiX,
                                std::int32_t PosiY, gdi::ColorRef ColorInicial, gdi::ColorRef ColorFinal, bool Inverso,
                                std::int32_t tmpNumeroDeDegrades, std::int32_t tmpEstiloGrafico,
                                gdi::StdFont* tmpFont = nullptr, gdi::Dc* tmpDCUsar = nullptr);
    void InicializarAntiguo(gdi::WindowHandle tmpObjeto, std::int32_t tmpNumDegrades, std::int32_t tmpEstilo,
                            std::int32_t tmpPosix, std::int32_t tmpPosiy, std::int32_t tmpAncho, std::int32_t tmpAlto,
                            gdi::ColorRef tmpBackColor, gdi::ColorRef tmpFntColor);
    gdi::ColorRef ColorCaption() const { return m_color_caption; }
    void Repaint();
    void Font(gdi::StdFont* f) { m_font = f; }
    const clsICeldaXY& Celda() const { return m_celda; }

private:
    clsICeldaXY m_celda;
    bool m_rellenar = true;
    gdi::Dc* m_dc_usar = nullptr;
    gdi::WindowHandle m_hwnd = 0;
    std::vector<gdi::ColorRef> m_tabla;
    gdi::Rect m_rc_text{};
    std::int32_t m_pasos = 2;
    std::int16_t m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    std::string m_caption;
    gdi::ColorRef m_color_caption = 0;
    gdi::ColorRef m_back = 0;
    gdi::ColorRef m_fore = 0;
    bool m_autoredraw = false;
    std::int32_t m_estilo = 0;
    gdi::StdFont* m_font = nullptr;
    bool m_enabled = true;
    bool m_focus = false;
    std::int32_t m_align = 0;
    std::int32_t m_ultimo = 0;
    bool m_pintando = false;
};

}  // namespace ui::graphics
