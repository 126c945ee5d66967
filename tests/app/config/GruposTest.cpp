// Every settings group loads its defaults into an empty file (writing the missing keys
// back) and gives back after a save and a new load what it saved.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "EntornoPrueba.h"
#include "app/config/Cls_Android_Device.h"
#include "app/config/Modulo_Configuracion.h"
#include "app/config/PerfilINI.h"
#include "app/config/RutasEmpresa.h"
#include "app/config/ServiciosVecinos.h"
#include "platform/vb/VbError.h"

namespace {

using namespace Modulo_Configuracion;

// Fixture that resets every global the groups touch and drops the handheld device list.
// g_ServicioNube is set to true, so the default for cloud closings is -1. TearDown restores
// g_Vecinos.
class GruposTest : public EntornoPrueba {
protected:
    void SetUp() override {
        EntornoPrueba::SetUp();
        m_vecinos = g_Vecinos;
        g_Opc = OpcionesTPV{};
        g_PinPad = ConfigPinPad{};
        g_SMS = CuentaSMS{};
        g_Preguntas = PalabrasPregunta{};
        g_Cadenas_Ticket = Cadenas_Ticket{};
        g_Cadenas_Comanderos = Cadenas_Ticket{};
        g_Texto_Info.clear();
        g_Dispositivos_Android.reset();
        Mod_Global_Ferolt::g_ServicioNube = true;
    }
    void TearDown() override {
        g_Vecinos = m_vecinos;
        g_Dispositivos_Android.reset();
        EntornoPrueba::TearDown();
    }
    // The ticket settings live in a file of their own, separate from rovor.ini;
    // ClaveEsperada::en_ticket picks this file.
    std::filesystem::path TicketIni() const { return Mod_Global_Ferolt::INI_Ticket().RutaArchivo(); }
    ServiciosVecinos m_vecinos;
};

// One key a group must have written after its first load, with its section, its text, and which
// file it is in.
struct ClaveEsperada {
    const char* seccion;
    const char* clave;
    std::string valor;  // "*x": the value ends with x
    bool en_ticket = false;
};

// One settings group for the table test. cargar_grabar(true) always means save. Entries that pass
// !g wrap functions whose flag has the opposite sense, such as Cargar_Grabar_Balanza, where true
// loads.
struct CasoGrupo {
    const char* nombre;
    std::function<void(bool grabar)> cargar_grabar;
    std::vector<ClaveEsperada> por_defecto;
    std::function<void()> cambiar;    // sets values other than the defaults in memory
    std::function<void()> comprobar;  // checks them after a save and a fresh load
};

// Checks one written key. A missing key reads "<falta>". With the "*" form,
// "*servidor/envio_entradas" matches any value that ends with that text, so a path whose leading
// folders depend on the test root still matches.
void Esperar(const std::filesystem::path& ini, const ClaveEsperada& e, const char* grupo) {
    const std::string v = PerfilINI::Leer(ini, e.seccion, e.clave).value_or("<falta>");
    if (!e.valor.empty() && e.valor[0] == '*') {
        const std::string fin = e.valor.substr(1);
        EXPECT_TRUE(v.size() >= fin.size() && v.compare(v.size() - fin.size(), fin.size(), fin) == 0)
            << grupo << ": " << e.seccion << "/" << e.clave << " = " << v;
    } else {
        EXPECT_EQ(v, e.valor) << grupo << ": " << e.seccion << "/" << e.clave;
    }
}

// The lambdas hold o, a reference to g_Opc. Assigning g_Opc = OpcionesTPV{} keeps the same object,
// so they keep acting on the live options after each reset in the loop.
std::vector<CasoGrupo> Casos() {
    OpcionesTPV& o = g_Opc;
    return {
        {"opciones de venta", [](bool g) { Cargar_Grabar_Opciones_Venta(g); },
         {{"OPCIONES", "OptImpresoraDeTickets", "-1"},
          {"APARATOS", "ImpresoraModeloWindows", "Standart"},
          {"OPCIONES", "Opt_Factura_Digital_Solvanter_QR_basico", "0"},
          {"ADMIN", "OptLogPulsaciones", "0"},
          {"OPCIONES", "Modo_Envio_Continuo_Solvanter", "-1"},
          {"OPCIONES", "Solvanter_Enviar_Cierres", "-1"},
          {"APLICACIONES_AUTOMATICAS", "Activadas", "0"},
          {"OPERACIONES_AUTOMATICAS", "Activadas", "0"},
          {"OPCIONES", "OptNoVerAditivos", "-1"},
          {"OPCIONES", "Opt_Boton_Borrar_Desactivado", "0"},
          {"OPCIONES", "OptCierreCiego_imprimir_comprobantes", "-1"},
          {"OPCIONES", "Opt_Salir_De_Mesa_Minuto_Segundo", "10"},
          {"OPCIONES", "Opt_Modo_Proteccion_General_Tipo_Camarero", "0"}},
         [&o] {
             o.Aplicaciones_Automaticas_Activadas = true;
             o.OptNoVerAditivos = false;
             o.Opt_Boton_Borrar_Desactivado = -1;
             o.OptCancelarCambiosPVPCant = 6;
             o.Opt_Salir_De_Mesa_Minuto_Segundo = 45;
             o.ImpresoraModeloWindows = "EPSON";
         },
         [&o] {
             EXPECT_TRUE(o.Aplicaciones_Automaticas_Activadas);
             // Only the automatic applications were switched on. The two Activadas keys sit in
             // different sections, so operations stay off after the reload.
             EXPECT_FALSE(o.Operaciones_Automaticas_Activadas) << "the two Activadas keys are independent";
             EXPECT_FALSE(o.OptNoVerAditivos);
             EXPECT_EQ(o.Opt_Boton_Borrar_Desactivado, -1);
             EXPECT_EQ(o.OptCancelarCambiosPVPCant, 6);
             EXPECT_EQ(o.Opt_Salir_De_Mesa_Minuto_Segundo, 45);
             EXPECT_EQ(o.ImpresoraModeloWindows, "EPSON");
         }},
        {"camareros", [](bool g) { Cargar_Grabar_Opciones_Camarero(g); },
         {{"OPCIONES", "OptObligarCamarero", "0"},
          {"OPCIONES", "OptMantenerCamarero", "-1"},
          {"OPCIONES", "Opt_Mostrar_Agentes_Minuto", "-1"},
          {"OPCIONES", "Opt_Mostrar_Agentes_Segundo", "-1"},
          {"OPCIONES", "Opt_Mostrar_Agentes_Minuto_tiempo", "60"}},
         [&o] {
             o.OptCamareroEnseñarSiempre = true;
             o.Opt_Mostrar_Agentes_Minuto_tiempo = 120;
         },
         [&o] {
             EXPECT_TRUE(o.OptCamareroEnseñarSiempre);
             EXPECT_EQ(o.Opt_Mostrar_Agentes_Minuto_tiempo, 120);
         }},
        {"nombre del terminal", [](bool g) { Cargar_Grabar_Nombre_TPV(g); },
         {{"GENERAL", "NombreTPV", "TPV"}, {"GENERAL", "IDTPV", "1"}},
         [&o] {
             o.NombreTPV = "BARRA 2";
             o.IDTPV = 7;
         },
         [&o] {
             EXPECT_EQ(o.NombreTPV, "BARRA 2");
             EXPECT_EQ(o.IDTPV, 7);
         }},
        {"SMS", [](bool g) { Cargar_Grabar_SMS(g); },
         {{"Mis_Datos_SMS", "SMS_Usuario", ""},
          {"Mis_Datos_SMS", "SMS_Env_X", "-1"},
          {"Mis_Datos_SMS", "SMS_Env_Z", "-1"},
          {"Mis_Datos_SMS", "SMS_TextoDefecto", "Sus articulos ya estan listos."},
          {"Mis_Datos_SMS", "SMS_Remitente", "Tillora TPV SMS"}},
         [] {
             g_SMS.SMS_Usuario = "tienda";
             g_SMS.SMS_Contraseña = "s3creta";
             g_SMS.SMS_Env_X = false;
         },
         [] {
             EXPECT_EQ(g_SMS.SMS_Usuario, "tienda");
             EXPECT_EQ(g_SMS.SMS_Contraseña, "s3creta");
             EXPECT_FALSE(g_SMS.SMS_Env_X);
         }},
        {"alta automatica", [](bool g) { Cargar_Grabar_Alta_Automatica(g); },
         {{"OPCIONES", "Opt_Compras_A_Cliente", "0"},
          {"OPCIONES", "Opt_Auto_alta_IVA_C_DEF", "21"},
          {"OPCIONES", "Opt_Auto_alta_IVA_V_DEF", "21"},
          {"OPCIONES", "OPT_IP_Gestion", "127.0.0.1"},
          {"OPCIONES", "Opt_Auto_alta_Defecto_Articulo_Usado", "-1"}},
         [&o] {
             o.Opt_Auto_alta_IVA_V_DEF = vb::Currency::FromDouble(10.5);
             o.OPT_Error_Barra_Alta_Nuevo = true;
         },
         [&o] {
             EXPECT_EQ(o.Opt_Auto_alta_IVA_V_DEF, vb::Currency::FromDouble(10.5));
             EXPECT_TRUE(o.OPT_Error_Barra_Alta_Nuevo);
         }},
        {"compras", [](bool g) { Cargar_Grabar_Compras(g); },
         {{"OPCIONES", "Opt_Compras_pedir_fecha", "0"},
          {"OPCIONES", "Opt_Compras_pedir_fdp", "-1"},
          {"OPCIONES", "Opt_Compras_Imprimir_etiquetas", "0"}},
         [&o] { o.Opt_Compras_pedir_fecha = true; }, [&o] { EXPECT_TRUE(o.Opt_Compras_pedir_fecha); }},
        {"idiomas", [](bool g) { Cargar_Grabar_Idiomas(g); }, {{"Opciones", "I18_VerTablaIdiomas", "0"}}, [] {}, [] {}},
        {"dinero interno", [](bool g) { Cargar_Grabar_Cashless(g); },
         {{"OPCIONES", "waylettokenproduction", "0"},
          {"OPCIONES", "Opt_Tarjeta_Dinero_Cashless_Opt_Etiqueta_Defecto", "0"},
          {"OPCIONES", "Id_forma_pago_dinero_interno", "0"},
          {"OPCIONES", "OPT_Dinero_Familia", "DINERO_INTERNO"}},
         [&o] {
             o.solvanter_link_SHA = "enlace-nube";
             o.cashlesstoken = "token-cashless";
             o.Opt_Tarjeta_Dinero_Cashless = true;
             o.Id_forma_pago_dinero_interno = 9;
             o.waylettokenproduction = true;
         },
         [&o] {
             EXPECT_EQ(o.cashlesstoken, "token-cashless");
             // Cashless was switched on with no medium chosen, and the load then picks QR.
             EXPECT_TRUE(o.Opt_Tarjeta_Dinero_Cashless_QR) << "cashless with no medium uses QR";
             EXPECT_EQ(o.Id_forma_pago_dinero_interno, 9);
             EXPECT_TRUE(o.waylettokenproduction);
         }},
        {"vales de dinero", [](bool g) { Cargar_Grabar_Vales_Dinero(g); },
         {{"OPCIONES", "Opt_Dinero_Validar", "0"},
          {"OPCIONES", "Opt_Dinero_Validez_Dias", "30"},
          {"OPCIONES", "Opt_Dinero_Vales_Copias", "2"}},
         [&o] {
             o.Cadena_Dinero = "$LETRAP$VALE";
             o.Opt_Dinero_Vales_Copias = 3;
         },
         [&o] {
             EXPECT_EQ(o.Cadena_Dinero, "$LETRAP$VALE");
             EXPECT_EQ(o.Opt_Dinero_Vales_Copias, 3);
         }},
        {"entradas", [](bool g) { Cargar_Grabar_Entradas(g); },
         {{"OPCIONES", "OptPuntimaxActivo", "0"},
          {"OPCIONES", "Opt_Entradas_Validez_Dias", "30"},
          {"OPCIONES", "Opt_Enviar_Entradas_De_fichero_auto_Ruta", "*servidor/envio_entradas"},
          {"Entradas", "IDSRVEntradas", "0001"}},
         [&o] {
             o.Opt_Entradas_Validar = true;
             o.IDSRVEntradas = "0042";
         },
         [&o] {
             EXPECT_TRUE(o.Opt_Entradas_Validar);
             EXPECT_EQ(o.IDSRVEntradas, "0042");
         }},
        {"cuenta de fidelizacion", [](bool g) { Cargar_Grabar_Puntimax(g); },
         {{"OPCIONES", "OptPuntimaxActivo", "0"}, {"OPCIONES", "OptRutaPuntimaxUsuario", ""}},
         [&o] {
             o.OptPuntimaxActivo = true;
             o.OptRutaPuntimaxContraseña = "clave-cuenta";
             o.PuntimaxToken = "tok";
         },
         [&o] {
             EXPECT_TRUE(o.OptPuntimaxActivo);
             EXPECT_EQ(o.OptRutaPuntimaxContraseña, "clave-cuenta");
             EXPECT_EQ(o.PuntimaxToken, "tok");
         }},
        {"servidor de comanderos", [](bool g) { Cargar_Grabar_Servidor_Android(!g); },
         {{"GeneralKolmet", "KMT_AnularMesaAlBorrarTodo", "-1"},
          {"ANDROID", "OPT_SRV_Paquete_Cantidad", "500"},
          {"ANDROID", "OPT_SRV_Enviar_Tarifas", "-1"},
          {"ANDROID", "Opt_Permitir_Cerrar_Ventas_comanderos", "-1"},
          {"ANDROID", "OPT_SRV_Android_Puerto", "78"},
          {"ANDROID", "OPT_SRV_Android_IP", ""},
          {"ANDROID", "solvanter_db_version", "0"}},
         [&o] {
             o.OPT_SRV_Android_Puerto = 8080;
             o.solvanter_link_SHA = "sha-nube";
         },
         [&o] {
             EXPECT_EQ(o.OPT_SRV_Android_Puerto, 8080);
             EXPECT_EQ(o.solvanter_link_SHA, "sha-nube");
             // The file keeps the empty default address. Only the loaded value becomes 127.0.0.1.
             EXPECT_EQ(o.OPT_SRV_Android_IP, "127.0.0.1") << "an empty address is this computer's, in memory";
         }},
        {"balanza", [](bool g) { Cargar_Grabar_Balanza(!g); },
         {{"APARATOS", "Trama_Decimales", "3"},
          {"APARATOS", "Trama_Final", "103"},
          {"APARATOS", "Trama_Inicio", "2"},
          {"APARATOS", "BalanzaPuerto", "99"},
          {"APARATOS", "BalanzaSetting", "9600,n,8,1"},
          {"APARATOS", "OptTipoBalanza", "3"},
          {"OPCIONES", "OptBalanzaLeerPesoAuto", "-1"},
          {"OPCIONES", "Balanza_Caracter_Inicio", "20"},
          {"OPCIONES", "Balanza_Importe_Inicio", "9"},
          {"OPCIONES", "Balanza_Cantidad_Decimales", "3"}},
         [&o] {
             o.OptTipoBalanza = 5;
             o.Balanza_Caracter_Inicio = "20,21";
             o.OptExisteBalanza = true;
         },
         [&o] {
             EXPECT_EQ(o.OptTipoBalanza, 5);
             EXPECT_EQ(o.Balanza_Caracter_Inicio, "20,21");
             EXPECT_TRUE(o.OptExisteBalanza);
         }},
        {"dosificador", [](bool g) { Cargar_Grabar_Dosificador(!g); },
         {{"APARATOS", "OptExisteDosificador", "0"},
          {"APARATOS", "DosificadorPuerto", "99"},
          {"APARATOS", "DosificadorSetting", "4800,n,8,2"},
          {"APARATOS", "OptTipoDosificador", "0"}},
         [&o] { o.DosificadorSetting = "9600,n,8,1"; }, [&o] { EXPECT_EQ(o.DosificadorSetting, "9600,n,8,1"); }},
        {"datafono", [](bool g) { Cargar_Grabar_PinPad(Mod_Global_Ferolt::INI_Principal(), !g); },
         {{"PinPad", "Pin_Pad_Nombre_Tipo", "0"},
          {"PinPad", "Pin_Pad_IP", "192.168.1.155"},
          {"PinPad", "Pin_Pad_IP_POrt", "2001"},
          {"PinPad", "Pin_Pad_Moneda_Defecto", "978"},
          {"PinPad", "Pin_Pad_Puerto", "COMX:,19200,N,8,1"},
          {"PinPad", "Pin_Pad_Nombre_Comercio", "NOMBRE COMERCIO"}},
         [] {
             g_PinPad.Pin_Pad_Moneda_Defecto = "840";
             g_PinPad.Pin_Pad_Nombre_Comercio = "BAR PACO";
             g_PinPad.Pin_Pad_Clave = "clave-comercio";
         },
         [] {
             EXPECT_EQ(g_PinPad.Pin_Pad_Moneda_Defecto, "840");
             EXPECT_EQ(g_PinPad.Pin_Pad_Nombre_Comercio, "BAR PACO");
             EXPECT_EQ(g_PinPad.Pin_Pad_Clave, "clave-comercio");
         }},
        {"banda magnetica", [](bool g) { Cargar_Grabar_Banda_Magnetica(g); },
         {{"APARATOS", "BMS_Existe", "0"},
          {"APARATOS", "BMS_CommPort", "3"},
          {"APARATOS", "BMS_Setting", "19200,n,8,1"},
          {"APARATOS", "BMS_Prefix", "%"},
          {"APARATOS", "BMS_Prefix_2", "?"}},
         [&o] { o.BMS_CommPort = 4; }, [&o] { EXPECT_EQ(o.BMS_CommPort, 4); }},
        {"cajon inteligente", [](bool g) { Cargar_Grabar_Cajon_Inteligente(g); },
         {{"APARATOS", "CASH_Tipo", "11"},
          {"APARATOS", "CASH_IP", "14"},
          {"APARATOS", "CASH_PORT", "8092"},
          {"APARATOS", "CASH_VISUALIZACION", "1"},
          {"APARATOS", "CASH_FAST_IN", "-1"},
          {"APARATOS", "CASH_FAST_OUT", "0"}},
         [&o] {
             o.CASH_FAST_OUT = true;
             o.CASH_PORT = 9000;
         },
         [&o] {
             EXPECT_TRUE(o.CASH_FAST_OUT);
             EXPECT_EQ(o.CASH_PORT, 9000);
         }},
        {"perfil del sector", [](bool g) { Cargar_Grabar_Reconfigurar_Perfil(!g); },
         {{"ADMIN", "RECONFIGURAR_PERFIL", "0", true}}, [&o] { o.RECONFIGURAR_PERFIL = 21; },
         [&o] { EXPECT_EQ(o.RECONFIGURAR_PERFIL, 21); }},
    };
}

// For each group: start from a file holding a comment and a foreign section, load so the defaults
// are written, change values, save, reset memory, and load again. The file must keep the comment
// and the foreign key throughout.
TEST_F(GruposTest, EachGroupFillsAnEmptyFileWithItsDefaultsAndRoundTrips) {
    for (const CasoGrupo& c : Casos()) {
        SCOPED_TRACE(c.nombre);
        std::filesystem::remove(RovorIni());
        std::filesystem::remove(TicketIni());
        EscribirArchivo(RovorIni(), "; configuracion del local\n[Propia]\nNoMeToques=1\n");
        g_Opc = OpcionesTPV{};
        c.cargar_grabar(false);
        for (const ClaveEsperada& e : c.por_defecto) Esperar(e.en_ticket ? TicketIni() : RovorIni(), e, c.nombre);

        c.cambiar();
        const OpcionesTPV guardadas = g_Opc;
        c.cargar_grabar(true);
        g_Opc = OpcionesTPV{};
        // Kept across the reset because the scrambled cashless token can only be read back under
        // the same link; see CashlessTokensNeedTheSameCloudLink.
        g_Opc.solvanter_link_SHA = guardadas.solvanter_link_SHA;  // the key of the scrambled tokens
        g_SMS = CuentaSMS{};
        g_PinPad = ConfigPinPad{};
        c.cargar_grabar(false);
        c.comprobar();

        // Reads the file after the final load, so the comment and the foreign key have survived a
        // load, a save and another load.
        const std::string texto = LeerArchivo(RovorIni());
        EXPECT_EQ(texto.rfind("; configuracion del local\n", 0), 0u);
        EXPECT_NE(texto.find("NoMeToques=1"), std::string::npos);
    }
}

// Each group saves a secret. None of them may appear in rovor.ini, and the separate secrets file
// must have mode 0600, readable and writable by its owner alone.
TEST_F(GruposTest, SecretsNeverReachTheSettingsFileInTheClear) {
    g_SMS.SMS_Contraseña = "pw-sms";
    g_PinPad.Pin_Pad_Clave = "pw-datafono";
    g_Opc.OptRutaPuntimaxContraseña = "pw-puntos";
    g_Opc.PuntimaxToken = "tk-puntos";
    g_Opc.solvanter_link_SHA = "sha-enlace";
    g_Opc.cashlesstoken = "tk-cashless";
    Cargar_Grabar_SMS(true);
    // false saves here, since the PinPad flag has the opposite sense.
    Cargar_Grabar_PinPad(Mod_Global_Ferolt::INI_Principal(), false);
    Cargar_Grabar_Puntimax(true);
    Cargar_Grabar_Servidor_Android(false);
    Cargar_Grabar_Cashless(true);
    const std::string rovor = LeerArchivo(RovorIni());
    for (const char* secreto : {"pw-sms", "pw-datafono", "pw-puntos", "tk-puntos", "sha-enlace", "tk-cashless"})
        EXPECT_EQ(rovor.find(secreto), std::string::npos) << secreto;
    const auto secretos = Mod_Global_Ferolt::INI_Principal().RutaSecretos();
    struct stat st {};
    ASSERT_EQ(::stat(secretos.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A password stored in clear in rovor.ini is loaded, then removed from that file. A second load
// still finds it, so it now comes from the secrets file.
TEST_F(GruposTest, ClearSecretsOfAnOlderFileMoveToTheSecretsFile) {
    EscribirArchivo(RovorIni(), "[Mis_Datos_SMS]\nSMS_Usuario=u\nSMS_Contraseña=vieja\n");
    Cargar_Grabar_SMS(false);
    EXPECT_EQ(g_SMS.SMS_Contraseña, "vieja");
    EXPECT_EQ(LeerArchivo(RovorIni()).find("vieja"), std::string::npos);
    g_SMS = CuentaSMS{};
    Cargar_Grabar_SMS(false);
    EXPECT_EQ(g_SMS.SMS_Contraseña, "vieja");
}

// Cargar_Grabar_Balanza(true) loads. "-4" gives 4. "abc" and a missing key give the default 3.
// "2,5" gives 2 and "3,5" gives 4, so a comma decimal is read and halves go to the even number.
TEST_F(GruposTest, ScaleAndDosingModelNumbers) {
    const struct {
        const char* guardado;
        std::int32_t balanza;
    } casos[] = {{"-4", 4}, {"abc", 3}, {"2,5", 2}, {"3,5", 4}, {nullptr, 3}};
    for (const auto& c : casos) {
        std::filesystem::remove(RovorIni());
        if (c.guardado) EscribirArchivo(RovorIni(), std::string("[APARATOS]\nOptTipoBalanza=") + c.guardado + "\n");
        Cargar_Grabar_Balanza(true);
        EXPECT_EQ(g_Opc.OptTipoBalanza, c.balanza) << (c.guardado ? c.guardado : "missing");
    }
    // The load writes back the parsed number, so "02" is stored again as "2".
    EscribirArchivo(RovorIni(), "[APARATOS]\nTrama_Inicio=02\n");
    Cargar_Grabar_Balanza(true);
    EXPECT_EQ(PerfilINI::Leer(RovorIni(), "APARATOS", "Trama_Inicio").value_or(""), "2");
}

// Saving IDTPV 7 also writes OPCIONES/Dispensador as -10. Loading into an empty file does not
// create that key.
TEST_F(GruposTest, TerminalNameSaveSetsTheCounterPositionAndLoadLeavesIt) {
    g_Opc.IDTPV = 7;
    g_Opc.NombreTPV = "T7";
    Cargar_Grabar_Nombre_TPV(true);
    EXPECT_EQ(PerfilINI::Leer(RovorIni(), "OPCIONES", "Dispensador").value_or(""), "-10");
    std::filesystem::remove(RovorIni());
    Cargar_Grabar_Nombre_TPV(false);
    EXPECT_FALSE(PerfilINI::Leer(RovorIni(), "OPCIONES", "Dispensador").has_value());
}

// The mode is read from ADMIN/Opt_Modo_Funcionamiento in the ticket file. A missing key, 7 and
// "abc" all fall back to CAMARERO/MESA. The table word is also written to rovor.ini, and the
// ticket title is always FACTURA SIMPLIFICADA.
TEST_F(GruposTest, OperatingModeNamesTheWaiterAndTheTable) {
    const struct {
        const char* modo;
        const char* camarero;
        const char* mesa;
    } casos[] = {{nullptr, "CAMARERO", "MESA"}, {"1", "AGENTE", "DISP"}, {"2", "DEPENDIENTE", "RES"},
                 {"3", "VISITANTE", "VIS"}, {"7", "CAMARERO", "MESA"}, {"abc", "CAMARERO", "MESA"}};
    for (const auto& c : casos) {
        std::filesystem::remove(RovorIni());
        std::filesystem::remove(TicketIni());
        g_Opc = OpcionesTPV{};
        if (c.modo) EscribirArchivo(TicketIni(), std::string("[ADMIN]\nOpt_Modo_Funcionamiento=") + c.modo + "\n");
        Cargar_Modo_Funcionamiento();
        EXPECT_EQ(g_Opc.Texto_Camarero, c.camarero) << (c.modo ? c.modo : "missing");
        EXPECT_EQ(g_Opc.Texto_Mesa, c.mesa);
        EXPECT_EQ(PerfilINI::Leer(RovorIni(), "TEXTOS", "MF_TXT_Mesa").value_or(""), c.mesa);
        EXPECT_EQ(g_Opc.Texto_Ticket, "FACTURA SIMPLIFICADA");
    }
    EXPECT_EQ(PerfilINI::Leer(TicketIni(), "CADENAS", "TXT_Ticket").value_or(""), "FACTURA SIMPLIFICADA");

    EscribirArchivo(TicketIni(), "[ADMIN]\nOpt_Modo_Funcionamiento=2\n");
    // A stored MF_TXT_Mesa takes precedence over the word of the mode; mode 2 alone gives RES.
    EscribirArchivo(RovorIni(), "[Textos]\nMF_TXT_Mesa=PUESTO\n");
    Cargar_Modo_Funcionamiento();
    EXPECT_EQ(g_Opc.Texto_Mesa, "PUESTO");

    // The prompt words take the words of the mode.
    g_Opc = OpcionesTPV{};
    std::filesystem::remove(RovorIni());
    std::filesystem::remove(TicketIni());
    Cargar_Modo_Funcionamiento();
    // The question words are built from the mode's words, so they need Cargar_Modo_Funcionamiento
    // first. PRETelefono has a word in memory but is never written to the file.
    Cargar_Grabar_Preguntas(false);
    EXPECT_EQ(PerfilINI::Leer(RovorIni(), "Preguntas", "PRECamarero").value_or(""), "CAMARERO?");
    EXPECT_EQ(PerfilINI::Leer(RovorIni(), "Preguntas", "PREMesa").value_or(""), "MESA?");
    EXPECT_EQ(g_Preguntas.PRETelefono, "TELÉFONO?");
    EXPECT_FALSE(PerfilINI::Leer(RovorIni(), "Preguntas", "PRETelefono").has_value());
    g_Preguntas.PRECantidad = "UNIDADES?";
    g_Preguntas.PREReserva = "COMPOSTURA?";
    // On save, PREReserva is written from memory, while PRECantidad is written as CANTIDAD?
    // whatever memory holds.
    Cargar_Grabar_Preguntas(true);
    EXPECT_EQ(PerfilINI::Leer(RovorIni(), "Preguntas", "PREReserva").value_or(""), "COMPOSTURA?");
    EXPECT_EQ(PerfilINI::Leer(RovorIni(), "Preguntas", "PRECantidad").value_or(""), "CANTIDAD?");
}

// When Minuto is 0, the load turns Segundo off in memory and writes "0". An unreadable time leaves
// the value in memory, 33, unchanged.
TEST_F(GruposTest, WaiterScreenSecondsFollowTheMinuteOption) {
    EscribirArchivo(RovorIni(), "[OPCIONES]\nOpt_Mostrar_Agentes_Minuto=0\nOpt_Mostrar_Agentes_Minuto_tiempo=abc\n");
    g_Opc.Opt_Mostrar_Agentes_Minuto_tiempo = 33;
    Cargar_Grabar_Opciones_Camarero(false);
    EXPECT_FALSE(g_Opc.Opt_Mostrar_Agentes_Segundo);
    EXPECT_EQ(PerfilINI::Leer(RovorIni(), "OPCIONES", "Opt_Mostrar_Agentes_Segundo").value_or(""), "0");
    EXPECT_EQ(g_Opc.Opt_Mostrar_Agentes_Minuto_tiempo, 33) << "a number that is no number leaves the option";
}

// The default for sending closings follows the cloud flag: true writes -1, false writes 0.
TEST_F(GruposTest, CloudClosingsFollowTheEdition) {
    for (bool nube : {true, false}) {
        std::filesystem::remove(RovorIni());
        Mod_Global_Ferolt::g_ServicioNube = nube;
        Cargar_Grabar_Opciones_Venta(false);
        EXPECT_EQ(g_Opc.Solvanter_Enviar_Cierres, nube);
        EXPECT_EQ(PerfilINI::Leer(RovorIni(), "OPCIONES", "Solvanter_Enviar_Cierres").value_or(""), nube ? "-1" : "0");
    }
}

// A token saved under "enlace-1" is not taken back under "otro enlace", so memory keeps
// "anterior". With an empty link the saved token is not read back either, and "sigue" stays. Once
// the NFC reader is hooked in, a load hands it the token held in memory.
TEST_F(GruposTest, CashlessTokensNeedTheSameCloudLink) {
    g_Opc.solvanter_link_SHA = "enlace-1";
    g_Opc.cashlesstoken = "secreto";
    Cargar_Grabar_Cashless(true);
    g_Opc.solvanter_link_SHA = "otro enlace";
    g_Opc.cashlesstoken = "anterior";
    Cargar_Grabar_Cashless(false);
    EXPECT_EQ(g_Opc.cashlesstoken, "anterior") << "a token scrambled under another link is not taken";

    g_Opc.solvanter_link_SHA.clear();
    Cargar_Grabar_Cashless(true);
    g_Opc.cashlesstoken = "sigue";
    Cargar_Grabar_Cashless(false);
    EXPECT_EQ(g_Opc.cashlesstoken, "sigue");

    std::string lector;
    g_Vecinos.Arrancar_Lector_NFC = [&lector](const std::string& t) { lector = t; };
    Cargar_Grabar_Cashless(false);
    EXPECT_EQ(lector, "sigue");
}

// An empty file gets devices 1 to 10 plus an empty section 11 holding the UUID placeholder, and
// stops there. When sections 11 and 12 carry IDs, the list runs on to 12 plus an empty 13. Devices
// are keyed "key_N".
TEST_F(GruposTest, HandheldListHoldsTenDevicesAndEndsAtTheFirstEmptyOneAfterThem) {
    Cargar_Grabar_Android(false);
    ASSERT_TRUE(g_Dispositivos_Android);
    EXPECT_EQ(g_Dispositivos_Android->count(), 11);
    EXPECT_EQ(PerfilINI::Leer(RovorIni(), "ANDROID_11", "UUID").value_or(""), "Esperando dispositivo");
    EXPECT_FALSE(PerfilINI::ExisteSeccion(RovorIni(), "ANDROID_12"));

    EscribirArchivo(RovorIni(), "[ANDROID_11]\nID=abc\n[ANDROID_12]\nID=def\nNombre=Terraza\ncajon=2\n");
    g_Dispositivos_Android.reset();
    Cargar_Grabar_Android(false);
    EXPECT_EQ(g_Dispositivos_Android->count(), 13);
    auto d12 = std::dynamic_pointer_cast<Cls_Android_Device>(
        g_Dispositivos_Android->Item(vb::Variant("key_12")).AsObject());
    ASSERT_TRUE(d12);
    EXPECT_EQ(d12->Android_Nombre, "Terraza");
    // No UUID is stored for device 12, so it gets the placeholder.
    EXPECT_EQ(d12->Android_Uuid, "Esperando dispositivo");

    d12->Android_cajon = "3";
    d12->Android_Impresora_Local = true;
    Cargar_Grabar_Android(true);
    g_Dispositivos_Android.reset();
    Cargar_Grabar_Android(false);
    d12 = std::dynamic_pointer_cast<Cls_Android_Device>(g_Dispositivos_Android->Item(vb::Variant("key_12")).AsObject());
    EXPECT_EQ(d12->Android_cajon, "3");
    EXPECT_TRUE(d12->Android_Impresora_Local);
}

// The stored "-" for Cad_Cuello clears it, while Cad_Ticket_SBY keeps the "-". The header moves
// $TICKETVERIFACTU$ to the front, and $TextoInfo$ becomes the end text "Gracias".
// OptNoImprimirLineaTotal is copied into [CADENAS]. The pre-ticket template has a default in
// memory but is stored empty.
TEST_F(GruposTest, TicketTemplates) {
    EscribirArchivo(RovorIni(),
                    "[OPCIONES]\nOptNoImprimirLineaTotal=-1\n"
                    "[CADENAS]\nCad_Cuello=-\nCad_Cabecera=A$TICKETVERIFACTU$B $TextoInfo$\nCad_Ticket_SBY=-\n"
                    "Texto_Final_Ticket=Gracias\n");
    g_Cadenas_Ticket.Cad_Cuello = "del registro";
    Cargar_Grabar_Cadenas_Ticket(g_Cadenas_Ticket, true, true);
    Poner_Texto_Info(g_Cadenas_Ticket);
    const Cadenas_Ticket& c = g_Cadenas_Ticket;
    EXPECT_EQ(c.Cad_Cuello, "");
    EXPECT_EQ(c.Cad_Ticket_SBY, "-");
    EXPECT_EQ(c.Cad_Cabecera, "$TICKETVERIFACTU$AB Gracias");
    EXPECT_TRUE(c.OptNoImprimirLineaTotal);
    EXPECT_EQ(PerfilINI::Leer(RovorIni(), "CADENAS", "OptNoImprimirLineaTotal").value_or(""), "-1");
    EXPECT_NE(c.Cad_FinalPreTicket.find("GRATIFICACION ESTIMADA $VENTAESTTIP$$CENTRAR$"), std::string::npos);
    EXPECT_EQ(PerfilINI::Leer(RovorIni(), "CADENAS", "Cad_FinalPreTicket").value_or("<falta>"), "");

    Cadenas_Ticket vacio;
    // Loading into a fresh set with both flags false reads the section for handheld terminals,
    // CADENAS_COMANDEROS, and writes its defaults there.
    Cargar_Grabar_Cadenas_Ticket(vacio, false, false);
    EXPECT_EQ(vacio.Cad_Ticket, "-");
    EXPECT_EQ(vacio.Cad_Cabecera, "$TICKETVERIFACTU$-");
    EXPECT_EQ(PerfilINI::Leer(RovorIni(), "CADENAS_COMANDEROS", "Cad_Ticket").value_or(""), "-");
    EXPECT_EQ(PerfilINI::Leer(RovorIni(), "CADENAS_COMANDEROS", "OptFormatoTicketManual").value_or(""), "0");
}

}  // namespace

namespace {

// Test printer. It records its number when loaded and raises m_error when its number equals
// m_falla. It also checks that every call arrives with reiniciar false. m_error is static, so one
// change affects every instance.
class ImpresoraDePrueba : public DefinicionImpresora {
public:
    ImpresoraDePrueba(std::vector<int>& registro, int numero, int falla) : m_registro(registro), m_numero(numero), m_falla(falla) {}
    void Cargar_Grabar_Configuracion(bool, bool reiniciar) override {
        EXPECT_FALSE(reiniciar);
        if (m_numero == m_falla) vb::Raise(m_error);
        m_registro.push_back(m_numero);
    }
    static inline int m_error = 5;

private:
    std::vector<int>& m_registro;
    int m_numero;
    int m_falla;
};

TEST_F(GruposTest, PrinterSlotsOneToNineStopAtTheFirstFailure) {
    std::vector<int> cargadas;
    int creadas = 0, falla = 0;
    // creadas is pre-incremented, so the first printer made is number 1, which lines up with slot
    // 1.
    g_NuevaImpresora = [&] { return std::make_shared<ImpresoraDePrueba>(cargadas, ++creadas, falla); };
    std::vector<std::string> mensajes;
    g_Error_Fatal = [&mensajes](const std::string& m) { mensajes.push_back(m); };
    auto vaciar = [] {
        for (auto& s : g_Impresoras) s.reset();
    };

    vaciar();
    Cargar_Grabar_Impresoras(false);
    // Slots 1 to 9 are loaded in order, and slot 0 is never filled.
    EXPECT_EQ(cargadas, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_FALSE(g_Impresoras[0]);

    vaciar();
    cargadas.clear();
    creadas = 0;
    falla = 4;
    // Printer 4 raises error 5. Printers 1 to 3 are loaded, slot 4 still holds the failing
    // printer, slot 5 is never made, and no message is shown.
    Cargar_Grabar_Impresoras(false);
    EXPECT_EQ(cargadas, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(g_Impresoras[4]);
    EXPECT_FALSE(g_Impresoras[5]) << "slots after the failure are not reached";
    EXPECT_TRUE(mensajes.empty());

    vaciar();
    creadas = 0;
    ImpresoraDePrueba::m_error = 449;
    // falla is still 4. Error 449 on a save reaches g_Error_Fatal with the reinstall message.
    Cargar_Grabar_Impresoras(true);
    EXPECT_EQ(mensajes, std::vector<std::string>{"Error interno, vuelva a instalar la aplicación"});
    ImpresoraDePrueba::m_error = 5;
    vaciar();
    // The hooks capture this test's locals, so they are cleared before those locals go away.
    g_NuevaImpresora = nullptr;
    g_Error_Fatal = nullptr;
}

// The listing templates are fixed strings and are compared literally.
TEST_F(GruposTest, SalesListingTemplates) {
    Cargar_Cadenas_Listado_Ventas();
    EXPECT_EQ(g_Cadenas_Listado_Ventas.Linea_Precio,
              "$LETRAP$$GUARDA$$VALOR$$C#6$ $GUARDA$$VALOR1$$C#-14$ $GUARDA$$VALOR2$$C#6$$ENTER$");
    EXPECT_EQ(g_Cadenas_Listado_Ventas.Titulo_Cantidad, "$LETRAGHW$INFORME CANTIDAD$ENTER$");
    EXPECT_EQ(g_Cadenas_Listado_Ventas.Linea_Precio_Cantidad_Larga,
              "$LETRAP$$GUARDA$$VALOR$$C#6$ $GUARDA$$VALOR1$$C#-25$ $GUARDA$$VALOR2$$C#6$ "
              "$GUARDA$$VALOR3$$C#3$ $GUARDA$$VALOR4$$C#6$$ENTER$");
}

}  // namespace

namespace {

// Two forked processes save different groups into the same rovor.ini 15 times each. Both groups'
// last values must survive, so each save must keep keys the other process wrote.
TEST_F(GruposTest, TwoTerminalsSavingDifferentGroupsIntoOneFileLoseNothing) {
    // The parent writes both groups' defaults before forking, so both children start from a
    // complete file.
    Cargar_Grabar_Compras(false);
    Cargar_Grabar_SMS(false);
    pid_t hijos[2];
    for (int p = 0; p < 2; ++p) {
        hijos[p] = ::fork();
        ASSERT_GE(hijos[p], 0);
        if (hijos[p] == 0) {
            for (int vuelta = 0; vuelta < 15; ++vuelta) {
                if (p == 0) {
                    g_Opc.Opt_Compras_pedir_fecha = true;
                    // Labels are on for even rounds, so after the last round, 14, they are on.
                    g_Opc.Opt_Compras_Imprimir_etiquetas = vuelta % 2 == 0;
                    Cargar_Grabar_Compras(true);
                } else {
                    g_SMS.SMS_Env_X_Telefono = "600" + std::to_string(vuelta);
                    Cargar_Grabar_SMS(true);
                }
            }
            ::_exit(0);
        }
    }
    for (pid_t h : hijos) {
        int estado = 0;
        // Waits for both children before reading, so the final file holds their last saves.
        ASSERT_EQ(::waitpid(h, &estado, 0), h);
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    }
    g_Opc = OpcionesTPV{};
    g_SMS = CuentaSMS{};
    Cargar_Grabar_Compras(false);
    Cargar_Grabar_SMS(false);
    EXPECT_TRUE(g_Opc.Opt_Compras_pedir_fecha);
    EXPECT_TRUE(g_Opc.Opt_Compras_Imprimir_etiquetas);  // the last round, 14, is even
    // The last round is 14, so the phone is "600" followed by "14".
    EXPECT_EQ(g_SMS.SMS_Env_X_Telefono, "60014");
}

}  // namespace
