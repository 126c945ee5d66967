// The colour scheme with the graphics layer's own colour rules installed, as the
// program runs it.
#include <cstring>

#include "EntornoPrueba.h"
#include "app/config/ModIniColores.h"
#include "app/config/PerfilINI.h"
#include "app/config/RutasEmpresa.h"
#include "app/config/ServiciosVecinos.h"
#include "ui/graphics/modTiposGraficos.h"

namespace {

namespace gfx = ui::graphics::modTiposGraficos;

// Fixture that installs the graphics layer's Color_Intermedio and Color_Texto_Contraste, so
// derived colours are computed as in the program. It counts wizard unloads and records the flag of
// each Cargar_Estilos_GDI call. Both colour globals start from their defaults.
class ColoresTest : public EntornoPrueba {
protected:
    void SetUp() override {
        EntornoPrueba::SetUp();
        m_vecinos = g_Vecinos;
        g_Vecinos.Color_Intermedio = [](std::int32_t a, std::int32_t b, std::int32_t n, std::int32_t k) {
            return gfx::Color_Intermedio(a, b, n, k);
        };
        g_Vecinos.Color_Texto_Contraste = [](std::int32_t c) { return gfx::Color_Texto_Contraste(c); };
        // These lambdas capture this, so they must leave g_Vecinos before the fixture is
        // destroyed; TearDown does that by restoring the saved table.
        g_Vecinos.Descargar_Formularios_Wiz = [this] { ++m_descargas; };
        g_Vecinos.Cargar_Estilos_GDI = [this](bool grabar) { m_estilos.push_back(grabar); };
        g_Colores = ColoresTPV{};
        g_Colores_Ventana = ColoresVentana{};
    }
    void TearDown() override {
        g_Vecinos = m_vecinos;
        EntornoPrueba::TearDown();
    }
    // Reads one key of rovor.ini. "<falta>" marks a missing key, so it never equals an expected
    // number or an empty string.
    std::string Clave(const char* seccion, const char* clave) const {
        return PerfilINI::Leer(RovorIni(), seccion, clave).value_or("<falta>");
    }

