// A ticket template set made from a ticket layout, stored in the main INI file.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "BasePrueba.h"
#include "app/config/ArchivoINI.h"
#include "app/config/Modulo_Configuracion.h"
#include "app/config/OpcionesTPV.h"
#include "app/config/PerfilINI.h"
#include "app/config/RutasEmpresa.h"
#include "data/ArchINI_Bases.h"
#include "data/DisenoTicket.h"
#include "platform/vb/VbError.h"

namespace {

// A layout whose texts are set by the test; any text named in falla raises when asked.
class DisenoPrueba : public DisenoTicket {
public:
    // Layout texts for each part of the ticket; tests change single entries and check how the
    // parts are joined into the set.
    std::map<std::string, std::string> textos = {
        {"Titulo", "$LETRAGHW$BAR PEPE$ENTER$"}, {"Direccion", "C/ Sol 3$ENTER$"}, {"Cuello", "MESA $MESANUM$$ENTER$"},
        {"Articulos", "$VALOR1$ $VALOR2$"}, {"Aditivos", "  +$VALOR1$"}, {"TyC", "$TYC$"},
        {"TituloFactura", "FACTURA $NUM$"}, {"FinalFactura", "GRACIAS"}, {"Cierre", "$LINEA$"}, {"Total", "TOTAL $T$"},
        {"CabImpuestos", "IVA BASE"}, {"Impuestos", "$IVA$ $BASE$"}, {"Empresa", "Pepe S.L.$ENTER$"},
        {"Final", "Vuelva pronto"}};
    // Set to a text key, or to "Letrap", to make that request throw part way through building the
    // set.
    std::string falla;
    // Line width reported by the layout, expected to reach the new printer definition through
    // PonerCaracteresCarro.
    std::int32_t letrap = 42;

    // Throws VbError 5 for the chosen key; at() throws std::out_of_range for a key missing from
    // the map.
    std::string T(const std::string& k) {
        if (k == falla) throw vb::VbError(5, "diseño sin generar: " + k);
        return textos.at(k);
    }
    std::string TextoTitulo() override { return T("Titulo"); }
    // The set is expected to ask for the shop address without customer data.
    std::string TextoDireccionLocal(bool con_datos) override {
        EXPECT_FALSE(con_datos);
        return T("Direccion");
    }
    std::string TextoCuello() override { return T("Cuello"); }
    std::string TextoCuerpoArticulos() override { return T("Articulos"); }
    std::string TextoCuerpoAditivos() override { return T("Aditivos"); }
    std::string TextoCuerpoTyC() override { return T("TyC"); }
    std::string TextoTituloFactura() override { return T("TituloFactura"); }
    std::string TextoFinalFactura() override { return T("FinalFactura"); }
    std::string TextoCuerpoCierre() override { return T("Cierre"); }
    std::string TextoTotal() override { return T("Total"); }
    std::string TextoCabeceraImpuestos() override { return T("CabImpuestos"); }
    std::string TextoCuerpoImpuestos() override { return T("Impuestos"); }
    std::string TextoDireccionEmpresa() override { return T("Empresa"); }
    std::string TextoFinal() override { return T("Final"); }
    std::int32_t DatosImpresora_Letrap() override {
        if (falla == "Letrap") throw vb::VbError(5, "sin impresora");
        return letrap;
    }
};

// Printer definition whose configuration load and save do nothing; it only records the width set
// on it.
class ImpresoraPrueba : public DefinicionImpresora {
public:
    // Empty, so making a definition touches no file and cannot disturb the file comparisons.
    void Cargar_Grabar_Configuracion(bool, bool) override {}
    std::int32_t caracteres = 0;
};

}  // namespace

