// Rectangle helpers, monitors and the visual style derived from the monitor.
#include <gtest/gtest.h>

#include "platform/gdi/Draw.h"
#include "platform/vb/VbError.h"
#include "ui/graphics/modTiposGraficos.h"

namespace ui::graphics::modTiposGraficos {
namespace {

// The text form is left:top:right:bottom. Missing fields become 0 and so do non-numeric ones ("a",
// "x"). Decimals round half to even, so 2.5 gives 2 and 3.5 gives 4.
TEST(Rects, TextFormBothWays) {
    EXPECT_EQ(Rect_A_Texto({-5, 0, 10, 20}), "-5:0:10:20");
    EXPECT_EQ(Texto_A_Rect("-5:0:10:20"), (Rect{-5, 0, 10, 20}));
    EXPECT_EQ(Texto_A_Rect("1:2"), (Rect{1, 2, 0, 0}));
    EXPECT_EQ(Texto_A_Rect("a:2.5:3.5:x"), (Rect{0, 2, 4, 0}));
}

// A 9-wide rect in a 14-wide area has offset (14 - 9) / 2 = 2.5, which rounds to 2. In {1,1,15,15}
// the left becomes 1 + 2.5 = 3.5, which rounds to 4. A rect larger than the area would go negative
// and stays at 0 instead.
TEST(Rects, CentringRoundsHalvesToEvenAndNeverGoesNegative) {
    EXPECT_EQ(Centrar_Rect({0, 0, 9, 9}, {0, 0, 14, 14}, true, true), (Rect{2, 2, 11, 11}));
    EXPECT_EQ(Centrar_Rect({0, 0, 9, 9}, {1, 1, 15, 15}, true, true).left, 4);
    EXPECT_EQ(Centrar_Rect({0, 0, 29, 29}, {0, 0, 9, 9}, true, true), (Rect{0, 0, 29, 29}));
    // With the flags true, false the left edge keeps 3 while the top moves to the centred 2.
    EXPECT_EQ(Centrar_Rect({3, 3, 12, 12}, {0, 0, 14, 14}, true, false), (Rect{3, 2, 12, 11}));
}

TEST(Rects, ProportionalFit) {
    // A 200 x 100 source fitted into 100 x 100 scales to 100 x 50. The flags false, true centre it
    // vertically at 25, giving {0,25,99,74}. The flags true, false leave the source rect as it
    // was.
    EXPECT_EQ(Ajustar_Rect_Proporcional({0, 0, 199, 99}, {0, 0, 99, 99}, false, true), (Rect{0, 25, 99, 74}));
    EXPECT_EQ(Ajustar_Rect_Proporcional({0, 0, 199, 99}, {0, 0, 99, 99}, true, false), (Rect{0, 0, 199, 99}));
}

// A null destination or source is ignored: b keeps its copy of a, and reading from null gives an
// empty Rect.
TEST(Rects, ByAddressWithNullAddressesHarmless) {
    Rect a{1, 2, 3, 4}, b{};
    Rect_A_Puntero({5, 6, 7, 8}, &b);
    EXPECT_EQ(b, (Rect{5, 6, 7, 8}));
    Copiar_Rect_Punteros(&a, &b);
    EXPECT_EQ(Rect_Desde_Puntero(&b), a);
    EXPECT_EQ(Rect_Desde_Puntero(nullptr), Rect{});
    Rect_A_Puntero(a, nullptr);
    Copiar_Rect_Punteros(nullptr, &b);
    EXPECT_EQ(b, a);
}

// Right and bottom are inclusive, so (9,9) lies inside {0,0,9,9}.
TEST(Rects, PointsOnTheEdgeAreInside) {
    const Rect r{0, 0, 9, 9};
    EXPECT_TRUE(Punto_En_Rect(r, 9, 9));
    EXPECT_FALSE(Punto_En_Rect(r, 10, 9));
    // Rect_En_Origen returns the sizes as right and bottom: 14 - 5 + 1 = 10 wide and 9 - 5 + 1 = 5
    // high.
    EXPECT_EQ(Rect_En_Origen({5, 5, 14, 9}), (Rect{0, 0, 10, 5}));
}

// The 12 x 12 bitmap leaves room past the rect, so pixel (10,9) can show that the fill stopped
// after column 9.
TEST(Rects, InclusiveFillCoversTheLastRowAndColumn) {
    gdi::Dc dc(gdi::Bitmap::Create(12, 12, 24));
    Rellenar_Rect(dc, {0, 0, 9, 9}, 0xFFFFFF, 0);
    EXPECT_EQ(gdi::GetPixel(dc, 9, 9), 0xFFFFFF);
    EXPECT_EQ(gdi::GetPixel(dc, 10, 9), 0);
}

// Size 12 becomes height -16, and Bold becomes weight 700. Fields the font does not set, such as
// escapement, keep the caller's value.
TEST(Rects, FontRecordFromAFontObject) {
    gdi::Dc dc;
    gdi::StdFont f;
    f.Name = "Arial";
    f.Size = 12;
    f.Bold = true;
    gdi::LogFont lf;
    lf.escapement = 77;
    Fuente_A_LOGFONT(f, dc, lf);
    EXPECT_EQ(lf.height, -16);
    EXPECT_EQ(lf.weight, 700);
    EXPECT_EQ(lf.quality, 4);
    EXPECT_EQ(lf.escapement, 77);  // untouched
    // A 40-character face name is refused with a VbError rather than being cut short.
    f.Name = std::string(40, 'x');
    EXPECT_THROW(Fuente_A_LOGFONT(f, dc, lf), vb::VbError);
}

// One screen layout and the style values expected from it: five font sizes, row height, gradient
// setting and caption height.
struct Monitor {
    std::vector<gdi::Rect> monitors;
    std::int32_t s1, s2, s3, s4, s5, fila, degrades, caption;
};

class Estilos : public ::testing::TestWithParam<Monitor> {
protected:
    // Monitor info and the GDI styles are global, so the next test starts from the defaults again.
    void TearDown() override {
        gdi::SetMonitorInfo(nullptr);
        Reiniciar_Estilos_GDI();
    }
};

TEST_P(Estilos, SizesFollowTheMonitor) {
    const Monitor& m = GetParam();
    gdi::SetMonitorInfo(std::make_shared<gdi::FixedMonitors>(m.monitors));
    // The reset comes first so that Inicializar_Estilos_GDI recomputes from the fixed monitors
    // instead of keeping earlier values.
    Reiniciar_Estilos_GDI();
    Inicializar_Estilos_GDI();
    EXPECT_EQ((std::array{gGDI_FontSize1, gGDI_FontSize2, gGDI_FontSize3, gGDI_FontSize4, gGDI_FontSize5}),
              (std::array{m.s1, m.s2, m.s3, m.s4, m.s5}));
    EXPECT_EQ(gGDI_AltoFilaPantalla, m.fila);
    EXPECT_EQ(gGDI_Degrades, m.degrades);
    EXPECT_EQ(gGDI_AltoCaption, m.caption);
    EXPECT_EQ(gGDI_Version, 3);
}

// The sizes grow from 800 x 600 to 1024 x 768, and then to a two-monitor set whose first monitor
// is a tall 1080 x 1920.
INSTANTIATE_TEST_SUITE_P(Pantallas, Estilos,
                         ::testing::Values(Monitor{{{0, 0, 1024, 768}}, 9, 11, 13, 18, 20, 55, 2, 34},
                                           Monitor{{{0, 0, 800, 600}}, 8, 10, 12, 16, 18, 43, 1, 32},
                                           Monitor{{{0, 0, 1080, 1920}, {1080, 0, 3000, 1080}}, 14, 16, 18, 24, 26, 80, 3, 36}));

TEST(Estilos, TheSettingsAccessorSuppliesTheVersionWhichIsLimited) {
    // On reads of the GDIVersion key the accessor answers "7", and the result is capped at 3.
    Fijar_Acceso_Ini([](bool grabar, std::string& valor, std::string_view, std::string_view clave, std::string_view) {
        if (!grabar && clave == "GDIVersion") valor = "7";
    });
    Reiniciar_Estilos_GDI();
    Inicializar_Estilos_GDI();
    EXPECT_EQ(gGDI_Version, 3);
    EXPECT_EQ(gGDI_WizCaptionBackColor, 0xFFFFFF);  // read from the file's default
    // A null accessor goes back to the default settings source.
    Fijar_Acceso_Ini(nullptr);
    Reiniciar_Estilos_GDI();
    Inicializar_Estilos_GDI();
    EXPECT_EQ(Clase_Resolucion_Pantalla(), 1);  // the desktop's 768 rows measure 767, inclusive
}

}  // namespace
}  // namespace ui::graphics::modTiposGraficos
