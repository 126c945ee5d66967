// Cell text: fitted text with the font-size cache, and the cell's text or zone signs
// inside its margins, upright or vertical.
#include <map>
#include <string>

#include "platform/gdi/Text.h"
#include "ui/graphics/Redondeo.h"
#include "ui/graphics/modTiposGraficos.h"

namespace ui::graphics::modTiposGraficos {
namespace {

constexpr std::string_view kMarcaTraducido = "\xC2\xAC\xC2\xAC";  // "¬¬"

std::string SinMarca(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, kMarcaTraducido.size(), kMarcaTraducido) == 0) {
            i += kMarcaTraducido.size();
            continue;
        }
        out += text[i++];
    }
    return out;
}

std::size_t Caracteres(const std::string& utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::map<std::string, double>& CacheAjuste() {
    static std::map<std::string, double> cache;
    return cache;
}

// Selects the font object at its current size and the cell's boldness.
void Seleccionar(gdi::Dc& dc, gdi::StdFont& font, bool bold) {
    font.Bold = bold;
    gdi::LogFont lf;
    Fuente_A_LOGFONT(font, dc, lf);
    dc.SelectFont(lf);
}

}  // namespace

// Measures the cell text, searches for the largest font size that fits r when FontFit is set,
// draws the text across r's full width and hands the drawn rectangle back through r.
void Pintar_Texto_Celda_Ajustado(gdi::Dc& dc, Rect& r, gdi::StdFont* font, clsICeldaXY& celda) {
    // Align 0, 1 and any other value each pick one of three flag sets; a replacement value of 1 or
    // more overrides the choice.
    std::uint32_t F = celda.Align == 0 ? 0x14 : (celda.Align == 1 ? 0x16 : 0x15);
    if (celda.FontAtributosDeReemplazo >= 1) F = static_cast<std::uint32_t>(celda.FontAtributosDeReemplazo);
    // DT_CALCRECT makes DrawText only compute the rectangle, so every measuring call leaves the DC
    // unpainted.
    const std::uint32_t measure = F | gdi::DT_CALCRECT;
    const std::string text = SinMarca(celda.Text);
    Rect work = r;
    // The DC's font and the font object's size are changed while fitting, so both are put back at
    // 112 and 113.
    const gdi::LogFont previous = dc.Font();
    double remembered = 0;
    // Without a font there is no fitting: the text is measured once, in the DC's current font,
    // within r.
    if (!font) {
        gdi::DrawText(dc, text, work, measure);
    } else {
        remembered = font->Size;
        // N is the starting size rounded to even, and it also caps the number of search passes.
        std::int32_t N = RedondearPar(celda.FontSizeAlternativa > 0 ? celda.FontSizeAlternativa : font->Size);
        std::string key;
        bool from_cache = false;
        double upper = N, lower = 1, current = N;
        // Only texts shorter than 25 characters get a cache key; longer texts are fitted again on
        // every call.
        if (Caracteres(text) < 25) {
            key = "FS" + std::to_string(r.left) + std::to_string(r.right) + std::to_string(r.top) +
                  std::to_string(r.bottom) + text + std::to_string(celda.FontSizeAlternativa) +
                  (celda.FontFit ? "-1" : "0");
            // A cache hit pins both bounds to the stored size, so the loop measures once at that
            // size and stops.
            if (auto it = CacheAjuste().find(key); it != CacheAjuste().end()) {
                from_cache = true;
                upper = lower = current = it->second;
                N = RedondearPar(it->second);
            }
        }
        for (std::int32_t i = N; i >= 1; --i) {
            // current is read back from the font so that the bounds use the size the font object
            // holds.
            font->Size = current;
            current = font->Size;
            Seleccionar(dc, *font, celda.FontBold);
            // The measure starts from r moved to the origin, so its right and bottom compare
            // directly with r's width and height at 84.
            work = Rect_En_Origen(r);
            gdi::DrawText(dc, text, work, measure);
            // One measure is enough when the size came from the cache, when fitting is off, or
            // when fewer than 5 passes remain, as with N = 4.
            if (from_cache || !celda.FontFit || i < 5) break;
            const bool too_big = work.bottom > (r.bottom - r.top) || work.right > (r.right - r.left);
            if (too_big) upper = current;
            else lower = current;
            current = CuatroDecimales((upper + lower) / 2);
            // Once the bounds are within 2, the lower, fitting size wins. For example, from N = 12
            // with 12 too big: 6.5 fits, 9.25 is too big, 7.875 fits, the gap is 1.375, and the
            // result is 7.875 if the font keeps these sizes.
            if (std::abs(lower - upper) < 2) {
                current = lower;
                font->Size = current;
                current = font->Size;
                // The settled size goes into FontSizeAlternativa, so a later call starts its
                // search from it.
                celda.FontSizeAlternativa = RedondearPar(current);
                Seleccionar(dc, *font, celda.FontBold);
                work = Rect_En_Origen(r);
                gdi::DrawText(dc, text, work, measure);
                break;
            }
        }
        if (!key.empty() && !from_cache) CacheAjuste()[key] = current;
        celda.FontFitResult = RedondearPar(current);
    }
    // Only the vertical position comes from centring; the horizontal extent is reset to r's width
    // below, so the alignment flags place the text.
    if (celda.vCenter) {
        const Rect c = Centrar_Rect(work, r, true, true);
        work.top = c.top;
        work.bottom = c.bottom;
    }
    work.left = r.left;
    work.right = r.right;
    dc.SetTextColor(celda.ColorTexto);
    gdi::DrawText(dc, text, work, F | gdi::DT_NOCLIP | gdi::DT_NOPREFIX);
    if (font) {
        dc.SelectFont(previous);
        font->Size = remembered;
    }
    r = work;
}

