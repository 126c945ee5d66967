// The sale screen's shared recordsets, reopened on the data context's role databases.
#include <gtest/gtest.h>

#include "BasePrueba.h"
#include "app/config/ArchivoINI.h"
#include "app/config/OpcionesTPV.h"
#include "app/config/RutasEmpresa.h"
#include "data/ModActualizaBase.h"
#include "data/clsPizza.h"
#include "platform/vb/Convert.h"
#include "platform/vb/VbError.h"

class Recarga : public BasePrueba {
protected:
    void SetUp() override {
        BasePrueba::SetUp();
        PizzaGlobal() = std::make_shared<clsPizza>();
        // Inicializar takes the load mask by pointer, so the combined flags live in a local
        // variable rather than being passed as a literal.
        std::int32_t carga = 0x1 | 0x20;
        PizzaGlobal()->Inicializar({}, false, &carga);
    }
    // The shared recordsets are released before the global context is reset, so none of them
    // outlives the clsPizza whose databases they were opened on. The language is set back to 0 so
    // the next test starts from the base language.
    void TearDown() override {
        ModActualizaBase::Recargar_Recordsets_TPV(true);
        ModActualizaBase::g_IdiomaArticulos = 0;
        PizzaGlobal().reset();
        BasePrueba::TearDown();
    }
};

// On a context with no tables, a single message lists every recordset that failed to open. Each
// name is followed by a comma, so the whole list is checked as one substring.
TEST_F(Recarga, FaltanTablasYSeAvisaUnaVez) {
    ModActualizaBase::Recargar_Recordsets_TPV(false);
    ASSERT_EQ(m_preguntas.size(), 1u);
    EXPECT_NE(m_preguntas[0].find("DBMesas_1,DBTPV_1,DBTPV_2,DBVentas_5,DBFX_2,"), std::string::npos);
}

TEST_F(Recarga, AbreLosCompartidosConElIdiomaDeLosArticulos) {
    auto tpv = PizzaGlobal()->DBTPV();
    PizzaGlobal()->DBMesas()->Generar("Mesas", "Numero", 10, vb::Variant(""));
    tpv->Generar("TECLADO", "Tecla", 4, vb::Variant(0));
    tpv->Generar("Articulos_Codigos", "Codigo", 10, vb::Variant(""));
    tpv->Generar("Funciones", "Id", 4, vb::Variant(0));
    tpv->Generar("Idiomas_Articulos", "id_Idioma", 3, vb::Variant(0));
    for (const char* c : {"NombreUnicode", "Nombre2Letras", "Nombre3Letras"}) tpv->Generar("Idiomas_Articulos", c, 10, vb::Variant(""));
    tpv->Generar("Articulos", "Nombre", 10, vb::Variant(""));
    tpv->Generar("Articulos", "Nombre1", 10, vb::Variant(""));
    tpv->ExecuteSQL("Insert Into Articulos (Nombre, Nombre1) Values ('Caña', 'Beer')");
    ModActualizaBase::Recargar_Recordsets_TPV(false);
    EXPECT_TRUE(m_preguntas.empty());
    // The base-language row was added.
    auto rs = tpv->OpenRSDAO("SELECT Nombre2Letras FROM Idiomas_Articulos");
    ASSERT_TRUE(rs && !rs->Eof());
    EXPECT_EQ(vb::NzStr(rs->Value(0)), "ES");
    // With g_IdiomaArticulos at 0, the article recordset shows the base column Nombre.
    EXPECT_EQ(vb::NzStr(ModActualizaBase::DBTPV_2->Value("Nombre")), "Caña");
    tpv->ExecuteSQL("Insert Into Idiomas_Articulos (id_Idioma, Nombre2Letras) Values (1, 'EN')");
    // Changing the language alone leaves the open recordset as it is. A reload with true empties
    // DBTPV_2, and only the next reload with false reopens it, now giving Nombre1's text when read
    // as nombre.
    ModActualizaBase::g_IdiomaArticulos = 1;
    ModActualizaBase::Recargar_Recordsets_TPV(true);
    EXPECT_FALSE(ModActualizaBase::DBTPV_2);
    ModActualizaBase::Recargar_Recordsets_TPV(false);
    ASSERT_TRUE(ModActualizaBase::DBTPV_2);
    EXPECT_EQ(vb::NzStr(ModActualizaBase::DBTPV_2->Value("nombre")), "Beer");
}