class CadenasDocumento : public BasePrueba {
protected:
    void SetUp() override {
        BasePrueba::SetUp();
        g_Opc = OpcionesTPV{};
        Modulo_Configuracion::g_Impresoras = {};
        // Every new definition is the test type, which is what makes the static_casts in the hook
        // and in Caracteres valid.
        Modulo_Configuracion::g_NuevaImpresora = [] { return std::make_shared<ImpresoraPrueba>(); };
        ArchINI::PonerCaracteresCarro = [](DefinicionImpresora& i, std::int32_t n) {
            static_cast<ImpresoraPrueba&>(i).caracteres = n;
        };
        ArchINI::g_Cadenas.clear();
        // A file that already holds other settings and an earlier set.
        auto& ini = Mod_Global_Ferolt::INI_Principal();
        // Seeded keys let the tests check that writing one set leaves other sections and keys as
        // they were.
        ini.EscribeValor("GENERAL", "IDTPV", vb::Variant(3));
        ini.EscribeValor("CADENAS", "Cad_Cabecera", vb::Variant("ANTES"));
        ini.EscribeValor("CADENAS_COMANDEROS", "Cad_Cabecera", vb::Variant("ANTES COMANDERO"));
    }
    void TearDown() override {
        Modulo_Configuracion::g_Impresoras = {};
        Modulo_Configuracion::g_NuevaImpresora = nullptr;
        ArchINI::PonerCaracteresCarro = nullptr;
        g_Opc = OpcionesTPV{};
        BasePrueba::TearDown();
    }
    std::string Leer(const std::string& seccion, const std::string& clave) {
        return PerfilINI::Leer(Mod_Global_Ferolt::INI_Principal().RutaArchivo(), seccion, clave).value_or("<falta>");
    }
    // Whole file text, compared before and after a failed attempt to show that nothing was
    // written.
    std::string Archivo() {
        std::ifstream f(Mod_Global_Ferolt::INI_Principal().RutaArchivo());
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // -1 when the slot holds no printer definition, which is how the tests tell that no definition
    // was made.
    int Caracteres(std::size_t hueco) {
        auto& i = Modulo_Configuracion::g_Impresoras[hueco];
        return i ? static_cast<ImpresoraPrueba&>(*i).caracteres : -1;
    }
    DisenoPrueba m_diseno;
};

TEST_F(CadenasDocumento, JuegoDelTicketPrincipalYDelComandero) {
    struct Caso {
        bool ticket;
        const char* seccion;
        const char* otra;
        std::size_t hueco;
    };
    // The main ticket set uses printer slot 1 and section CADENAS, and the waiter-terminal set
    // uses slot 9 and CADENAS_COMANDEROS; each case must leave the other section alone.
    for (const Caso& caso : {Caso{true, "CADENAS", "CADENAS_COMANDEROS", 1}, Caso{false, "CADENAS_COMANDEROS", "CADENAS", 9}}) {
        SCOPED_TRACE(caso.seccion);
        const std::string otra_antes = Leer(caso.otra, "Cad_Cabecera");
        Cadenas_Ticket c;
        // Fields set before the call are kept: the customer line and the manual format flag.
        c.Cad_Cliente = "CLIENTE $NOMBRE$";
        c.OptFormatoTicketManual = true;
        ArchINI::Cargar_Cadenas_Documento(c, m_diseno, caso.ticket);

        EXPECT_TRUE(c.OptNoImprimirLineaTotal);
        EXPECT_TRUE(c.OptFormatoTicketManual);
        EXPECT_EQ(c.Cad_Cliente, "CLIENTE $NOMBRE$");
        // The header joins title and address, and the title's own $ENTER$ stays between them.
        EXPECT_NE(c.Cad_Cabecera.find("$LETRAGHW$BAR PEPE$ENTER$C/ Sol 3"), std::string::npos);
        // The neck loses its final $ENTER$.
        EXPECT_EQ(c.Cad_Cuello, "MESA $MESANUM$");
        for (const std::string* t : {&c.Cad_Ticket, &c.Cad_Ticket_PLL, &c.Cad_Ticket_SBY, &c.Cad_Ticket_PLL_SBY})
            EXPECT_EQ(*t, "$VALOR1$ $VALOR2$");
        EXPECT_EQ(c.Cad_Ticket_ADD, "  +$VALOR1$");
        EXPECT_EQ(c.Cad_Ticket_TYC, "$TYC$");
        // The text before the total is the closing body followed by the total text.
        EXPECT_EQ(c.Cad_FinalTicketAntes, "$LINEA$TOTAL $T$");
        // The final text is the company address followed by the layout's closing words.
        EXPECT_EQ(c.Cad_FinalTicket, "Pepe S.L.$ENTER$Vuelva pronto");
        EXPECT_EQ(c.Cad_Impuestos_Cabecera, "IVA BASE");
        EXPECT_EQ(c.Cad_Impuestos, "$IVA$ $BASE$");
        // The two tip lines are appended after the pre-ticket's existing end.
        EXPECT_EQ(c.Cad_FinalPreTicket,
                  "$ENTER$$LETRAP$$GUARDA$GRATIFICACION ESTIMADA $VENTAESTTIP$$CENTRAR$"
                  "$ENTER$$LETRAP$$GUARDA$GRAN TOTAL $VENTAGRANTOTEST$$CENTRAR$");

        // The file holds the new set in its own section only.
        EXPECT_EQ(Leer(caso.seccion, "Cad_Cuello"), "MESA $MESANUM$");
        EXPECT_EQ(Leer(caso.seccion, "Cad_Ticket_PLL"), "$VALOR1$ $VALOR2$");
        EXPECT_EQ(Leer(caso.seccion, "Cad_Factura"), "FACTURA $NUM$");
        EXPECT_EQ(Leer(caso.seccion, "Cad_FinalFactura"), "GRACIAS");
        EXPECT_EQ(Leer(caso.seccion, "OptNoImprimirLineaTotal"), "-1");
        EXPECT_EQ(Leer(caso.otra, "Cad_Cabecera"), otra_antes);
        EXPECT_EQ(Leer("OPCIONES", "Opt_No_Separar_Cuerpo"), "-1");
        EXPECT_EQ(Leer("GENERAL", "IDTPV"), "3");
        EXPECT_TRUE(g_Opc.Opt_No_Separar_Cuerpo);
        EXPECT_EQ(ArchINI::g_Cadenas["Cad_Factura"], "FACTURA $NUM$");
        EXPECT_EQ(ArchINI::g_Cadenas["Cad_FinalFactura"], "GRACIAS");
        // The printer definition of the set was made and has the layout's width.
        EXPECT_EQ(Caracteres(caso.hueco), 42);
        // Cleared so the second case shows the option being set again by its own call.
        g_Opc.Opt_No_Separar_Cuerpo = false;
    }
    // Slot 2 was used by neither set.
    EXPECT_EQ(Caracteres(2), -1);
}

TEST_F(CadenasDocumento, SaltoFinalDeCabeceraYCuello) {
    struct Caso {
        const char* titulo;
        const char* direccion;
        const char* cuello;
        const char* cabecera;  // what the header ends with
        const char* cuello_final;
    };
    // One final $ENTER$ is trimmed in any letter case with trailing spaces: "CALLE$enter$  " gives
    // "CALLE", "C$ENTER$$ENTER$" keeps one, and "$ENTE" is not a marker.
    const Caso casos[] = {
        {"TITULO$ENTER$", "CALLE$enter$  ", "CUELLO$Enter$ ", "TITULO$ENTER$CALLE", "CUELLO"},
        {"TITULO", "$ENTER$$ENTER$", "C$ENTER$$ENTER$", "TITULO$ENTER$", "C$ENTER$"},
        {"", "", "CUELLO$ENTER$", "", "CUELLO$ENTER$"},  // nothing is trimmed without a header
        {"T", "", "X$ENTE", "T", "X$ENTE"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.titulo + std::string("|") + k.direccion);
        m_diseno.textos["Titulo"] = k.titulo;
        m_diseno.textos["Direccion"] = k.direccion;
        m_diseno.textos["Cuello"] = k.cuello;
        Cadenas_Ticket c;
        ArchINI::Cargar_Cadenas_Documento(c, m_diseno, true);
        const std::string cab = c.Cad_Cabecera;
        // Guards the substr below against a header shorter than the expected ending.
        ASSERT_GE(cab.size(), std::string(k.cabecera).size());
        EXPECT_EQ(cab.substr(cab.size() - std::string(k.cabecera).size()), k.cabecera);
        EXPECT_EQ(c.Cad_Cuello, k.cuello_final);
    }
}

TEST_F(CadenasDocumento, GenerarOtraVezNoRepiteLasLineasDePropina) {
    Cadenas_Ticket c;
    // An earlier pre-ticket text that must stay at the start of the result.
    c.Cad_FinalPreTicket = "$ENTER$PROPINA:";
    ArchINI::Cargar_Cadenas_Documento(c, m_diseno, true);
    const std::string primera = c.Cad_FinalPreTicket;
    EXPECT_EQ(primera.rfind("$ENTER$PROPINA:", 0), 0u);
    // A second call with the same struct must give the same text, not add the tip lines again.
    ArchINI::Cargar_Cadenas_Documento(c, m_diseno, true);
    EXPECT_EQ(c.Cad_FinalPreTicket, primera);
    EXPECT_EQ(Leer("CADENAS", "Cad_FinalPreTicket"), primera);
}

TEST_F(CadenasDocumento, UnFalloNoDejaNadaAMedias) {
    Cadenas_Ticket antes;
    antes.Cad_Cabecera = "ANTES";
    antes.Cad_Ticket = "LINEA";
    // The invoice texts come before the tail of the set: the original order would have
    // written them already when the layout fails after them.
    for (const char* falla : {"Titulo", "FinalFactura", "Final", "Letrap"}) {
        SCOPED_TRACE(falla);
        // Snapshot taken before each attempt, since an earlier attempt must also have left the
        // file as it was.
        const std::string archivo = Archivo();
        m_diseno.falla = falla;
        Cadenas_Ticket c = antes;
        EXPECT_THROW(ArchINI::Cargar_Cadenas_Documento(c, m_diseno, true), vb::VbError);
        EXPECT_EQ(Archivo(), archivo);
        EXPECT_EQ(c.Cad_Cabecera, "ANTES");
        EXPECT_EQ(c.Cad_Ticket, "LINEA");
        EXPECT_FALSE(g_Opc.Opt_No_Separar_Cuerpo);
        // The global template map stays empty, so it is filled only after the whole set succeeds.
        EXPECT_TRUE(ArchINI::g_Cadenas.empty());
        EXPECT_EQ(Caracteres(1), -1);
    }
    // Nothing of the attempts is left beside the file.
    int entradas = 0;
    // Counts entries with ".grupo." in their name in the INI file's folder; none may remain after
    // failed attempts.
    for (const auto& e : std::filesystem::directory_iterator(Mod_Global_Ferolt::INI_Principal().RutaArchivo().parent_path()))
        if (e.path().filename().string().find(".grupo.") != std::string::npos) ++entradas;
    EXPECT_EQ(entradas, 0);
    // The INI object writes to its own file again.
    Mod_Global_Ferolt::INI_Principal().EscribeValor("GENERAL", "Despues", vb::Variant("si"));
    EXPECT_EQ(Leer("GENERAL", "Despues"), "si");
}

TEST_F(CadenasDocumento, UnArchivoQueNoSePuedeEscribirNoCambiaElRegistro) {
    // The INI path names a folder: no copy can be made of it, and nothing changes.
    const auto ruta = Mod_Global_Ferolt::INI_Principal().RutaArchivo();
    // The file is replaced by a folder of the same name, so writing the set fails before anything
    // changes.
    std::filesystem::remove(ruta);
    std::filesystem::create_directories(ruta);
    Cadenas_Ticket c;
    c.Cad_Ticket = "LINEA";
    EXPECT_THROW(ArchINI::Cargar_Cadenas_Documento(c, m_diseno, true), vb::VbError);
    // The struct, the option and the printer slot stay as they were before the failed call.
    EXPECT_EQ(c.Cad_Ticket, "LINEA");
    EXPECT_FALSE(g_Opc.Opt_No_Separar_Cuerpo);
    EXPECT_EQ(Caracteres(1), -1);
}
