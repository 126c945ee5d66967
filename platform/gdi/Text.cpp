/*
 * Lays out UTF-8 text with pango and draws it through cairo onto a DC's bitmap, in the DC's font,
 * text colour and background mode. Prepare builds a pango layout from a LogFont and the drawing
 * flags, and every layout shares one context. TextExtent and DrawText measure the layout; DrawText
 * and TextOut then place it and hand a drawing callback to OnSurface. OnSurface clips the area to
 * the bitmap, and for a 32-bit bitmap it draws on an opaque copy and writes back only the pixels
 * whose colour changed.
 */
#include "platform/gdi/Text.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/gdi/Draw.h"

namespace gdi {
namespace {

// One pango context for the UI thread; fonts are resolved once per description.
PangoContext* Context() {
    // Built once on first call and never freed. Its 96 dpi maps font sizes in pixels one to one,
    // with hinting off and greyscale antialiasing for every layout.
    static PangoContext* ctx = [] {
        PangoFontMap* map = pango_cairo_font_map_get_default();
        PangoContext* c = pango_font_map_create_context(map);
        pango_cairo_context_set_resolution(c, 96.0);
        cairo_font_options_t* fo = cairo_font_options_create();
        cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(c, fo);
        cairo_font_options_destroy(fo);
        return c;
    }();
    return ctx;
}

PangoFontDescription* Describe(const LogFont& lf) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, lf.face_name.empty() ? "Arial" : lf.face_name.c_str());
    // A negative height is the em height; a positive one the cell height (ascent plus
    // descent, about 1.15 em for the sans faces in use).
    double px = 16.0;
    // A zero height falls back to 16 pixels; a cell height of 23 gives an em of 23 / 1.15 = 20
    // pixels.
    if (lf.height < 0) px = -lf.height;
    else if (lf.height > 0) px = lf.height / 1.15;
    pango_font_description_set_absolute_size(d, px * PANGO_SCALE);
    // Weight 0 means normal (400); other weights are clamped into 100 to 1000 before being used as
    // a pango weight.
    pango_font_description_set_weight(d, static_cast<PangoWeight>(std::clamp(lf.weight == 0 ? 400 : lf.weight, 100, 1000)));
    pango_font_description_set_style(d, lf.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return d;
}

// Removes prefix ampersands: "&&" becomes one "&" and any other "&" is dropped, a trailing one
// too, so "Save &As && Exit" shows "Save As & Exit".
std::string StripPrefix(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

// Owns one reference to a pango layout and releases it when the object goes out of scope, so every
// return path of the callers frees it.
struct Layout {
    PangoLayout* layout = nullptr;
    ~Layout() { if (layout) g_object_unref(layout); }
};

void Prepare(Layout& l, const LogFont& font, std::string_view text, std::uint32_t flags, int width) {
    l.layout = pango_layout_new(Context());
    PangoFontDescription* d = Describe(font);
    pango_layout_set_font_description(l.layout, d);
    pango_font_description_free(d);
    const std::string shown = (flags & DT_NOPREFIX) ? std::string(text) : StripPrefix(text);
    pango_layout_set_text(l.layout, shown.c_str(), static_cast<int>(shown.size()));
    // Attributes inserted without a range cover the whole text, so underline and strike-out apply
    // to every character.
    if (font.underline || font.strike_out) {
        PangoAttrList* attrs = pango_attr_list_new();
        if (font.underline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (font.strike_out) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
        pango_layout_set_attributes(l.layout, attrs);
        pango_attr_list_unref(attrs);
    }
    // Without wrapping, the layout keeps no width, and DrawText reads that as the sign to align
    // the text by hand.
    if ((flags & DT_WORDBREAK) && !(flags & DT_SINGLELINE) && width > 0) {
        pango_layout_set_width(l.layout, width * PANGO_SCALE);
        pango_layout_set_wrap(l.layout, PANGO_WRAP_WORD);
    }
    // Single paragraph mode keeps newlines from starting new lines, so the text stays on one line.
    if (flags & DT_SINGLELINE) pango_layout_set_single_paragraph_mode(l.layout, TRUE);
}

// Runs draw(cr) on the DC's bitmap. A 32-bit bitmap is drawn through an opaque copy
// of the area so that text blends with the colour bytes alone, as GDI ignores alpha.
template <class F>
void OnSurface(Dc& dc, const Rect& area, F draw) {
    Bitmap* b = dc.Surface();
    if (!b) return;
    const Rect a{std::max(0, area.left), std::max(0, area.top), std::min(b->Width(), area.right),
                 std::min(b->Height(), area.bottom)};
    if (a.left >= a.right || a.top >= a.bottom) return;
    if (b->BitCount() != 32) {
        cairo_t* cr = cairo_create(b->Surface());
        cairo_rectangle(cr, a.left, a.top, a.Width(), a.Height());
        cairo_clip(cr);
        draw(cr);
        cairo_destroy(cr);
        b->MarkDirty();
        b->Normalize(a);
        return;
    }
    // The scratch covers only the clipped area and is opaque, so the drawing blends against the
    // colour bytes alone and needs no clip of its own.
    auto scratch = Bitmap::Create(a.Width(), a.Height(), 24);
    if (!scratch) return;
    b->Flush();
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) scratch->Row(y)[x] = b->Row(a.top + y)[a.left + x] | 0xFF000000u;
    scratch->MarkDirty();
    cairo_t* cr = cairo_create(scratch->Surface());
    // Shifting by the area's corner lets draw use the DC's coordinates on the smaller scratch.
    cairo_translate(cr, -a.left, -a.top);
    draw(cr);
    cairo_destroy(cr);
    scratch->Flush();
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            Pixel& d = b->Row(a.top + y)[a.left + x];
            const Pixel s = scratch->Row(y)[x] & 0xFFFFFFu;
            // Only pixels whose colour bytes differ are copied back, so a pixel repainted with its
            // own colour keeps its alpha.
            if (s != (d & 0xFFFFFFu)) d = s;  // written colour, alpha 0
        }
    b->MarkDirty();
}

void SetSource(cairo_t* cr, ColorRef c) {
    cairo_set_source_rgb(cr, RedOf(c) / 255.0, GreenOf(c) / 255.0, BlueOf(c) / 255.0);
}

}  // namespace