// Draws the cell text, or the "+" or "-" sign for mode 1 or 2, inside the cell's rectangle less
// its margins, and returns the rectangle used through out.
void Pintar_Texto_Celda(gdi::Dc& dc, clsICeldaXY& celda, Rect& out, gdi::StdFont* font, ColorRef fill,
                        std::int32_t mode) {
    // Empty text returns before anything is set, even for the sign modes, and out is left
    // untouched.
    if (celda.Text.empty()) return;
    const std::uint32_t G = celda.Align == 0 ? 0x10 : (celda.Align == 1 ? 0x12 : 0x11);
    dc.SetGraphicsMode(2);
    dc.SetBkMode(gdi::TRANSPARENT);
    dc.SetTextColor(celda.ColorTexto);
    const gdi::LogFont previous = dc.Font();
    double remembered = 0;
    if (font) {
        remembered = font->Size;
        if (celda.FontSizeAlternativa > 0) font->Size = celda.FontSizeAlternativa;
        gdi::LogFont lf;
        Fuente_A_LOGFONT(*font, dc, lf);
        if (celda.FontVertical) lf.escapement = lf.orientation = 900;
        dc.SelectFont(lf);
    }
    Rect rect;
    std::string text;
    if (mode == 1 || mode == 2) {
        // The sign zones are recomputed from the cell's current size and taken in the cell's own
        // coordinates.
        celda.RecalcRCMasMenos();
        rect = mode == 1 ? celda.ptrRCMas(false) : celda.ptrRCMenos(false);
        text = mode == 1 ? "+" : "-";
    } else {
        rect = celda.ptrRC();
        text = SinMarca(celda.Text);
    }
    // Each side shrinks by Cortesia plus Degrades. For example, (0, 0, 99, 19) with 1 and 2 gives
    // (3, 3, 96, 16).
    const std::int32_t M = celda.Cortesia + celda.Degrades;
    rect = {rect.left + M, rect.top + M, rect.right - M, rect.bottom - M};
    const Rect inner = rect;
    std::uint32_t flags = G;
    if (celda.vCenter && !celda.FontVertical) flags |= gdi::DT_VCENTER | gdi::DT_WORDBREAK;
    // A cell at most 1 pixel high centres the measured text inside the shrunk rectangle; with
    // vCenter and left alignment its left edge sits a further M in, and without vCenter the text
    // hangs from the top.
    if (celda.Width() > 2 && celda.Height() < 2) {
        Rect measured = rect;
        gdi::DrawText(dc, text, measured, flags | gdi::DT_CALCRECT);
        Rect c = Centrar_Rect(measured, inner, true, true);
        if (celda.vCenter) {
            if (celda.Align == 0) c.left = inner.left + M;
        } else {
            c.top = inner.top;
            c.bottom = inner.top + (measured.bottom - measured.top);
        }
        rect = c;
    } else if (celda.Width() < 2 && celda.Height() < 2) {
        rect.right = rect.left + 1024;
        rect.bottom = rect.bottom + 100;
    }
    if (fill != gdi::kNoColor) Rellenar_Rect_Puntero(dc, rect, fill);
    // Vertical text ignores the shrunk and centred rectangle; it starts from the cell's
    // bottom-left corner, 2M across and 4M up, and out becomes the whole cell rectangle.
    if (celda.FontVertical) {
        rect = celda.ptrRC();
        gdi::TextOut(dc, rect.left + 2 * M, rect.bottom - 4 * M, text);
    } else {
        gdi::DrawText(dc, text, rect, flags);
    }
    if (font) {
        dc.SelectFont(previous);
        font->Size = remembered;
    }
    out = rect;
}

}  // namespace ui::graphics::modTiposGraficos
