// Key and button faces: the flat face (style version 2), the relief face (versions
// 1 and 3) and the cell background painter.
#include <algorithm>

#include "platform/gdi/Draw.h"
#include "platform/vb/VbError.h"
#include "ui/graphics/Redondeo.h"
#include "ui/graphics/clsIDCData.h"
#include "ui/graphics/clsIDibMod.h"
#include "ui/graphics/modTiposGraficos.h"

namespace ui::graphics::modTiposGraficos {
namespace {

// A bounds-checked table read: an index outside the colour table raises the subscript-out-of-range
// error instead of reading past the vector.
ColorRef T(const std::vector<ColorRef>& t, std::int32_t i) {
    if (i < 0 || static_cast<std::size_t>(i) >= t.size()) vb::Raise(vb::err::kSubscriptOutOfRange);
    return t[static_cast<std::size_t>(i)];
}

// A false side is left undrawn, so the face stays open there and joins its neighbour. h and v are
// the Extension modes for the two axes.
struct Lados {
    bool left, top, right, bottom;
    int h, v;  // 0 inset both, 1 full, 2 inset start only, 3 inset end only
};

// Orientation 1 opens left and right with full-width rings, and 2 and 3 open only the right or the
// left. Orientations 4 to 6 do the same vertically. Any other value closes all four sides.
Lados LadosDe(std::int32_t orientacion) {
    switch (orientacion) {
    case 1: return {false, true, false, true, 1, 0};
    case 2: return {true, true, false, true, 2, 0};
    case 3: return {false, true, true, true, 3, 0};
    case 4: return {true, false, true, false, 0, 1};
    case 5: return {true, true, true, false, 0, 2};
    case 6: return {true, false, true, true, 0, 3};
    default: return {true, true, true, true, 0, 0};
    }
}

// Gives ring i's span along one axis of length d. Inset mode goes from i + c - 1 to d - i - c + 1.
// For example, i = 1, c = 2 and d = 50 give 2..48. The other modes reach the axis ends on one or
// both sides, for open sides.
void Extension(int mode, std::int32_t i, std::int32_t c, std::int32_t d, std::int32_t& a, std::int32_t& b) {
    const std::int32_t start = i + c - 1, end = d - i - c + 1;
    switch (mode) {
    case 1: a = 0; b = d; break;
    case 2: a = start; b = d; break;
    case 3: a = 0; b = end; break;
    default: a = start; b = end; break;
    }
}

void Linea(gdi::Dc& dc, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, ColorRef pen) {
    dc.MoveTo(x0, y0);
    gdi::LineTo(dc, x1, y1, pen);
}

// Draws the left and top in p1 and the right and bottom in p2, so two colours give a raised or
// sunken bevel. Each side runs one pixel past its far corner.
void Anillo(gdi::Dc& dc, const Lados& l, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
            ColorRef p1, ColorRef p2) {
    if (l.left) Linea(dc, x0, y1, x0, y0 - 1, p1);
    if (l.top) Linea(dc, x0, y0, x1 + 1, y0, p1);
    if (l.right) Linea(dc, x1, y0, x1, y1 + 1, p2);
    if (l.bottom) Linea(dc, x1, y1, x0 - 1, y1, p2);
}

}  // namespace

// Ignores both arguments and classes the monitor height alone. For example, 900 gives 2 and 1280
// or more gives 4.
std::int32_t Clase_Resolucion_Pantalla(std::int32_t, std::int32_t) {
    const std::int32_t h = gGDI_AltoMonitor;
    if (h < 600) return 0;
    if (h < 768) return 1;
    if (h < 1024) return 2;
    if (h < 1280) return 3;
    return 4;
}

// Draws up to N concentric one-pixel rings, each one step further in, and then fills the inside
// with tabla[N]. N is half the table's last index, capped at 10. For example, a 21-entry table
// gives U = 20, N = 10 and M = 10.
void Pintar_Cara_Plana(std::int32_t estilo, gdi::Dc& dc, const Rect& rect, const std::vector<ColorRef>& tabla,
                       bool rellenar, std::int32_t orientacion, std::int32_t C, ColorRef CC) {
    if (!dc.Surface()) return;
    const std::int32_t U = static_cast<std::int32_t>(tabla.size()) - 1;
    const std::int32_t N = std::min(U / 2, 10);
    const std::int32_t M = U / 2 + U % 2;
    // The margin colour goes under everything first, so the C pixels outside the rings show CC.
    if (C > 0) gdi::FillRect(dc, rect, CC);
    const Lados l = LadosDe(orientacion);
    const std::int32_t Wd = rect.right - rect.left - 1, Hd = rect.bottom - rect.top - 1;
    std::int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    ColorRef p1 = 0, p2 = 0;
    for (std::int32_t i = 1; i <= N; ++i) {
        std::int32_t A, B;
        // The style bits pick how the two ring indices move. With 0x20 and N = 10: ring 1 gets A =
        // 10 and B = 18, and ring 10 gets A = 0 and B = 10. With 0x10 they spread out from the
        // middle. With 0xC0 they move in steps of two. Otherwise A climbs from 0 while B falls
        // from 2N.
        if (estilo & 0x20) {
            if (i < M) { A = N; B = 2 * N - 2 * i; }
            else { A = 2 * N - 2 * i; B = N; }
        } else if (estilo & 0x10) {
            A = N - i; B = N + i;
        } else if (estilo & 0xC0) {
            A = 2 * (i - 1); B = 2 * (N - i + 1);
        } else {
            A = i - 1; B = 2 * N - i + 1;
        }
        // Bit 2 lights the top and left from A, bit 4 swaps the two, and otherwise both colours
        // come from A.
        if (estilo & 2) { p1 = T(tabla, A); p2 = T(tabla, B); }
        else if (estilo & 4) { p1 = T(tabla, B); p2 = T(tabla, A); }
        else { p1 = p2 = T(tabla, A); }
        Extension(l.h, i, C, Wd, x0, x1);
        Extension(l.v, i, C, Hd, y0, y1);
        x0 += rect.left; x1 += rect.left; y0 += rect.top; y1 += rect.top;
        Anillo(dc, l, x0, y0, x1, y1, p1, p2);
    }
    // The fill uses the last ring's corners, so it sits just inside the innermost ring; when N is
    // 0 they are all still 0.
    if (rellenar) {
        gdi::FillRect(dc, {x0 + 1, y0 + 1, x1, y1}, T(tabla, N));
        // Open sides get the line that joins them to the neighbouring face.
        if (!l.left) Linea(dc, 0, Hd - C - N, 0, C + N - 1, p2);
        if (!l.right) Linea(dc, Wd - 2, C + N, Wd - 2, Hd - C - N + 1, p1);
    }
}

// Like the flat face, but all of a ring's sides share one colour P. With closed sides and
// redondear, nested rounded rectangles are filled instead of rings. franja_top then repaints a
// top-left strip and shifts its old pixels.
void Pintar_Cara_Relieve(std::int32_t estilo, gdi::Dc& dc, const Rect& rect, const std::vector<ColorRef>& tabla,
                         bool rellenar, std::int32_t orientacion, std::int32_t C, ColorRef CC, bool redondear,
                         bool franja_top) {
    if (!dc.Surface()) return;
    const bool rounded = orientacion == 0 && redondear;
    if (C > 0 || rounded) gdi::FillRect(dc, rect, CC);
    const std::int32_t U = static_cast<std::int32_t>(tabla.size()) - 1;
    // Version 3 always draws two rings; otherwise half the table's last index.
    std::int32_t N = gGDI_Version == 3 ? 2 : U / 2;
    std::int32_t r = 0;
    if (estilo & 0x100) {
        r = Clase_Resolucion_Pantalla();
        // r is 0..4, so r / 4 rounds to at most 1, and N is 2 for every resolution class.
        // Resetting estilo to 0x100 drops all other bits: P then comes from the comparison below,
        // and F is CC.
        N = std::max(2, RedondearPar(r / 4.0));
        estilo = 0x100;
    }
    const Lados l = LadosDe(orientacion);
    // These are one pixel more than the rect's size, unlike the flat face's sizes, which are one
    // less.
    const std::int32_t Wd = rect.right - rect.left + 1, Hd = rect.bottom - rect.top + 1;
    std::int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    ColorRef P = 0, F = CC;
    for (std::int32_t i = 1; i <= N; ++i) {
        const ColorRef Rf = (estilo & 0x100) ? T(tabla, 2) : T(tabla, N);
        if (estilo & 2) P = T(tabla, 3);
        else if (estilo & 4) P = T(tabla, 1);
        else {
            // Color_A_HLS takes h and s by reference, so they are zeroed before each call. Only
            // the third output is compared. Above 0.7 the colour comes from entries 0 or 1, below
            // 0.3 from 3 or 4, otherwise from 2, so this branch needs at least five table entries.
            float h = 0, s = 0, X = 0, Y = 0;
            Color_A_HLS(CC, h, s, X);
            h = s = 0;
            Color_A_HLS(Rf, h, s, Y);
            if (X > 0.7f) P = X < Y ? T(tabla, 1) : T(tabla, 0);
            else if (X < 0.3f) P = X > Y ? T(tabla, 4) : T(tabla, 3);
            else P = T(tabla, 2);
        }
        // A style with bit 2 or 4 fills with the reference colour; any other style fills with the
        // margin colour.
        F = (estilo & 6) ? Rf : CC;
        Extension(l.h, i, C, Wd, x0, x1);
        Extension(l.v, i, C, Hd, y0, y1);
        x0 += rect.left; x1 += rect.left; y0 += rect.top; y1 += rect.top;
        // The corner size follows the screen class, so rounded faces get larger corners on taller
        // monitors. Each filled shape covers the inner part of the previous one.
        if (rounded) {
            r = Clase_Resolucion_Pantalla();
            Rellenar_RectRedondeado(dc, {x0, y0, x1, y1}, P, r, r);
        } else {
            Anillo(dc, l, x0, y0, x1, y1, P, P);
        }
    }
    // r is still 0 here unless the face is rounded or style 0x100 was set.
    if (rellenar) {
        if (rounded) Rellenar_RectRedondeado(dc, {x0 + 1, y0 + 1, x1, y1}, F, r, r);
        else gdi::FillRect(dc, {x0 + 1, y0 + 1, x1, y1}, F);
        if (!rounded) {
            if (!l.left) Linea(dc, 0, Hd - C - N, 0, C + N - 1, P);
            if (!l.right) Linea(dc, Wd - 2, C + N, Wd - 2, Hd - C - N + 1, P);
        }
    }
    if (franja_top) {
        // The strip is r/2 + 2C tall, and 40% of the width wide, capped at four times the font
        // size. For example, r = 2, C = 3, a width of 100 and font size 12 give 7 by 40.
        const std::int32_t bh = RedondearPar(r / 2.0 + 2 * C);
        const std::int32_t bw = std::min(RedondearPar(0.4 * (rect.right - rect.left)), 4 * gGDI_FontSize5);
        clsIDib saved;
        if (saved.Create(bw, bh, false, false, 24, gdi::kNoColor, 0)) clsIDibMod::Copiar_DC_En_Idib(saved, dc, 0, 0, bw, bh, gdi::SRCCOPY);
        // The right and bottom values are bw and bh as coordinates, not offsets from rect.
        gdi::FillRect(dc, {rect.left, rect.top, bw, bh}, CC);
        // If the copy could not be made, the strip stays plain CC.
        if (saved.Pixels()) {
            gdi::BitBlt(dc, bw, 0, bw, bh, saved.hdc(), 0, 0, gdi::SRCCOPY);
            gdi::BitBlt(dc, 0, bh - C, bw, bh, saved.hdc(), 0, 0, gdi::SRCCOPY);
        }
    }
}

// The style version first overwrites degrades and geometria through the references, so the caller
// sees the adjusted values. Only version 1 keeps a geometria of 1..3 and reaches the gel face.
// Version 2 paints the flat face, and any other case the relief face.
void Pintar_Boton_Estilo(std::int32_t estilo, gdi::Dc& dc, const Rect& rect, const std::vector<ColorRef>& tabla,
                         bool rellenar, std::int32_t orientacion, std::int32_t C, ColorRef CC, std::int32_t& geometria,
                         std::int32_t& degrades, bool /*cortesia_orientacion*/, bool redondear, bool franja_top) {
    if (gGDI_Version == 3) {
        degrades = std::min(degrades, 4);
        gGDI_ModoRender = 1;
        geometria = 0;
    } else if (gGDI_Version == 2) {
        degrades = 2;
        geometria = 0;
    }
    if (g_CerrandoAplicacion) return;
    if (!gGDI_Inicializado) Inicializar_Estilos_GDI();
    if (geometria >= 1 && geometria <= 3 && gGDI_Version == 1) {
        // A style with 0x20 and without 8 is drawn once as a small 2v square, with 0x20 swapped
        // for 8 and render mode 2, and then stretched over the whole face in place. For example, C
        // = 3 and degrades 4 give v = 7, a 14 by 14 square and a 15 by 15 source.
        if ((estilo & 8) || !(estilo & 0x20)) {
            Pintar_Geometria(estilo, dc, rect, tabla, rellenar, orientacion, C, CC, geometria);
        } else {
            const std::int32_t v = std::max(5, C + degrades);
            // The global render mode is restored so that the change only affects this small
            // square.
            const std::int32_t previo = gGDI_ModoRender;
            gGDI_ModoRender = 2;
            Pintar_Geometria(estilo - 0x20 + 8, dc, {0, 0, 2 * v, 2 * v}, tabla, rellenar, orientacion, C, CC, geometria);
            gGDI_ModoRender = previo;
            Estirar_Nueve_Partes(dc, rect.right - rect.left + 1, rect.bottom - rect.top + 1, dc, 2 * v + 1, 2 * v + 1);
        }
        return;
    }
    if (gGDI_Version == 2) Pintar_Cara_Plana(estilo, dc, rect, tabla, rellenar, orientacion, C, CC);
    else Pintar_Cara_Relieve(estilo, dc, rect, tabla, rellenar, orientacion, C, CC, redondear, franja_top);
}

// Paints a cell's background into a new buffer sized to the cell and hands the buffer to the
// caller. A Degrades of 0 becomes 4 and is written back to the cell. Versions 2 and 3 cap it at 2,
// and a one-step table is raised to two. Disabled cells use a fixed grey instead of their colour.
std::unique_ptr<clsIDCData> Pintar_Fondo_Celda(gdi::WindowHandle hwnd, clsICeldaXY& celda) {
    if (!gGDI_Inicializado) Inicializar_Estilos_GDI();
    const std::int32_t estilo = celda.Estilo, w = celda.Width(), h = celda.Height();
    if (celda.Degrades == 0) celda.Degrades = 4;
    if ((gGDI_Version == 2 || gGDI_Version == 3) && celda.Degrades > 2) celda.Degrades = 2;
    std::int32_t pasos = celda.Degrades;
    if (pasos == 1) pasos = 2;
    std::vector<ColorRef> tabla;
    if (celda.Enabled) Tabla_Degradado(pasos, tabla, celda.Color, celda.Color);
    else Tabla_Degradado(pasos, tabla, 0xC0C0C0, 0xC0C0C0);
    auto buffer = std::make_unique<clsIDCData>();
    buffer->Inicializar(w, h, hwnd);
    // These are passed by reference and may be overwritten by the painter, so the cell's own
    // fields are copied into locals.
    std::int32_t geometria = celda.EstiloGeometria, degrades = celda.Degrades;
    Pintar_Boton_Estilo(estilo, buffer->hdc(), {0, 0, w, h}, tabla, true, celda.EstiloOrientacion, celda.Cortesia,
                        celda.ColorCortesia, geometria, degrades, celda.CortesiaOrientacion != 0, !celda.ForzarRect,
                        celda.UsarFranjaTop);
    if (celda.UsarMasMenos) {
        celda.RecalcRCMasMenos();
        // Each plus/minus zone gets its own fresh copies of geometria and degrades, always asks
        // for rounding, and never gets a top strip.
        for (const Rect& zona : {celda.ptrRCMas(false), celda.ptrRCMenos(false)}) {
            std::int32_t g2 = celda.EstiloGeometria, d2 = celda.Degrades;
            Pintar_Boton_Estilo(celda.Estilo, buffer->hdc(), zona, tabla, true, celda.EstiloOrientacion,
                                celda.Cortesia, celda.ColorCortesia, g2, d2, celda.CortesiaOrientacion != 0, true,
                                false);
        }
    }
    return buffer;
}

}  // namespace ui::graphics::modTiposGraficos
