// The database load at start and the start-up settings groups, on a fresh company folder.
#include <gtest/gtest.h>

#include <set>

#include "BasePrueba.h"
#include "app/config/ArchivoINI.h"
#include "app/config/OpcionesTPV.h"
#include "app/config/RutasEmpresa.h"
#include "data/ArchINI_Bases.h"
#include "data/clsPizza.h"
#include "platform/vb/Convert.h"

// Fixture that clears the options, the load hooks and the database schema both before and after
// each test, so globals set by one load cannot reach the next test.
class Arranque : public BasePrueba {
protected:
    void SetUp() override {
        BasePrueba::SetUp();
        g_Opc = OpcionesTPV{};
        ArchINI::g_PasosCarga = {};
        clsPizza::Esquema = {};
        // The hook records which database types were asked for and opens the path, which creates
        // the file, so later load steps find a database there.
        clsPizza::Esquema.Generar_Base = [this](int tipo, const std::string& ruta) {
            m_generadas.insert(tipo);
            cls_Db_Control db;
            db.OpenDatabase(ruta);
        };
    }
    // Releases the global data context first, so the database objects close before the schema and
    // hooks they may use are cleared.
    void TearDown() override {
        PizzaGlobal().reset();
        clsPizza::Esquema = {};
        ArchINI::g_PasosCarga = {};
        g_Opc = OpcionesTPV{};
        BasePrueba::TearDown();
    }
    // Reads through the main INI object; a Null result turns into an empty string by NzStr.
    std::string Leer(const std::string& seccion, const std::string& clave) {
        return vb::NzStr(Mod_Global_Ferolt::INI_Principal().LeeValor(seccion, clave, 8, ""));
    }
    // A set, so a type generated twice counts once.
    std::set<int> m_generadas;
};

// First start on an empty company folder: the databases are generated, their paths are written
// under [Bases], and the recordsets are reloaded.
TEST_F(Arranque, PrimerArranqueGeneraLasBasesYEscribeLasRutas) {
    std::vector<std::string> splash;
    // Only the first argument of each splash step is kept; the load is expected to show five
    // steps.
    ArchINI::g_PasosCarga.Splash = [&](const std::string& e, const std::string&) { splash.push_back(e); };
    bool recargadas = false;
    // Holds the negation of the last call's argument, so true means the last reload call was an
    // opening one, not a closing one.
    ArchINI::g_PasosCarga.Recargar_Recordsets_TPV = [&](bool cerrar) { recargadas = !cerrar; };
    EXPECT_TRUE(ArchINI::Carga_DBS());
    // The five role files of the load, and the kitchen router's, which the data context makes.
    EXPECT_EQ(m_generadas, (std::set<int>{TipoBase::kTPV, TipoBase::kSalones, TipoBase::kVentas, TipoBase::kMesas,
                                          TipoBase::kClientes, TipoBase::kImpresoras}));
    EXPECT_EQ(splash.size(), 5u);
    EXPECT_TRUE(recargadas);
    for (const char* clave : {"LugarDestino", "LugarDestinoP", "Base_Mesas", "Base_Ventas", "Base_Tpv", "LugarMultiimpresion"})
        EXPECT_FALSE(Leer("Bases", clave).empty()) << clave;
    // The destination folder is the TPV folder plus "Destino", the same path the file was checked
    // to hold.
    EXPECT_EQ(ArchINI::g_Rutas.LugarDestino, Mod_Global_Ferolt::Ruta_TPV(true) + "Destino");
    ASSERT_TRUE(PizzaGlobal());
    EXPECT_TRUE(PizzaGlobal()->DBTPV()->DBActual());
    EXPECT_TRUE(PizzaGlobal()->DBMesas()->DBActual());
    // This load makes no stores database object.
    EXPECT_FALSE(PizzaGlobal()->DBAlmacenes());
}

