// The standard look of forms, buttons and grids, on controls that record what they are
// told and refuse the names they do not have.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/config/ModIniColores.h"
#include "app/config/ServiciosVecinos.h"
#include "platform/gdi/Draw.h"
#include "platform/vb/Convert.h"
#include "platform/vb/VbError.h"
#include "ui/graphics/ModTiposGraficos_GDI.h"
#include "ui/graphics/modTiposGraficos.h"

namespace ui::graphics {
namespace {

using namespace ModTiposGraficos_GDI;

class Control : public ControlTardio {
public:
    explicit Control(std::set<std::string> nombres) : m_nombres(std::move(nombres)) {}
    std::map<std::string, vb::Variant> valores;
    std::vector<std::string> llamadas;
    std::vector<vb::Variant> ultimos_argumentos;
    vb::Variant resultado;

    void Let(std::string_view p, const vb::Variant& v, std::optional<std::int32_t> i) override {
        const std::string n = std::string(p) + (i ? "(" + std::to_string(*i) + ")" : "");
        if (!m_nombres.count(std::string(p))) vb::Raise(438);
        valores[n] = v;
        llamadas.push_back("Let " + n);
    }
    vb::Variant Get(std::string_view p) override {
        if (!m_nombres.count(std::string(p))) vb::Raise(438);
        // Reads by the bare name. A name never set comes back as an empty Variant, which
        // operator[] inserts.
        return valores[std::string(p)];
    }
    vb::Variant Llamar(std::string_view m, const std::vector<vb::Variant>& a) override {
        if (!m_nombres.count(std::string(m))) vb::Raise(438);
        llamadas.emplace_back(m);
        ultimos_argumentos = a;
        // Every allowed method call returns the same preset resultado.
        return resultado;
    }
    // Converts the stored value with CLng. A missing name is converted from an empty Variant.
    std::int32_t L(const std::string& n) { return vb::CLng(valores[n]); }

private:
    std::set<std::string> m_nombres;
};

class Aspecto : public ::testing::Test {
protected:
    // Gives each scheme field a distinct value so that a result shows which field it came from.
    // The styles are then set up again, and TearDown restores the saved scheme.
    void SetUp() override {
        m_guardado = g_Colores;
        g_Colores.ColorCortesias = 0x111111;
        g_Colores.BtnFun = 0x222222;
        g_Colores.BtnFunFC = 0x333333;
        g_Colores.GrdInterior = 0x444444;
        g_Colores.GRdSeleccionFC = 0x555555;
        modTiposGraficos::Inicializar_Estilos_GDI();
    }
    void TearDown() override { g_Colores = m_guardado; }
    ColoresTPV m_guardado;
};

TEST_F(Aspecto, BackgroundsTakeTheSchemeWhenNoColourOrBlack) {
    Control c({"BackColor"});
    // With no colour given, the courtesy colour 0x111111 is used. With true, black counts as no
    // colour and becomes BtnFunFC, while any other colour is kept.
    Colorear_Fondo(c, false);
    EXPECT_EQ(c.L("BackColor"), 0x111111);
    Colorear_Fondo(c, true, vb::Variant(0));
    EXPECT_EQ(c.L("BackColor"), 0x333333);
    Colorear_Fondo(c, true, vb::Variant(0x00FF00));
    EXPECT_EQ(c.L("BackColor"), 0x00FF00);
    Control sin({});
    // A control without BackColor raises 438, and Colorear_Fondo must not let that escape.
    EXPECT_NO_THROW(Colorear_Fondo(sin, false));
}

TEST_F(Aspecto, ButtonsKeepTheirColoursWhenAsked) {
    Control b({"BackColorCortesia", "BackColor", "ForeColor", "CaptionFont.Size", "Font.Size", "Repaint", "Refresh",
               "Recalc"});
    b.valores["BackColor"] = vb::Variant(0x0000FF);
    b.valores["ForeColor"] = vb::Variant(0x00FF00);
    // With true, the existing BackColor and ForeColor stay, only BackColorCortesia takes the
    // colour given, and no Repaint is called.
    Colorear_Boton(b, 0x777777, true);
    EXPECT_EQ(b.L("BackColorCortesia"), 0x777777);
    EXPECT_EQ(b.L("BackColor"), 0x0000FF);
    EXPECT_EQ(b.L("ForeColor"), 0x00FF00);
    EXPECT_EQ(b.L("Font.Size"), modTiposGraficos::gGDI_FontSize2);
    EXPECT_EQ(b.L("CaptionFont.Size"), modTiposGraficos::gGDI_FontSize2);
    EXPECT_EQ(std::count(b.llamadas.begin(), b.llamadas.end(), "Repaint"), 0);
    // -1 means no courtesy colour given, so the scheme's value is used. With false, BackColor and
    // ForeColor come from the scheme, and the last three calls are Repaint, Refresh and Recalc, in
    // that order.
    Colorear_Boton(b, -1, false);
    EXPECT_EQ(b.L("BackColorCortesia"), 0x111111);
    EXPECT_EQ(b.L("BackColor"), 0x222222);
    EXPECT_EQ(b.L("ForeColor"), 0x333333);
    const std::vector<std::string> cola(b.llamadas.end() - 3, b.llamadas.end());
    EXPECT_EQ(cola, (std::vector<std::string>{"Repaint", "Refresh", "Recalc"}));
}

TEST_F(Aspecto, GridsGetColoursFontAndColumnsEvenWithoutOuterGradients) {
    Control g({"IniciarModificacionesenMasa", "Degrades", "CellBC", "CellFC", "CellBCAlter", "CellFCAlter", "CellBCSel",
               "CellFCSel", "Font.Name", "Font.Size", "CellEstiloBorde", "CellEstiloBordeSel", "ColWidth", "Width",
               "FinalizarModificacionesEnMasa"});
    g.valores["Width"] = vb::Variant(4000);
    // All grid settings fall between the two bulk-change calls. Column 0 is set to 50, and column
    // 1 takes the grid's Width of 4000.
    Colorear_Grid(g);
    EXPECT_EQ(g.llamadas.front(), "IniciarModificacionesenMasa");
    EXPECT_EQ(g.llamadas.back(), "FinalizarModificacionesEnMasa");
    EXPECT_EQ(g.L("Degrades"), modTiposGraficos::gGDI_Degrades);
    EXPECT_EQ(g.L("CellBC"), 0x444444);
    EXPECT_EQ(g.L("CellFCSel"), 0x555555);
    EXPECT_EQ(vb::CStr(g.valores["Font.Name"]), "Arial");
    EXPECT_EQ(g.L("CellEstiloBordeSel"), 12);
    EXPECT_EQ(g.L("ColWidth(0)"), 50);
    EXPECT_EQ(g.L("ColWidth(1)"), 4000);
}

TEST_F(Aspecto, FramedFormsAreSizedInTwipsAndKeepTheirScale) {
    Control marco({"InicializarVentana", "TopIni"});
    // Every call on the frame control returns 500.
    marco.resultado = vb::Variant(500);
    Control forma({"ScaleMode", "Width", "Height"});
    forma.valores["ScaleMode"] = vb::Variant(3);  // pixels
    Control contenido({"Left", "Top", "Width", "Height"});
    contenido.valores["Width"] = vb::Variant(3000);
    contenido.valores["Height"] = vb::Variant(2000);
    bool septimo = true;
    Inicializar_Ventana_Formulario("Título", marco, forma, contenido, true, {}, septimo);
    EXPECT_EQ(marco.llamadas.front(), "InicializarVentana");
    EXPECT_EQ(contenido.L("Left"), 130);
    EXPECT_EQ(contenido.L("Top"), 630);
    // The content is placed at Left 130 and Top 630. The form is 260 wider than the content (3000
    // + 260) and 630 + 260 taller, and its pixel scale mode 3 is back in place afterwards.
    EXPECT_EQ(forma.L("Width"), 3260);
    EXPECT_EQ(forma.L("Height"), 630 + 2000 + 260);
    EXPECT_EQ(forma.L("ScaleMode"), 3);
    // The sizes were set while the scale was twips.
    auto it = std::find(forma.llamadas.begin(), forma.llamadas.end(), "Let Width");
    ASSERT_NE(it, forma.llamadas.end());
    EXPECT_NE(std::find(forma.llamadas.begin(), it, "Let ScaleMode"), it);
}

TEST(Servicios, TheSettingsLayerReachesTheGraphicsRules) {
    const ServiciosVecinos antes = g_Vecinos;
    // After installation, each service on g_Vecinos must give the same answer as the direct
    // graphics call.
    modTiposGraficos::Instalar_Servicios_Graficos();
    EXPECT_EQ(g_Vecinos.Color_Intermedio(0xFFFFFF, 0, 5, 2), modTiposGraficos::Color_Intermedio(0xFFFFFF, 0, 5, 2));
    EXPECT_EQ(g_Vecinos.Color_Texto_Contraste(0x101010), modTiposGraficos::Color_Texto_Contraste(0x101010));
    EXPECT_EQ(g_Vecinos.GDIVersion(), modTiposGraficos::gGDI_Version);
    ColoresVentana v;
    g_Vecinos.Leer_Colores_Ventana(v);
    v.WizBackColor = 0x123456;
    v.AltoMinimoInfo = 77;
    const auto fondo = modTiposGraficos::gGDI_WizBackColor;
    const auto alto = modTiposGraficos::gGDI_AltoMinimoInfo;
    // Setting window colours through the service writes the graphics globals. Those globals and
    // g_Vecinos are restored afterwards, because they outlive the test.
    g_Vecinos.Fijar_Colores_Ventana(v);
    EXPECT_EQ(modTiposGraficos::gGDI_WizBackColor, 0x123456);
    EXPECT_EQ(modTiposGraficos::gGDI_AltoMinimoInfo, 77);
    modTiposGraficos::gGDI_WizBackColor = fondo;
    modTiposGraficos::gGDI_AltoMinimoInfo = alto;
    g_Vecinos = antes;
}

TEST(Dibujo, LineOrFilledRectangle) {
    gdi::Dc dc(gdi::Bitmap::Create(10, 10, 24));
    gdi::FillRect(dc, {0, 0, 10, 10}, 0xFFFFFF);
    // The line from x = 0 to x = 5 paints up to 4 and leaves 5 white.
    modTiposGraficos::Pintar_Linea_O_Rectangulo(dc, 0, 0, 5, 0, 0x0000FF, false);
    EXPECT_EQ(gdi::GetPixel(dc, 4, 0), 0x0000FF);
    EXPECT_EQ(gdi::GetPixel(dc, 5, 0), 0xFFFFFF);  // the last point is not drawn
    modTiposGraficos::Pintar_Linea_O_Rectangulo(dc, 2, 2, 6, 6, 0x00FF00, true);
    EXPECT_EQ(gdi::GetPixel(dc, 2, 2), 0x00FF00);
    EXPECT_EQ(gdi::GetPixel(dc, 4, 4), 0x00FF00);
    // The filled rectangle from 2,2 to 6,6 also leaves its right and bottom edge out, so 6,6 stays
    // white.
    EXPECT_EQ(gdi::GetPixel(dc, 6, 6), 0xFFFFFF);
}

}  // namespace
}  // namespace ui::graphics