Size TextExtent(const Dc& dc, std::string_view text) {
    Layout l;
    Prepare(l, dc.Font(), text, DT_SINGLELINE | DT_NOPREFIX, 0);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(l.layout, &w, &h);
    return {w, h};
}

int DrawText(Dc& dc, std::string_view text, Rect& rc, std::uint32_t flags) {
    const int width = rc.right - rc.left;
    Layout l;
    Prepare(l, dc.Font(), text, flags, width);
    PangoRectangle ink{}, logical{};
    pango_layout_get_pixel_extents(l.layout, &ink, &logical);
    const int tw = logical.width, th = logical.height;
    // Measuring only: rc grows or shrinks to the logical extent and nothing is drawn.
    if (flags & DT_CALCRECT) {
        rc.right = rc.left + tw;
        rc.bottom = rc.top + th;
        return th;
    }
    // Horizontal placement: pango aligns lines inside the layout width; without a
    // width the whole block is placed by hand.
    PangoAlignment align = PANGO_ALIGN_LEFT;
    if (flags & DT_CENTER) align = PANGO_ALIGN_CENTER;
    else if (flags & DT_RIGHT) align = PANGO_ALIGN_RIGHT;
    double x = rc.left;
    if (pango_layout_get_width(l.layout) > 0) {
        pango_layout_set_alignment(l.layout, align);
        pango_layout_get_pixel_extents(l.layout, &ink, &logical);
        x = rc.left;  // logical.x already holds the alignment offset
    } else {
        // Centring floors half the spare width: in a rectangle 100 wide, 37 pixels of text start
        // 31 pixels in. DT_CENTER wins over DT_RIGHT.
        if (align == PANGO_ALIGN_CENTER) x = rc.left + std::floor((width - tw) / 2.0);
        else if (align == PANGO_ALIGN_RIGHT) x = rc.right - tw;
    }
    double y = rc.top;
    if (flags & DT_SINGLELINE) {
        if (flags & DT_VCENTER) y = rc.top + std::floor((rc.bottom - rc.top - th) / 2.0);
        else if (flags & DT_BOTTOM) y = rc.bottom - th;
    }
    Rect area = rc;
    // With DT_NOCLIP the whole bitmap is the area; without a surface, the height is still returned
    // and nothing is drawn.
    if (flags & DT_NOCLIP) {
        Bitmap* b = dc.Surface();
        if (!b) return th;
        area = {0, 0, b->Width(), b->Height()};
    }
    const ColorRef color = dc.TextColor();
    const bool opaque = dc.BkMode() == OPAQUE;
    const ColorRef bk = dc.BkColor();
    OnSurface(dc, area, [&](cairo_t* cr) {
        if (opaque) {
            SetSource(cr, bk);
            // The opaque background covers the text's logical rectangle, not the whole of rc.
            cairo_rectangle(cr, x + logical.x, y + logical.y, logical.width, logical.height);
            cairo_fill(cr);
        }
        SetSource(cr, color);
        cairo_move_to(cr, x, y);
        pango_cairo_show_layout(cr, l.layout);
    });
    return th;
}

void TextOut(Dc& dc, int x, int y, std::string_view text) {
    Bitmap* b = dc.Surface();
    if (!b) return;
    Layout l;
    Prepare(l, dc.Font(), text, DT_SINGLELINE | DT_NOPREFIX, 0);
    // Escapement is in tenths of a degree, so 900 is 90 degrees. It is negated for cairo because
    // cairo's y axis points down, which turns a positive escapement counterclockwise on screen.
    const double angle = dc.Font().escapement / 10.0 * M_PI / 180.0;
    const ColorRef color = dc.TextColor();
    const bool opaque = dc.BkMode() == OPAQUE;
    const ColorRef bk = dc.BkColor();
    int tw = 0, th = 0;
    pango_layout_get_pixel_size(l.layout, &tw, &th);
    OnSurface(dc, {0, 0, b->Width(), b->Height()}, [&](cairo_t* cr) {
        cairo_translate(cr, x, y);
        cairo_rotate(cr, -angle);
        if (opaque) {
            SetSource(cr, bk);
            cairo_rectangle(cr, 0, 0, tw, th);
            cairo_fill(cr);
        }
        SetSource(cr, color);
        cairo_move_to(cr, 0, 0);
        pango_cairo_show_layout(cr, l.layout);
    });
}

}  // namespace gdi