TEST_F(Arranque, CamareroCeroUnaSolaVezYAditivosHuerfanos) {
    ASSERT_TRUE(ArchINI::Carga_DBS());
    auto tpv = PizzaGlobal()->DBTPV();
    // The waiter table is given its columns here, since generation in this fixture only creates an
    // empty file.
    for (const char* c : {"ID_CAMARERO", "ID_CAMARERO_TIPO", "Id_Grupo", "orden", "invisible"})
        tpv->Generar("TCAMARERO", c, 4, vb::Variant(0));
    for (const char* c : {"CODCAMARERO", "NOMBRECAMARERO", "NOMBRE", "pass", "Notas"})
        tpv->Generar("TCAMARERO", c, 10, vb::Variant(""));
    // A waiter 0 row already exists; after creation its name is expected to be "NO", not the old
    // text.
    tpv->ExecuteSQL("Insert Into TCAMARERO (ID_CAMARERO, NOMBRE) Values (0, 'viejo')");
    ArchINI::Crear_Camarero_Cero();
    auto rs = tpv->OpenRSDAO("SELECT NOMBRE, Notas FROM TCAMARERO WHERE ID_CAMARERO = 0");
    ASSERT_TRUE(rs && !rs->Eof());
    EXPECT_EQ(vb::NzStr(rs->Value(0)), "NO");
    // Creating waiter zero also sets the VerDatMin variable to 2.
    EXPECT_EQ(tpv->ValorVariableNumerica("VerDatMin", false), vb::Currency(2));
    tpv->ExecuteSQL("Delete * From TCAMARERO");
    // With the rows gone, a second call adds nothing, so the step is remembered per database and
    // not decided by looking for the row.
    ArchINI::Crear_Camarero_Cero();  // already done for this database
    EXPECT_FALSE(tpv->UtilExisteDato("TCAMARERO", "ID_CAMARERO", vb::Variant(0)));

    auto mesas = PizzaGlobal()->DBMesas();
    mesas->Generar("Mesas", "IDD", 4, vb::Variant(0));
    mesas->Generar("AditivosPorMesa", "IDD", 4, vb::Variant(0));
    mesas->ExecuteSQL("Insert Into Mesas (IDD) Values (1)");
    mesas->ExecuteSQL("Insert Into AditivosPorMesa (IDD) Values (1)");
    mesas->ExecuteSQL("Insert Into AditivosPorMesa (IDD) Values (2)");
    // The row with IDD 2 has no matching table in Mesas and is removed, while IDD 1 stays: one row
    // left.
    ArchINI::Limpiar_Aditivos_Por_Mesa();
    auto n = mesas->OpenRSDAO("SELECT count(*) FROM AditivosPorMesa");
    EXPECT_EQ(vb::CLng(n->Value(0)), 1);
}

TEST_F(Arranque, GruposDeAjustesConSusValoresPorDefecto) {
    ArchINI::Cargar_Grabar_Distribuidor(false);
    // Booleans are stored as "-1" for true and "0" for false.
    EXPECT_EQ(Leer("Distribuidor", "Opt_X"), "-1");
    EXPECT_EQ(Leer("Distribuidor", "FWD_Enviar"), "0");
    // Round trip: save, clear the struct, load, and the value comes back from the file.
    ArchINI::g_Distribuidor.FWD_Enviar_To = "cierres@ejemplo.com";
    ArchINI::Cargar_Grabar_Distribuidor(true);
    ArchINI::g_Distribuidor = {};
    ArchINI::Cargar_Grabar_Distribuidor(false);
    EXPECT_EQ(ArchINI::g_Distribuidor.FWD_Enviar_To, "cierres@ejemplo.com");

    // Operating mode 0 gives the table words.
    g_Opc.Opt_Modo_Funcionamiento = 0;
    ArchINI::Cargar_Grabar_Textos_Especiales(false);
    EXPECT_EQ(ArchINI::g_Textos.TXT_Valor_Mesa, "MESA");
    EXPECT_EQ(Leer("Textos_Especiales", "TXT_Valor_Barra"), "BARRA");
    EXPECT_EQ(Leer("GENERAL", "TxTProximoCliente"), "Tillora TPV1");
    // A change of operating mode resets the group to the new mode's words.
    g_Opc.Opt_Modo_Funcionamiento = 1;
    // Loading alone under mode 1 keeps the stored words; the change only happens when the group is
    // saved.
    ArchINI::Cargar_Grabar_Textos_Especiales(false);
    EXPECT_EQ(ArchINI::g_Textos.TXT_Valor_Mesa, "MESA");
    // Saving under mode 1 replaces the group with that mode's words, both in memory and in the
    // file.
    ArchINI::Cargar_Grabar_Textos_Especiales(true);
    EXPECT_EQ(ArchINI::g_Textos.TXT_Valor_Mesa, "DISP");
    EXPECT_EQ(Leer("Textos_Especiales", "TXT_Valor_Barra"), "MOSTRADOR");

    // Round trip for the network group; a field not set comes back with its default.
    ArchINI::g_TCPIP.InetIpPrinter = "192.168.1.50";
    ArchINI::Cargar_Grabar_TCPIP(true);
    ArchINI::g_TCPIP = {};
    ArchINI::Cargar_Grabar_TCPIP(false);
    EXPECT_EQ(ArchINI::g_TCPIP.InetIpPrinter, "192.168.1.50");
    EXPECT_EQ(ArchINI::g_TCPIP.InetIp4Byte, 101);
}

