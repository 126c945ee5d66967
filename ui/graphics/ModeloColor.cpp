// Colour model and gradient tables of the drawing module.
#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "platform/vb/VbError.h"
#include "ui/graphics/Redondeo.h"
#include "ui/graphics/modTiposGraficos.h"

namespace ui::graphics::modTiposGraficos {

// A ColorRef keeps red in the low byte, green in the next and blue in the third, and the top byte
// is ignored here. Example: 0x336699 gives r = 0x99, g = 0x66, b = 0x33.
void Color_A_RGB(ColorRef c, std::int32_t& r, std::int32_t& g, std::int32_t& b) {
    r = c & 0xFF;
    g = (c >> 8) & 0xFF;
    b = (c >> 16) & 0xFF;
}

// Negative values, which include the 0x80000000 | index system colours, do not count as plain RGB,
// so Color_O_Gris replaces them with 0xC0C0C0.
bool Es_Color_RGB(ColorRef c) { return c >= 0; }
ColorRef Color_O_Gris(ColorRef c) { return Es_Color_RGB(c) ? c : 0xC0C0C0; }

// System colours (0x80000000 | index) take the classic default scheme.
ColorRef Traducir_Color(ColorRef c, std::intptr_t /*palette*/) {
    // Non-negative values are already RGB and come back unchanged. The palette argument is not
    // used.
    if (c >= 0) return c;
    static const ColorRef kSys[] = {
        0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
        0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4, 0x808080, 0x808080,
        0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000, 0xE1FFFF, 0xB5B5B5, 0x800000,
        0xF0CAA6, 0xC0C0C0, 0xD77800, 0xC8D0D4};
    const std::uint32_t u = static_cast<std::uint32_t>(c);
    // Only values whose top byte is exactly 0x80 are looked up. Any other negative value, and any
    // index past the end of kSys, is returned as given.
    if ((u & 0xFF000000u) != 0x80000000u) return c;
    const std::uint32_t idx = u & 0xFFFFFF;
    if (idx >= sizeof kSys / sizeof kSys[0]) return c;
    return kSys[idx];
}

// Each channel is truncated down to a multiple of step. With step 16, a red of 55 becomes 48. A
// step of 0 raises division by zero.
ColorRef Color_Cuantizado(ColorRef c, std::int32_t step) {
    if (step == 0) vb::Raise(vb::err::kDivisionByZero);
    std::int32_t r, g, b;
    Color_A_RGB(c, r, g, b);
    return gdi::Rgb(r / step * step, g / step * step, b / step * step);
}

// Text shorter than six characters gets "000000" appended, and then '#' and spaces are removed.
// The text is read as RRGGBB and packed with red in the low byte. "#fff" becomes "fff000000",
// which reads ff, f0, 00 and gives 255 + 256·240.
ColorRef Color_Desde_Html(std::string_view text) {
    std::string t(text);
    if (t.size() < 6) t += "000000";
    std::string clean;
    for (char ch : t)
        if (ch != '#' && ch != ' ') clean += ch;
    // Reads up to two hex digits at pos, so a lone trailing digit is read by itself ("f" gives
    // 15). A position past the end, or any non-hex character, counts as a failure.
    auto hex = [&](std::size_t pos, int& out) {
        if (pos >= clean.size()) return false;
        const std::string part = clean.substr(pos, 2);
        if (part.empty()) return false;
        int v = 0;
        for (char ch : part) {
            if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
            v = v * 16 + (std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0' : (std::toupper(ch) - 'A' + 10));
        }
        out = v;
        return true;
    };
    int r = 0, g = 0, b = 0;
    // Failing on any channel makes the whole result 0.
    if (!hex(0, r) || !hex(2, g) || !hex(4, b)) return 0;
    return r + 256 * g + 65536 * b;
}

// Returns step k of n from c1 to c2. Step 1 is c1 and step n is c2 outright; between them each
// channel is a + (b - a)·k/n, rounded half to even, with negative results raised to 0. These
// checks run before the n test, so k = 1 with n = 0 still returns c1. Example: reds 0 and 255 with
// n 3 and k 2 give 170.
ColorRef Color_Intermedio(ColorRef c1, ColorRef c2, std::int32_t n, std::int32_t k) {
    if (k == 1) return c1;
    if (k == n) return c2;
    if (n == 0) vb::Raise(vb::err::kDivisionByZero);
    std::int32_t r1, g1, b1, r2, g2, b2;
    Color_A_RGB(c1, r1, g1, b1);
    Color_A_RGB(c2, r2, g2, b2);
    auto mix = [&](std::int32_t a, std::int32_t b) {
        const std::int32_t x = RedondearPar(a + static_cast<double>((b - a) * k) / n);
        return std::max(0, x);
    };
    return mix(r1, r2) + 256 * mix(g1, g2) + 65536 * mix(b1, b2);
}

// The factor is clamped to 0..1. A channel below 255·f becomes 255·(1 - f + x·f/255), with x·f/255
// kept to four decimals; other channels stay as they are. Example: f 0.5 and channel 100 give q
// 0.1961, then 255·0.6961 = 177.5055, which rounds to 178.
ColorRef Aclarar_Color(ColorRef c, vb::Currency factor) {
    double f = factor.ToDouble();
    f = std::clamp(f, 0.0, 1.0);
    const double d = 1 - f;
    std::int32_t comp[3];
    Color_A_RGB(c, comp[0], comp[1], comp[2]);
    for (auto& x : comp) {
        if (x < 255 * f) {
            const double q = CuatroDecimales(x * f / 255);
            x = RedondearPar(255 * (d + q));
        }
    }
    return comp[0] + 256 * comp[1] + 65536 * comp[2];
}

float Mayor_De_Tres(float a, float b, float c) { return std::max(a, std::max(b, c)); }
float Menor_De_Tres(float a, float b, float c) { return std::min(a, std::min(b, c)); }

// L is the midpoint of the largest and smallest channel, on 0..1. A grey gives S and H of 0. H
// runs from -1 to 5: about 0 when red is the largest channel, 2 for green, 4 for blue. Pure green
// (0,255,0) gives L 0.5, S 1, H 2.
void RGB_A_HLS(std::int32_t R, std::int32_t G, std::int32_t B, float& H, float& S, float& L) {
    const float r = R / 255.0f, g = G / 255.0f, b = B / 255.0f;
    const float mx = Mayor_De_Tres(r, g, b), mn = Menor_De_Tres(r, g, b);
    L = (mx + mn) / 2;
    if (mx == mn) {
        S = 0;
        H = 0;
        return;
    }
    S = L <= 0.5f ? (mx - mn) / (mx + mn) : (mx - mn) / (2 - mx - mn);
    const float delta = mx - mn;
    // When channels tie for the maximum, red is tested before green, and green before blue.
    if (r == mx) H = (g - b) / delta;
    else if (g == mx) H = 2 + (b - r) / delta;
    else H = 4 + (r - g) / delta;
}

// Inverts RGB_A_HLS on the same H scale. m2 is the largest channel and m1 the smallest; H picks
// which channel gets m2 and interpolates the middle one. Pure red (H 0, S 1, L 0.5) gives m1 0, m2
// 1 and so (255,0,0).
void HLS_A_RGB(float H, float S, float L, std::int32_t& R, std::int32_t& G, std::int32_t& B) {
    float r, g, b;
    if (S == 0) {
        r = g = b = L;
    } else {
        const float m1 = L <= 0.5f ? L * (1 - S) : L - (1 - L) * S;
        const float m2 = 2 * L - m1;
        const float t = m2 - m1;
        if (H < 1) {
            r = m2;
            if (H < 0) { g = m1; b = m1 - H * t; }
            else { b = m1; g = m1 + H * t; }
        } else if (H < 3) {
            g = m2;
            if (H < 2) { b = m1; r = m1 - (H - 2) * t; }
            else { r = m1; b = m1 + (H - 2) * t; }
        } else {
            b = m2;
            if (H < 4) { r = m1; g = m1 - (H - 4) * t; }
            else { g = m1; r = m1 + (H - 4) * t; }
        }
    }
    R = RedondearPar(r * 255.0f);
    G = RedondearPar(g * 255.0f);
    B = RedondearPar(b * 255.0f);
}

// The tables are filled once, on the first call: step[i] = 60/i and value[i] = i/255. H comes out
// in degrees divided by 100. Example: (255,0,128) gives (60/255)·(-128) + 360 = 329.9, stored as
// 3.299; pure blue gives 240, stored as 2.4.
void RGB_A_HSV(std::int32_t R, std::int32_t G, std::int32_t B, float& H, float& S, float& V) {
    static float step[256], value[256];
    static const bool filled = [] {
        step[0] = 0;
        for (int i = 1; i < 256; ++i) step[i] = 60.0f / static_cast<float>(i);
        for (int i = 0; i < 256; ++i) value[i] = static_cast<float>(i) / 255.0f;
        return true;
    }();
    (void)filled;
    const std::int32_t mx = std::max(R, std::max(G, B)), mn = std::min(R, std::min(G, B));
    V = value[std::clamp(mx, 0, 255)];
    const std::int32_t delta = mx - mn;
    // For a grey, only V is written, and H and S keep whatever the caller passed in.
    if (delta == 0) return;
    S = static_cast<float>(delta) / static_cast<float>(mx);
    const float k = step[std::clamp(delta, 0, 255)];
    if (R == mx) H = k * static_cast<float>(G - B) + (B > G ? 360.0f : 0.0f);
    else if (G == mx) H = k * static_cast<float>(B - R) + 120;
    else H = k * static_cast<float>(R - G) + 240;
    H = H / 100;
}

// The result is HSV from RGB_A_HSV, with H in hundreds of degrees.
void Color_A_HLS(ColorRef c, float& h, float& s, float& v) {
    std::int32_t r, g, b;
    Color_A_RGB(c, r, g, b);
    RGB_A_HSV(r, g, b, h, s, v);
}

ColorRef HSV_A_RGB(float H, float S, float V) {
    const std::int32_t mx = RedondearPar(V * 255.0f);
    const std::int32_t mn = RedondearPar((1 - S) * static_cast<float>(mx));
    const float d = static_cast<float>(mx - mn) / 60.0f;
    const float h = H * 100;
    std::int32_t r = 0, g = 0, b = 0;
    if (h >= 0 && h <= 60) { r = mx; g = RedondearPar(h * d + mn); b = mn; }
    else if (h > 60 && h <= 120) { r = RedondearPar(-(h - 120) * d + mn); g = mx; b = mn; }
    else if (h > 120 && h <= 180) { r = mn; g = mx; b = RedondearPar((h - 120) * d + mn); }
    else if (h > 180 && h <= 240) { r = mn; g = RedondearPar(-(h - 240) * d + mn); b = mx; }
    else if (h > 240 && h <= 300) { r = RedondearPar((h - 240) * d + mn); g = mn; b = mx; }
    else if (h > 300 && h <= 360) { r = mx; g = mn; b = RedondearPar(-(h - 360) * d + mn); }
    else return 0;
    // The packed value is summed in 64 bits, and a result that does not fit 32 bits raises
    // overflow.
    const std::int64_t v = r + 256LL * g + 65536LL * b;
    if (v > INT32_MAX || v < INT32_MIN) vb::Raise(vb::err::kOverflow);
    return static_cast<ColorRef>(v);
}

// Picks white or black text from the HLS hue sector (H rounded half to even) and the lightness.
// For the red-side sectors, a mid lightness gives white unless the sector is 0 with saturation
// above 0.66. Example: pure red has H 0, L 0.5 and S 1, so it gets black.
ColorRef Color_Texto_Contraste(ColorRef bg) {
    std::int32_t r, g, b;
    Color_A_RGB(bg, r, g, b);
    float H, S, L;
    RGB_A_HLS(r, g, b, H, S, L);
    const std::int32_t h = RedondearPar(H);
    constexpr ColorRef kWhite = 0xFFFFFF, kBlack = 0;
    switch (h) {
    case 4: return L < 0.6f ? kWhite : kBlack;
    case -1:
    case 0:
    case 5:
        if (L <= 0.33f || L >= 0.66f) return L < 0.33f ? kWhite : kBlack;
        return (h == 0 && S > 0.66f) ? kBlack : kWhite;
    case 3: return L < 0.55f ? kWhite : kBlack;
    default: return L < 0.45f ? kWhite : kBlack;
    }
}

namespace {
// Gradient tables are keyed "c1.c2.pasos", and indice maps each key to its position in tablas.
struct Cache {
    std::map<std::string, std::size_t> indice;  // key -> index into tablas
    std::vector<TablaDegradado> tablas;
};
// A function-local static, built on first use and shared by every later call.
Cache& Degradados() {
    static Cache c;
    return c;
}
}  // namespace

// Gives 2·pasos + 1 colours: light at index 0 ramping to mid at index pasos, then on to dark at
// the end. When both colours are the same, light and dark are step 2 of 5 (GDI version 3) or of 3
// toward white and black. Otherwise c1 is light, c2 is dark and mid is step 2 of 3. Example: pasos
// 2 gives light, 2/3 of the way to mid, mid, 2/3 of the way to dark, dark.
void Tabla_Degradado(std::int32_t pasos, std::vector<ColorRef>& tabla, ColorRef c1, ColorRef c2) {
    Cache& cache = Degradados();
    const std::string key = std::to_string(c1) + "." + std::to_string(c2) + "." + std::to_string(pasos);
    // A table for the same colours and step count is copied out without being computed again.
    if (auto it = cache.indice.find(key); it != cache.indice.end()) {
        tabla = cache.tablas[it->second].Colores;
        return;
    }
    ColorRef light, mid, dark;
    if (c1 == c2) {
        const std::int32_t n = gGDI_Version == 3 ? 5 : 3;
        mid = c1;
        light = Color_Intermedio(c1, 0xFFFFFF, n, 2);
        dark = Color_Intermedio(c1, 0, n, 2);
    } else {
        light = c1;
        dark = c2;
        mid = Color_Intermedio(c1, c2, 3, 2);
    }
    TablaDegradado t;
    t.Color1 = c1;
    t.Color2 = c2;
    t.Pasos = pasos;
    // A negative pasos gives an empty table, and none of the loops run.
    t.Colores.assign(static_cast<std::size_t>(std::max(0, 2 * pasos + 1)), 0);
    for (std::int32_t i = 0; i < pasos; ++i) t.Colores[static_cast<std::size_t>(i)] = Color_Intermedio(light, mid, pasos + 1, i + 1);
    if (pasos >= 0) t.Colores[static_cast<std::size_t>(pasos)] = mid;
    for (std::int32_t i = pasos + 1; i <= 2 * pasos; ++i)
        t.Colores[static_cast<std::size_t>(i)] = Color_Intermedio(mid, dark, pasos + 1, i - pasos + 1);
    // Index 0 of the original store is never used; tables are numbered from 1.
    if (cache.tablas.empty()) cache.tablas.emplace_back();
    // The index stored is the size before push_back, so it is the new table's position.
    cache.indice.emplace(key, cache.tablas.size());
    cache.tablas.push_back(t);
    tabla = t.Colores;
}

// Counts the distinct keys; the empty slot 0 is not counted.
std::size_t Tablas_Degradado_En_Cache() { return Degradados().indice.size(); }

}  // namespace ui::graphics::modTiposGraficos