TEST_F(Recarga, LaListaDeIdiomasQueFallaSeNombraComoLosArticulos) {
    auto tpv = PizzaGlobal()->DBTPV();
    PizzaGlobal()->DBMesas()->Generar("Mesas", "Numero", 10, vb::Variant(""));
    tpv->Generar("TECLADO", "Tecla", 4, vb::Variant(0));
    tpv->Generar("Articulos_Codigos", "Codigo", 10, vb::Variant(""));
    tpv->Generar("Articulos", "Nombre", 10, vb::Variant(""));
    // No language table: the articles themselves open, the pending error names them;
    // a missing function table is named last.
    ModActualizaBase::Recargar_Recordsets_TPV(false);
    ASSERT_EQ(m_preguntas.size(), 1u);
    // The text after the message's first CRLF must be exactly this list. The missing language
    // table is reported under DBTPV_2, the articles' own name, and the missing Funciones table
    // adds DBFX_2 after it.
    EXPECT_EQ(m_preguntas[0].substr(m_preguntas[0].find("\r\n") + 2), "DBTPV_2,DBFX_2,");
    // DBTPV_2 is set even though its name is in the error list. DBFX_2 stays empty.
    EXPECT_TRUE(ModActualizaBase::DBTPV_2);
    EXPECT_TRUE(ModActualizaBase::DBMesas_1);
    EXPECT_FALSE(ModActualizaBase::DBFX_2);
}

namespace {

// The tables the reload needs, with n article languages besides the base one.
void TablasDeVenta(clsPizza& p, int idiomas) {
    auto tpv = p.DBTPV();
    p.DBMesas()->Generar("Mesas", "Numero", 10, vb::Variant(""));
    for (const char* t : {"TECLADO", "Articulos_Codigos", "Funciones"}) tpv->Generar(t, "Id", 4, vb::Variant(0));
    tpv->Generar("Idiomas_Articulos", "id_Idioma", 3, vb::Variant(0));
    for (const char* c : {"NombreUnicode", "Nombre2Letras", "Nombre3Letras"})
        tpv->Generar("Idiomas_Articulos", c, 10, vb::Variant(""));
    for (const char* c : {"Nombre", "Nombre1", "Nombre2"}) tpv->Generar("Articulos", c, 10, vb::Variant(""));
    // The loop is inclusive: with idiomas = 2 it inserts id_Idioma 0, 1 and 2, which is the base
    // language plus two.
    for (int i = 0; i <= idiomas; ++i)
        tpv->ExecuteSQL("Insert Into Idiomas_Articulos (id_Idioma) Values (" + std::to_string(i) + ")");
}

// One recorded call to a panel callback. args is only filled for Inicializa, and valor holds
// Posicion's position or the autoventa flag converted to an integer.
struct Llamada {
    std::string que;
    ModActualizaBase::Botonera botonera;
    ModActualizaBase::ArgumentosInicializa args;
    std::int32_t valor = 0;
};

}  // namespace

// Replaces the four panel callbacks with recorders, fixes the initial program option at 5 and the
// key metrics at {9, 4, 30}. TearDown puts back empty callbacks, default metrics and a profile of
// 0.
class Teclados : public Recarga {
protected:
    void SetUp() override {
        Recarga::SetUp();
        using namespace ModActualizaBase;
        g_Opc = OpcionesTPV{};
        g_Opc.OptProgramaInicial = 5;
        g_Botoneras.Inicializa = [this](Botonera b, const ArgumentosInicializa& a) {
            m_llamadas.push_back({"Inicializa", b, a});
            return true;
        };
        g_Botoneras.Posicion = [this](Botonera b, std::int32_t p) { m_llamadas.push_back({"Posicion", b, {}, p}); };
        g_Botoneras.Click = [this](Botonera b) { m_llamadas.push_back({"Click", b, {}}); };
        g_Botoneras.ModoAutoventa = [this](Botonera b, bool v) { m_llamadas.push_back({"Autoventa", b, {}, v}); };
        g_MetricasTeclas = [] { return MetricasTeclas{9, 4, 30}; };
    }
    void TearDown() override {
        using namespace ModActualizaBase;
        g_Botoneras = {};
        g_MetricasTeclas = [] { return MetricasTeclas{}; };
        Perfil_Actual = [] { return std::int32_t{0}; };
        g_Teclado_Mercancias = false;
        g_Opc = OpcionesTPV{};
        Recarga::TearDown();
    }
    // Each call becomes its name plus :A for the Articulos panel or :F for any other panel, so a
    // whole order of calls can be compared as strings.
    std::vector<std::string> Secuencia() const {
        std::vector<std::string> s;
        for (const auto& l : m_llamadas)
            s.push_back(l.que + (l.botonera == ModActualizaBase::Botonera::Articulos ? ":A" : ":F"));
        return s;
    }
    std::vector<Llamada> m_llamadas;
};

