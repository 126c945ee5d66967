// Cell text: fitting the font by bisection, the "¬¬" marks, the plus and minus zones.
#include <gtest/gtest.h>

#include "platform/gdi/Draw.h"
#include "tests/platform/gdi/FuentesFijas.h"
#include "ui/graphics/modTiposGraficos.h"

namespace ui::graphics::modTiposGraficos {
namespace {

gdi::Dc Lienzo(int w, int h) {
    gdi::Dc dc(gdi::Bitmap::Create(w, h, 24));
    gdi::FillRect(dc, {0, 0, w, h}, 0xFFFFFF);
    return dc;
}

int Tinta(const gdi::Dc& dc) {
    int n = 0;
    for (int y = 0; y < dc.Surface()->Height(); ++y)
        for (int x = 0; x < dc.Surface()->Width(); ++x)
            if (gdi::GetPixel(dc, x, y) != 0xFFFFFF) ++n;
    return n;
}

struct Ajuste {
    const char* texto;
    Rect rect;
    double tamano;
    std::int32_t resultado;     // FontFitResult
    std::int32_t alternativa;   // FontSizeAlternativa afterwards
};

class Ajustar : public ::testing::TestWithParam<Ajuste> {};

TEST_P(Ajustar, BisectionEndsWhereThePartSays) {
    const Ajuste& c = GetParam();
    auto dc = Lienzo(200, 100);
    clsICeldaXY celda;
    celda.Text = c.texto;
    celda.FontFit = true;
    gdi::StdFont f;
    f.Size = c.tamano;
    Rect r = c.rect;
    Pintar_Texto_Celda_Ajustado(dc, r, &f, celda);
    EXPECT_EQ(celda.FontFitResult, c.resultado);
    EXPECT_EQ(celda.FontSizeAlternativa, c.alternativa);
    EXPECT_DOUBLE_EQ(f.Size, c.tamano);  // the font object gets its size back
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Ajustar,
    // Each case has its own text: fitted sizes are cached by rectangle and text, not by
    // the start size.
    ::testing::Values(Ajuste{"a", {0, 0, 199, 99}, 12, 12, 12},         // fits at once
                      Ajuste{"ANCHISIMO1", {0, 0, 2, 2}, 12, 1, 1},     // 12, 6.5, 3.75, 2.375, then 1
                      Ajuste{"ANCHISIMO2", {0, 0, 2, 2}, 6, 2, 0},      // 6, 3.5, 2.25: the counter ends it
                      Ajuste{"ANCHISIMO3", {0, 0, 2, 2}, 4, 4, 0}));    // below 5: one pass

TEST(TextoCelda, SizesComeFromTheCacheTheSecondTime) {
    auto dc = Lienzo(120, 40);
    clsICeldaXY a;
    a.Text = "CAFE¬¬ CON LECHE";
    a.FontFit = true;
    gdi::StdFont f;
    f.Size = 30;
    Rect r{0, 0, 119, 39};
    Pintar_Texto_Celda_Ajustado(dc, r, &f, a);
    const std::int32_t primero = a.FontFitResult;
    EXPECT_LT(primero, 30);
    EXPECT_GT(primero, 1);
    // The same rectangle, text and settings: the cached size, drawn the same.
    auto dc2 = Lienzo(120, 40);
    clsICeldaXY b;
    b.Text = "CAFE¬¬ CON LECHE";
    b.FontFit = true;
    b.FontSizeAlternativa = a.FontSizeAlternativa;
    clsICeldaXY c = b;
    Rect r2{0, 0, 119, 39};
    Pintar_Texto_Celda_Ajustado(dc2, r2, &f, b);
    Rect r3{0, 0, 119, 39};
    auto dc3 = Lienzo(120, 40);
    Pintar_Texto_Celda_Ajustado(dc3, r3, &f, c);
    EXPECT_EQ(b.FontFitResult, c.FontFitResult);
    EXPECT_EQ(Tinta(dc2), Tinta(dc3));
    EXPECT_GT(Tinta(dc2), 0);
}

TEST(TextoCelda, MarksAreNeverDrawnAndZonesShowTheirSigns) {
    auto con = Lienzo(100, 30), sin = Lienzo(100, 30);
    clsICeldaXY a, b;
    a.Text = "AB¬¬C";
    b.Text = "ABC";
    for (clsICeldaXY* c : {&a, &b}) {
        c->Width(100);
        c->Height(30);
    }
    gdi::StdFont f;
    f.Size = 12;
    Rect ra{}, rb{};
    Pintar_Texto_Celda(con, a, ra, &f, gdi::kNoColor, 0);
    Pintar_Texto_Celda(sin, b, rb, &f, gdi::kNoColor, 0);
    EXPECT_EQ(Tinta(con), Tinta(sin));
    EXPECT_GT(Tinta(con), 0);

    // The "+" zone: ink only in the right fifth of the cell.
    auto zona = Lienzo(100, 30);
    a.UsarMasMenos = true;
    Rect rz{};
    Pintar_Texto_Celda(zona, a, rz, &f, gdi::kNoColor, 1);
    int izquierda = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 75; ++x)
            if (gdi::GetPixel(zona, x, y) != 0xFFFFFF) ++izquierda;
    EXPECT_EQ(izquierda, 0);
    EXPECT_GT(Tinta(zona), 0);

    // An empty text draws nothing and leaves the rectangle.
    clsICeldaXY vacia;
    Rect igual{1, 2, 3, 4};
    auto nada = Lienzo(10, 10);
    Pintar_Texto_Celda(nada, vacia, igual, &f, 0x0000FF, 0);
    EXPECT_EQ(igual, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(Tinta(nada), 0);
}

}  // namespace
}  // namespace ui::graphics::modTiposGraficos