    ServiciosVecinos m_vecinos;
    int m_descargas = 0;
    std::vector<bool> m_estilos;
};

// One expected colour: a label for messages, a pointer to the int field of ColoresTPV, and the
// value it must hold.
struct Esperado {
    const char* nombre;
    std::int32_t ColoresTPV::*campo;
    std::int32_t valor;
};

// Reads each field of g_Colores through its member pointer. caso and the field name label any
// mismatch.
void Comprobar(const char* caso, std::initializer_list<Esperado> esperados) {
    for (const Esperado& e : esperados) EXPECT_EQ(g_Colores.*e.campo, e.valor) << caso << ": " << e.nombre;
}

// E(BTNMesa, 128) expands to Esperado{"BTNMesa", &ColoresTPV::BTNMesa, 128}, so the field name is
// written only once.
#define E(campo, valor) Esperado{#campo, &ColoresTPV::campo, valor}

// These three arguments give the same values that a first start writes to the file: BTNMesa
// 16503753, GenAgentes 5853633 and VisorFosforo 4866849 also appear in
// FirstLoadWritesEveryKeyWithItsDefault.
TEST_F(ColoresTest, DerivedKeyColoursOfTheDefaultBaseAreTheFirstStartDefaults) {
    ModIniColores::Calcular_Colores_Teclas(16503753, 14600804, 16607844);
    Comprobar("defaults", {E(BTNMesa, 16503753), E(BTNMesaFC, 0), E(btnFlechas, 16640484), E(BtnFun, 8284772),
                           E(BtnFunFC, 16777215), E(BTNBOrra, 128), E(MFCabeceraMF, 7300402),
                           E(MFCabeceraAR, 8271154), E(GenGrupos, 3682841), E(GenGruposFC, 16777215),
                           E(GenArticulos, 16702168), E(GenArticulosFC, 0), E(GenArticulosFamilias, 4135449),
                           E(GenAgentes, 5853633), E(GenFormasDepago, 15431996), E(GenFunciones, 16249560),
                           E(GenAditivos, 15880488), E(VisorFosforo, 4866849), E(GrdInterior, 16708850),
                           E(GrdInteriorAlter, 16707307), E(GRdSeleccion, 4142386), E(GrdCabeceraMesa, 1064252),
                           E(GrdCabeceraMesaFC, 16777215), E(GrdInteriorMesas, 4191474),
                           E(GrdInteriorMesasAlter, 6221547), E(ColorCortesias, 10323070)});
    const ColoresTPV con_base = g_Colores;
    ModIniColores::Calcular_Colores_Teclas(16503753, 16503753, 16503753);
    const ColoresTPV iguales = g_Colores;
    ModIniColores::Calcular_Colores_Teclas(16503753, -1, -1);
    // memcmp compares the whole struct byte by byte, so every field must match and not only the
    // listed ones. Passing -1 for the second and third colours gives the same result as passing
    // the base for both.
    EXPECT_EQ(std::memcmp(&iguales, &g_Colores, sizeof(ColoresTPV)), 0) << "a negative colour stands for the base";
    // The two other colours matter: the defaults with their own second and third colours differ
    // from the all-base scheme.
    EXPECT_NE(std::memcmp(&con_base, &g_Colores, sizeof(ColoresTPV)), 0);
}

// ColorCortesiasBase 10323070 drives every window colour. WizButtonBackColor takes the base
// unchanged, and the call also unloads the wizard forms exactly once.
TEST_F(ColoresTest, WindowColoursComeFromTheAccentBase) {
    g_Colores.ColorCortesiasBase = 10323070;
    ModIniColores::Calcular_Colores_Ventana();
    const ColoresVentana& v = g_Colores_Ventana;
    EXPECT_EQ(v.WizButtonBlackBackColor, 3419178);
    EXPECT_EQ(v.WizBackColor, 16118770);
    EXPECT_EQ(v.WizCaptionBackColor, 14340559);
    EXPECT_EQ(v.WizCaptionFontColor, 0);
    EXPECT_EQ(v.gGDI_VentanaCaptionBaseColor, 3419178);
    EXPECT_EQ(v.VentanaCaptionFontColor, 16777215);
    EXPECT_EQ(v.WizButtonBackColor, 10323070);
    EXPECT_EQ(m_descargas, 1) << "the wizard windows are closed so that they are rebuilt in the new colours";
}

// The presets run one after another with no reset, so schemes 4 and 5 only check fields they set
// themselves. Scheme 1 also sets window values, including AltoMinimoInfo.
TEST_F(ColoresTest, PresetSchemes) {
    ModIniColores::Esquema_Preconfigurado_1();
    Comprobar("1", {E(BTNMesa, 128), E(BtnNumerosFC, 16777215), E(GrdInteriorAlter, 15260894),
                    E(ColorCortesias, 16777215), E(ColorCortesiasBase, 80), E(GrdInteriorMesas, 254706),
                    E(GrdInteriorMesasFC, 0), E(GrdCabeceraMesa, 79932), E(GrdCabeceraMesaFC, 16777215)});
    EXPECT_EQ(g_Colores_Ventana.AltoMinimoInfo, 92);
    EXPECT_EQ(g_Colores_Ventana.WizButtonBackColor, 128);

    ModIniColores::Esquema_Preconfigurado_4();
    Comprobar("4", {E(btnFlechas, 13021869), E(GenGrupos, 3279915), E(VisorFosforo, 8279356),
                    E(ColorCortesias, 5783353)});
    ModIniColores::Esquema_Preconfigurado_5();
    Comprobar("5", {E(btnFlechas, 14737632), E(BtnFun, 6316128), E(VisorFosforo, 32768), E(ColorCortesias, 7895160)});

    // These two fields are set to odd values before Esquema_Por_Defecto to show that it leaves
    // them as they are.
    g_Colores.ColorCortesiasBase = 4242;
    g_Colores.GrdCabeceraReservas = 77;
    ModIniColores::Esquema_Por_Defecto();
    Comprobar("por defecto", {E(MFCabeceraMF, 3276860), E(BTNTotal, 137334), E(GrdInterior, 13418446),
                              E(ColorCortesias, 1245206), E(ColorCortesiasBase, 4242), E(GrdCabeceraReservas, 77)});
}

// With an empty file, the load writes all 86 ConfigColores keys with their defaults, plus the font
// sizes in ConfigALTFuentes. GDIVersion 2 is not style 3, so the accent equals its base. The style
// loader is called once, with false.
TEST_F(ColoresTest, FirstLoadWritesEveryKeyWithItsDefault) {
    g_Vecinos.GDIVersion = [] { return 2; };
    ModIniColores::Cargar_Colores();
    const struct {
        const char* seccion;
        const char* clave;
        const char* valor;
    } casos[] = {
        {"ConfigALTFuentes", "ALT_FonSizeBotones", "0"},  {"ConfigALTFuentes", "ALT_FontSizeGrid", "0"},
        {"ConfigColores", "BTNMesa", "16503753"},         {"ConfigColores", "BtnBorraFC", "16777215"},
        {"ConfigColores", "GenAgentes", "5853633"},       {"ConfigColores", "GenGruposcontraseñaFC", "16777215"},
        {"ConfigColores", "GrdCabecerapedidos", "0"},     {"ConfigColores", "GrdInteriorReservasAlterFC", "0"},
        {"ConfigColores", "ColorCortesias", "10323070"},  {"ConfigColores", "ColorCortesiasBase", "10323070"},
        {"ConfigColores", "VisorFosforo", "4866849"},     {"ConfigColores", "VisorFosforoFC", "16777215"},
    };
    for (const auto& c : casos) EXPECT_EQ(Clave(c.seccion, c.clave), c.valor) << c.clave;
    EXPECT_EQ(PerfilINI::Claves(RovorIni(), "ConfigColores").size(), 86u);
    EXPECT_EQ(g_Colores.ColorCortesias, 10323070) << "not style 3: the accent is the base itself";
    EXPECT_EQ(m_estilos, std::vector<bool>{false});
}

TEST_F(ColoresTest, LoadTakesStoredValuesAndKeepsAFieldWhoseTextIsNoNumber) {
    // The section and key are written in other letter cases, and the load still finds them:
    // lookups ignore case. "azul" is no number. Both accent keys are 0.
    EscribirArchivo(RovorIni(),
                    "[configcolores]\nBTNMESA=255\nBTNESC=azul\nColorCortesias=0\n"
                    "ColorCortesiasBase=0\n[ConfigALTFuentes]\nALT_FontSizeGrid=14\n");
    g_Vecinos.GDIVersion = [] { return 3; };
    ModIniColores::Cargar_Colores();
    EXPECT_EQ(g_Colores.BTNMesa, 255);
    // A text that is not a number leaves the field at the value computed from the base colours,
    // and the load does not overwrite the text in the file.
    EXPECT_EQ(g_Colores.BTNESC, 16777215) << "the derived default stays";
    EXPECT_EQ(Clave("ConfigColores", "BTNESC"), "azul") << "the file keeps the text";
    EXPECT_EQ(g_Colores.ALT_FontSizeGrid, 14);
    // Under GDIVersion 3 the accent in memory is derived from base 0, while the file keeps the
    // stored "0".
    EXPECT_EQ(g_Colores.ColorCortesias, 12566463) << "style 3: a light tint of a black base";
    EXPECT_EQ(Clave("ConfigColores", "ColorCortesias"), "0");
}

// When ColorCortesiasBase is missing, the load writes it with the stored accent, here 123456.
TEST_F(ColoresTest, MissingBaseColourTakesTheStoredAccent) {
    EscribirArchivo(RovorIni(), "[ConfigColores]\nColorCortesias=123456\n");
    ModIniColores::Cargar_Colores();
    EXPECT_EQ(Clave("ConfigColores", "ColorCortesiasBase"), "123456");
}

// Round trip through a file that holds a comment and a foreign key. Grabar_Colores(true) also
// recomputes the window colours from the base and calls the style loader with true; the later load
// calls it with false.
TEST_F(ColoresTest, SaveThenLoadGivesTheSameScheme) {
    EscribirArchivo(RovorIni(), "; colores de la casa\n[ConfigColores]\nPropia=1\n");
    g_Vecinos.GDIVersion = [] { return 2; };
    ModIniColores::Esquema_Preconfigurado_4();
    // Under GDIVersion 2 the load sets the accent equal to the base. The base must therefore equal
    // the accent before saving, or the memcmp below would fail.
    g_Colores.ColorCortesiasBase = g_Colores.ColorCortesias;
    g_Colores.GrdCabecerapedidos = 111;
    g_Colores.GrdInteriorReservas = 222;
    g_Colores.ALT_FonSizeBotones = 9;
    const ColoresTPV guardados = g_Colores;
    ModIniColores::Grabar_Colores(true);
    EXPECT_EQ(g_Colores_Ventana.WizButtonBackColor, guardados.ColorCortesiasBase);
    // The key is written as GrdCabecerapedidos and read as GrdCabeceraPedidos; this only works
    // because lookups ignore case.
    EXPECT_EQ(Clave("ConfigColores", "GrdCabeceraPedidos"), "111");
    g_Colores = ColoresTPV{};
    ModIniColores::Cargar_Colores();
    EXPECT_EQ(std::memcmp(&guardados, &g_Colores, sizeof(ColoresTPV)), 0);
    const std::string texto = LeerArchivo(RovorIni());
    EXPECT_EQ(texto.rfind("; colores de la casa\n", 0), 0u);
    EXPECT_NE(texto.find("Propia=1"), std::string::npos);
    EXPECT_EQ(m_estilos, (std::vector<bool>{true, false}));
}

#undef E

}  // namespace