TEST_F(Teclados, ProgramaDelIdiomaDeLosArticulos) {
    using namespace ModActualizaBase;
    TablasDeVenta(*PizzaGlobal(), 2);  // languages 0, 1 and 2
    struct Caso {
        std::int32_t idioma;
        const char* programa;
    };
    // Languages with a row besides the base give the program numbered language + 1, so 2 gives
    // Tactil3. Language 0 and out-of-range values (3, -1) fall back to OptProgramaInicial, which
    // gives Tactil5. The cases alternate so each reload must change the previous result.
    for (const Caso& c : {Caso{0, "Tactil5"}, Caso{2, "Tactil3"}, Caso{1, "Tactil2"}, Caso{3, "Tactil5"}, Caso{-1, "Tactil5"}}) {
        SCOPED_TRACE(c.idioma);
        g_IdiomaArticulos = c.idioma;
        Recargar_Recordsets_TPV(false);
        m_llamadas.clear();
        // The flag is raised before the reload to check that Recargar_Teclado_Articulos clears it.
        g_Teclado_Mercancias = true;
        Recargar_Teclado_Articulos();
        EXPECT_FALSE(g_Teclado_Mercancias);
        ASSERT_EQ(Secuencia(), std::vector<std::string>{"Inicializa:A"});
        const auto& a = m_llamadas[0].args;
        EXPECT_EQ(a.tmpNombrePrograma, c.programa);
        EXPECT_EQ(a.tmpDatabaseAUsar, PizzaGlobal()->DBTPV()->DBActual());
        EXPECT_EQ(a.tmpCAfeIni, Mod_Global_Ferolt::INI_Principal().NombreArchivo());
        EXPECT_EQ(a.numerodeFilas, 0);
        EXPECT_EQ(a.numeroDeColumnas, 4);
        EXPECT_EQ(a.tmpAnchoBordes, 6);
        EXPECT_TRUE(a.tmpUsarMaximizar);
        EXPECT_FALSE(a.tmpTraducir);
    }
    EXPECT_TRUE(m_preguntas.empty());
}

TEST_F(Teclados, FuncionesOFamiliasSegunElPerfil) {
    using namespace ModActualizaBase;
    TablasDeVenta(*PizzaGlobal(), 1);
    g_IdiomaArticulos = 1;
    g_Opc.opt_PRG_Fam_PLU = true;
    Recargar_Recordsets_TPV(false);

    // Any other profile: the general function program with the screen's key metrics.
    Recargar_Teclados();
    // Reloading the keyboards initialises the article panel first, then the function panel.
    ASSERT_EQ(Secuencia(), (std::vector<std::string>{"Inicializa:A", "Inicializa:F"}));
    const auto& f = m_llamadas[1].args;
    // Outside self-sale, the function panel gets no program name, takes its borders, spacing and
    // header gradient from g_MetricasTeclas, and orders families by PLU because opt_PRG_Fam_PLU is
    // set.
    EXPECT_EQ(f.tmpNombrePrograma, "");
    EXPECT_EQ(f.numerodeFilas, 0);
    EXPECT_EQ(f.numeroDeColumnas, 4);
    EXPECT_EQ(f.tmpAnchoBordes, 9);
    EXPECT_EQ(f.tmpSeparacionDeCortesia, 4);
    EXPECT_EQ(f.tmpDegradesCabecera, 30);
    EXPECT_TRUE(f.tmpEscapedirecto);
    EXPECT_FALSE(f.tmpUsarMaximizar);
    EXPECT_FALSE(f.tmpOrdenarArticulosPorPLU);
    EXPECT_TRUE(f.tmpOrdenarFamiliasporPlu);
    EXPECT_TRUE(f.tmpTraducir);

    // Self-sale: family keys of the language's program in a 3 by 3 grid, then the
    // panel goes back to its first key.
    Perfil_Actual = [] { return kPerfilAutoventa; };
    m_llamadas.clear();
    Recargar_Teclados();
    // In self-sale, each panel is switched to self-sale mode before its Inicializa. Then the
    // function panel is positioned and clicked.
    ASSERT_EQ(Secuencia(), (std::vector<std::string>{"Autoventa:A", "Inicializa:A", "Autoventa:F", "Inicializa:F",
                                                     "Posicion:F", "Click:F"}));
    EXPECT_EQ(m_llamadas[1].args.tmpNombrePrograma, "Tactil2");
    const auto& fam = m_llamadas[3].args;
    // Language 1 selects the family program numbered 2, laid out in a 3 by 3 grid with borders of
    // 6 rather than the metric 9. Family PLU ordering is off here even though the option is set.
    EXPECT_EQ(fam.tmpNombrePrograma, "Tactil_Familias2");
    EXPECT_EQ(fam.numerodeFilas, 3);
    EXPECT_EQ(fam.numeroDeColumnas, 3);
    EXPECT_EQ(fam.tmpAnchoBordes, 6);
    EXPECT_FALSE(fam.tmpEscapedirecto);
    EXPECT_FALSE(fam.tmpOrdenarFamiliasporPlu);
    EXPECT_EQ(m_llamadas[4].valor, 0);
}

TEST_F(Teclados, UnErrorDelPanelLlegaAlQueRecarga) {
    using namespace ModActualizaBase;
    g_Botoneras.Inicializa = [](Botonera, const ArgumentosInicializa&) -> bool {
        throw vb::VbError(3078, "programa sin tabla");
    };
    // An error thrown by a panel's Inicializa is not caught by either reload.
    EXPECT_THROW(Recargar_Teclado_Articulos(), vb::VbError);
    EXPECT_THROW(Recargar_Teclados(), vb::VbError);
    // Without the touch keyboard installed, a reload touches nothing.
    g_Botoneras = {};
    EXPECT_NO_THROW(Recargar_Teclados());
    EXPECT_NO_THROW(Reiniciar_Botonera_Funciones());
}
