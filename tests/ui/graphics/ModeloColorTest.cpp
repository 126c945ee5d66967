// The colour model: splitting, mixing, hue models and gradient tables.
#include <gtest/gtest.h>

#include "ui/graphics/modTiposGraficos.h"

namespace ui::graphics::modTiposGraficos {
namespace {

// Color_A_RGB reads red from the low byte, so 0x80FF7F splits into r = 0x7F = 127, g = 0xFF = 255
// and b = 0x80 = 128.
TEST(Colores, SplitIntoComponents) {
    std::int32_t r, g, b;
    Color_A_RGB(0x80FF7F, r, g, b);
    EXPECT_EQ((std::array{r, g, b}), (std::array{127, 255, 128}));
    Color_A_RGB(0x808080, r, g, b);
    EXPECT_EQ((std::array{r, g, b}), (std::array{128, 128, 128}));
}

// Step 1 returns the first colour unchanged and step 5, equal to the step count, returns the last.
// From black to white, step 2 is 0x66 (102 = 255 x 2/5) and step 3 is 0x99 (153 = 255 x 3/5) in
// each component.
TEST(Colores, IntermediateStepsCountFromTheFirst) {
    EXPECT_EQ(Color_Intermedio(0x123456, 0xABCDEF, 5, 1), 0x123456);
    EXPECT_EQ(Color_Intermedio(0x123456, 0xABCDEF, 5, 5), 0xABCDEF);
    EXPECT_EQ(Color_Intermedio(0, 0xFFFFFF, 5, 2), 0x666666);
    EXPECT_EQ(Color_Intermedio(0, 0xFFFFFF, 5, 3), 0x999999);
}

// Text in RRGGBB order becomes a ColorRef with red in the low byte, so "#FF8000" gives 0x0080FF. A
// short text fills from red: "FF" is red only and "#FFF" gives 0x00F0FF, not the three-digit
// shorthand. Non-hex text and the empty string both give 0.
TEST(Colores, HtmlText) {
    struct Case {
        const char* text;
        ColorRef expected;
    } cases[] = {{"#FF8000", 0x0080FF}, {"FF", 0x0000FF}, {"ZZ0000", 0}, {"#FFF", 0x00F0FF}, {"", 0}};
    for (const auto& c : cases) EXPECT_EQ(Color_Desde_Html(c.text), c.expected) << c.text;
}

// Red, black and mid grey 0x808080 all take white text. Cyan and white take black.
TEST(Colores, ContrastingTextColour) {
    struct Case {
        ColorRef back, text;
    } cases[] = {{0xFF0000, 0xFFFFFF}, {0x00FFFF, 0}, {0xFFFFFF, 0}, {0, 0xFFFFFF}, {0x808080, 0xFFFFFF}};
    for (const auto& c : cases) EXPECT_EQ(Color_Texto_Contraste(c.back), c.text) << std::hex << c.back;
}

TEST(Colores, LightenWithAFactor) {
    // Components below 255 x 0.8 become 51 + 0.8 x component.
    EXPECT_EQ(Aclarar_Color(0x000064, vb::Currency::FromDouble(0.8)), gdi::Rgb(131, 51, 51));
    EXPECT_EQ(Aclarar_Color(0xFFFFFF, vb::Currency::FromDouble(0.8)), 0xFFFFFF);
}

// Each colour, including the primaries and a grey, must come back from the float HLS form as
// exactly the same integers.
TEST(Colores, HlsRoundTrip) {
    for (ColorRef c : {0x0000FF, 0x00FF00, 0xFF0000, 0x336699, 0x808080, 0xC0FFEE}) {
        std::int32_t r, g, b, r2, g2, b2;
        float h, s, l;
        Color_A_RGB(c, r, g, b);
        RGB_A_HLS(r, g, b, h, s, l);
        HLS_A_RGB(h, s, l, r2, g2, b2);
        EXPECT_EQ((std::array{r, g, b}), (std::array{r2, g2, b2})) << std::hex << c;
    }
}

TEST(Colores, HsvModel) {
    // A hue of 1.2 at full saturation and value gives pure green, while 4.0 gives 0.
    EXPECT_EQ(HSV_A_RGB(1.2f, 1, 1), 0x00FF00);
    EXPECT_EQ(HSV_A_RGB(4.0f, 1, 1), 0);
    // The -7 sentinels show which outputs RGB_A_HSV writes. For 51, 51, 51 the value is 51 / 255 =
    // 0.2.
    float h = -7, s = -7, v = 0;
    RGB_A_HSV(51, 51, 51, h, s, v);
    EXPECT_EQ(h, -7);  // a grey leaves hue and saturation as they were
    EXPECT_FLOAT_EQ(v, 0.2f);
    Color_A_HLS(0xFF0000, h, s, v);
    EXPECT_FLOAT_EQ(h, 2.4f);
}

// A table for n steps holds 2n + 1 colours, so 2 steps give 5, with the colour itself in the
// middle.
TEST(Degradados, GreyWithItselfFollowsTheStyleVersion) {
    // gGDI_Version is global, so the test saves it here and restores it at the end for the other
    // tests.
    const auto previous = gGDI_Version;
    std::vector<ColorRef> t;
    gGDI_Version = 3;
    Tabla_Degradado(2, t, 0x808080, 0x808080);
    std::vector<int> reds;
    for (auto c : t) reds.push_back(c & 0xFF);
    EXPECT_EQ(reds, (std::vector<int>{179, 145, 128, 94, 77}));
    gGDI_Version = 1;
    // Tables are cached by colour pair and step count, so reusing 0x808080 would return the
    // version-3 table. Changing the blue byte forces a new build under version 1.
    Tabla_Degradado(2, t, 0x808081, 0x808081);  // another key: built afresh
    EXPECT_EQ(t.front() & 0xFF00, 213 << 8);
    EXPECT_EQ(t.back() & 0xFF00, 43 << 8);
    gGDI_Version = previous;
}

TEST(Degradados, CachedPerPairAndStepsAndCopiedOut) {
    std::vector<ColorRef> a, b;
    // The count is read relative to its starting value because other tests may already have filled
    // the cache.
    const auto before = Tablas_Degradado_En_Cache();
    Tabla_Degradado(7, a, 0x0000FF, 0xFF0000);
    Tabla_Degradado(7, b, 0x0000FF, 0xFF0000);
    // Two identical requests add only one cache entry, and 7 steps yield 2 x 7 + 1 = 15 colours.
    EXPECT_EQ(Tablas_Degradado_En_Cache(), before + 1);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.size(), 15u);
    EXPECT_EQ(a.front(), 0x0000FF);
    EXPECT_EQ(a.back(), 0xFF0000);
    // Changing the caller's vector must not reach the cached table, as the next lookup shows.
    a[0] = 1;  // the caller's copy is its own
    Tabla_Degradado(7, b, 0x0000FF, 0xFF0000);
    EXPECT_EQ(b.front(), 0x0000FF);
    // Swapping the two colours makes a different key, so the cache grows again.
    Tabla_Degradado(7, b, 0xFF0000, 0x0000FF);
    EXPECT_EQ(Tablas_Degradado_En_Cache(), before + 2);
    // With zero steps the table holds one colour: the middle of a 3-step blend.
    Tabla_Degradado(0, b, 0x0000FF, 0xFF0000);
    EXPECT_EQ(b, (std::vector<ColorRef>{Color_Intermedio(0x0000FF, 0xFF0000, 3, 2)}));
}

}  // namespace
}  // namespace ui::graphics::modTiposGraficos