// Printer text templates: the defaults are written at first load, and a key holding "_" keeps "_"
// in the file but is read as empty.
TEST_F(Arranque, PlantillasPorDefectoDeLosDocumentos) {
    g_Opc.Texto_Mesa = "MESA";
    g_Opc.Texto_Camarero = "CAMARERO";
    std::filesystem::create_directories(m_raiz / "FEROLT");
    // A file holding only Cad_Journal, with CRLF line ends; Reiniciar_INI makes the main INI
    // object read it again.
    std::ofstream(Mod_Global_Ferolt::Ruta_INI_Principal()) << "[CADENAS]\r\nCad_Journal=_\r\n";
    Mod_Global_Ferolt::Reiniciar_INI();
    ArchINI::Cargar_Cadenas_Impresora();
    EXPECT_EQ(ArchINI::g_Cadenas["Cad_Journal"], "");
    EXPECT_EQ(Leer("CADENAS", "Cad_Journal"), "_");
    // The key is read with the trailing space it has in the file.
    EXPECT_NE(Leer("CADENAS", "Cad_Cambio ").find("CAMBIO EN CAJA"), std::string::npos);
    EXPECT_EQ(ArchINI::g_Cadenas["CadenaMesasAbiertasCerradas"], "$LETRAPH$TODAS LAS MESA  ESTAN CERRADAS$LETRAP$");
    EXPECT_EQ(Leer("CADENAS", "AperturaCajonCabecera"), "$LETRAP$APERTURAS DE CAJON$ENTER$ FECHA      HORA  CAMARERO$ENTER$");
    EXPECT_EQ(Leer("Opciones", "Opt_Modo_Fecha_Defecto"), "0");
    EXPECT_EQ(Leer("OPCIONES", "Opt_Preguntar_Real_Caja"), "-1");
    EXPECT_EQ(Leer("FormatoImpuestos", "TextoFactura"), "Factura");
    // Another language at the first start: the receipt words are stored translated.
    Servicios::SetTraducir([](std::string_view t) { return t == "Realizado por" ? std::string("Made by") : std::string(t); });
    // Removing the file makes the next load a first start again, so the defaults are written in
    // their translated form.
    std::filesystem::remove(Mod_Global_Ferolt::Ruta_INI_Principal());
    Mod_Global_Ferolt::Reiniciar_INI();
    ArchINI::Cargar_Cadenas_Impresora();
    EXPECT_NE(Leer("CADENAS", "Cad_Ingresos").find("Made by [$CODCAMARERO$]"), std::string::npos);
}

TEST_F(Arranque, CarpetasHotelAlquileresYCorreo) {
    // Creates the data folders under the company folder; three of them are checked below.
    ArchINI::Crear_Carpetas_Datos();
    for (const char* c : {"FEROLT/tpv/Destino", "FEROLT/tpv/Destinop", "FEROLT/servidor/tpv1/copia"})
        EXPECT_TRUE(std::filesystem::is_directory(m_raiz / c)) << c;
    // With terminal 1, the exchange file name is expected to end in "doas01".
    g_Opc.IDTPV = 1;
    ArchINI::Cargar_Parametros_Hotel();
    EXPECT_EQ(ArchINI::g_Archivo_Intercambio.substr(ArchINI::g_Archivo_Intercambio.size() - 6), "doas01");
    // The key is read with its trailing space, and its value matches the global.
    EXPECT_EQ(Leer("HOTELES", "Archivo_Intercambio "), ArchINI::g_Archivo_Intercambio);
    ArchINI::Cargar_Cadenas_Alquiler();
    // The last-movement list string is expected to equal the return-list string.
    EXPECT_EQ(ArchINI::g_Cadena_Lst_Ult_Mov, ArchINI::g_Cadena_Lst_Devolver);
    // A password written in clear by an older program moves out of the INI file.
    std::filesystem::create_directories(m_raiz / "FEROLT");
    // Appends to the file that the earlier steps wrote, so the password sits among existing
    // settings.
    std::ofstream(Mod_Global_Ferolt::Ruta_INI_Principal(), std::ios::app)
        << "[Opciones]\r\nSTDemailSMTP=smtp.ejemplo.com\r\nSTDemailPWD=secreta\r\n";
    Mod_Global_Ferolt::Reiniciar_INI();
    // The load keeps the password in the struct and empties the INI key, as the next checks show.
    ArchINI::Cargar_Grabar_Cuenta_Correo(Mod_Global_Ferolt::INI_Principal());
    EXPECT_EQ(ArchINI::g_CuentaCorreo.SMTP, "smtp.ejemplo.com");
    EXPECT_EQ(ArchINI::g_CuentaCorreo.Clave, "secreta");
    EXPECT_EQ(Leer("Opciones", "STDemailPWD"), "");
    // The screen-saver image option is expected to read "0" after these loads.
    EXPECT_EQ(Leer("Admin", "STDScreenSaverJPG"), "0");
}
