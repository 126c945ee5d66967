// The terminal options load at start-up: defaults into an empty file, the checks and
// derivations of the options, and the keys that stop the load.
#include <functional>
#include <sstream>

#include "EntornoPrueba.h"
#include "app/config/Modulo_Configuracion.h"
#include "app/config/OpcionesTerminal.h"
#include "app/config/PerfilINI.h"
#include "app/config/RutasEmpresa.h"
#include "app/config/Secretos.h"
#include "app/config/ServiciosVecinos.h"
#include "platform/vb/VbError.h"

namespace {

// Resets the global option structures before each test and saves g_Vecinos, whose callbacks some
// tests replace, restoring it afterwards.
class OpcionesTerminalTest : public EntornoPrueba {
protected:
    void SetUp() override {
        EntornoPrueba::SetUp();
        m_vecinos = g_Vecinos;
        g_Opc = OpcionesTPV{};
        g_Cadenas_Ticket = Cadenas_Ticket{};
        g_Cadenas_Comanderos = Cadenas_Ticket{};
    }
    void TearDown() override {
        g_Vecinos = m_vecinos;
        EntornoPrueba::TearDown();
    }
    std::string Clave(const char* seccion, const char* clave) const {
        // Returns "<falta>" for an absent key, so a missing key can be told apart from one stored
        // empty.
        return PerfilINI::Leer(RovorIni(), seccion, clave).value_or("<falta>");
    }
    static void Reiniciar_Opciones() {
        g_Opc = OpcionesTPV{};
        g_Cadenas_Ticket = Cadenas_Ticket{};
        g_Cadenas_Comanderos = Cadenas_Ticket{};
    }
    // The file is deleted and written again only for non-empty content, so Cargar("") loads from
    // no file at all, as a first start does.
    void Cargar(const std::string& contenido) {
        std::filesystem::remove(RovorIni());
        Reiniciar_Opciones();
        if (!contenido.empty()) EscribirArchivo(RovorIni(), contenido);
        Mod_Global_Ferolt::Cargar_Opciones_Terminal();
    }
    // A load over the complete file of an earlier start with the given keys changed,
    // as a terminal starts every day (a first start writes hundreds of keys).
    const std::string& Completo() {
        // Built once per process by a first start from no file, then reused by every test, so
        // later tests skip the slow first write.
        static std::string completo;
        if (completo.empty()) {
            Cargar("");
            completo = LeerArchivo(RovorIni());
        }
        return completo;
    }
    // Restores the complete file, then applies the changes line by line. A "[X]" line selects
    // section X, and each key=value line is written into it, an empty value included. Other lines
    // are ignored.
    void CargarSobreCompleto(const std::string& cambios) {
        EscribirArchivo(RovorIni(), Completo());
        std::string seccion;
        std::istringstream in(cambios);
        for (std::string linea; std::getline(in, linea);) {
            if (linea.rfind('[', 0) == 0) {
                // For "[ADMIN]", find gives 6, so substr(1, 5) yields "ADMIN".
                seccion = linea.substr(1, linea.find(']') - 1);
            } else if (auto igual = linea.find('='); igual != std::string::npos) {
                PerfilINI::Escribir(RovorIni(), seccion, linea.substr(0, igual), linea.substr(igual + 1));
            }
        }
        // The options are reset so only values read from the file reach g_Opc.
        Reiniciar_Opciones();
        Mod_Global_Ferolt::Cargar_Opciones_Terminal();
    }
    ServiciosVecinos m_vecinos;
};

TEST_F(OpcionesTerminalTest, AnEmptyFileReceivesEveryKeyAndTheOptionsTheirDefaults) {
    Cargar("");
    const OpcionesTPV& o = g_Opc;
    // The file stores ERRORHAND empty, yet the option comes out as "3".
    EXPECT_EQ(o.ERRORHAND, "3");
    EXPECT_EQ(o.IDLocal, "0001");
    EXPECT_TRUE(o.g_AlwaysOnTop);
    EXPECT_EQ(o.Cadena_Vale, "$LETRAGHW$ VALE$ENTER$$ENTER$$LETRAP$IMPORTE=$VENTATTOT$ $ENTER$$ENTER$");
    // The file stores OptCancelarImpresora as -1, but the option is forced to false.
    EXPECT_FALSE(o.OptCancelarImpresora) << "printing switched on at start wins";
    // Six pairs of a space and CR LF, one pair per feed line, as the "feed of 2" case below gives
    // two.
    EXPECT_EQ(o.Cadena_Espacios_Funciones, " \r\n \r\n \r\n \r\n \r\n \r\n");
    EXPECT_EQ(o.Grid_Aditivos_Columnas, 4);
    EXPECT_EQ(o.Opt_Numero_Copias_Ticket_Pedido, 2);
    EXPECT_EQ(o.OptMaxMesa, 999);
    EXPECT_EQ(o.OptMaxDigCant, 3);
    EXPECT_TRUE(o.g_Articulos_Defectuosos);
    EXPECT_EQ(o.Moneda_Trabajo_Decimales, 2);
    EXPECT_EQ(o.Moneda_Trabajo_Simbolo_Decimal_Imprimir, ",");
    EXPECT_EQ(o.Dispensador, -1);
    EXPECT_EQ(o.Numero_de_Lineas_Por_Pagina_Formato[3], 20);
    EXPECT_EQ(o.Numero_de_Lineas_Por_Pagina_Formato[6], 0);
    EXPECT_EQ(o.Funcion_Antes_Z_3, "200345");
    EXPECT_EQ(o.OptServicioDefecto, vb::Currency::FromLong(10));
    EXPECT_EQ(o.optAutoventaArtFilas, 8);
    EXPECT_EQ(o.SeparacionPLUValor, "999");
    EXPECT_EQ(o.OPT_Marbeno_Pago_QR_Texto, "$ENTER$$LETRAG$$ENTER$Pago en:$ENTER$");
    EXPECT_EQ(o.Activar_Gestion_Clave, "");

    // Stored values may differ from the options read above: ERRORHAND is empty here, and
    // OptMultiImpresion is written as the word FALSO.
    const struct {
        const char* seccion;
        const char* clave;
        const char* valor;
    } claves[] = {
        {"ADMIN", "ERRORHAND", ""},
        {"OPCIONESAVANZADAS", "g_AlwaysOnTop", "-1"},
        {"GENERAL", "IDLocal", "0001"},
        {"OPCIONES", "OptCancelarImpresora", "-1"},
        {"OPCIONES", "OptProgramaInicial", "1"},
        {"OPCIONES", "Opt_Numero_Copias_Ticket_Recoge_Cerrar", "2"},
        {"Rutas", "RutaGestionInOut", "https://www.tillora.es/gestion"},
        {"OPCIONES", "OptMultiImpresion", "FALSO"},  // written as the boolean's word
        {"OPCIONES", "OptSuperAgrupar", "0"},
        {"OPCIONES", "No_Preguntar", "0"},
        {"OPCIONES", "Moneda_Trabajo_Simbolo", ""},
        {"OPCIONES", "Moneda_Trabajo_Simbolo_Decimal_Imprimir", ""},
        {"APARATOS", "CaracteresVisor", "20"},
        {"OPCIONES", "Numero_de_Copias_Formato5", "1"},
        {"FUNCIONES", "Funcion_Antes_Z_3", "200345"},
        {"FUNCIONES", "Funcion_Copias_3", "1"},
        {"OPCIONES", "optAutoventaPorcentParaFamilias", "20"},
        {"OPCIONES", "OptServicioDefecto", "10"},
        {"OPCIONES_PUNTIMAX", "Opt_Asignar_Cliente_al_recargar_tarjeta", "-1"},
        {"OPCIONES", "SeparacionPLUValor", "999"},
        {"OPCIONES", "Activar_Gestion_Clave", ""},
        {"OPCIONES", "g_Id_Cliguid_Defecto", ""},
        {"OPCIONES", "OPT_Marbeno_Conectar ", "-1"},
        {"Mis_Datos_SMS", "SMS_Remitente", "Tillora TPV SMS"},
        {"CADENAS_COMANDEROS", "OptFormatoTicketManual", "0"},
        {"APARATOS", "OptTipoBalanza", "3"},
        {"Entradas", "IDSRVEntradas", "0001"},
    };
    for (const auto& c : claves) EXPECT_EQ(Clave(c.seccion, c.clave), c.valor) << c.seccion << "/" << c.clave;

    // Missing keys are appended in reading order.
    const auto puntimax = PerfilINI::Claves(RovorIni(), "OPCIONES_PUNTIMAX");
    const std::vector<std::string> orden = {"opt_fidelizacion_descuento_rango_auto", "Opt_Sincronizar_Clientes",
                                            "Opt_Sincronizar_Clientes_Obtener", "Opt_Crear_Numero_Tarjeta_Puntos",
                                            "Opt_Asignar_Tarjeta_Puntos", "Opt_Imprimir_Carne",
                                            "Opt_Añadir_Puntos_A_Cliente_De_Venta", "Opt_Sincronizar_Clientes_Tarjeta",
                                            "Opt_Asignar_Cliente_al_recargar_tarjeta"};
    EXPECT_EQ(puntimax, orden);

    // The access codes are in the file only as hashes of the built-in defaults.
    const std::string bloqueo = Clave("ClaveBloqueo", "ClaveBloqueo");
    // Only a hash of the built-in default is stored, and Coincide checks a clear code against it.
    EXPECT_TRUE(Secretos::EsProtegida(bloqueo));
    EXPECT_TRUE(Secretos::Coincide(bloqueo, g_ClavesPorDefecto.ClaveBloqueo));
    EXPECT_TRUE(Secretos::Coincide(Clave("OPCIONES", "OptActivarClave900500Clv"),
                                   g_ClavesPorDefecto.OptActivarClave900500Clv));
    // The option holds the stored hash, not the clear code.
    EXPECT_EQ(o.ClaveBloqueo, bloqueo);

    // A second start finds everything and changes nothing.
    const std::string primera = LeerArchivo(RovorIni());
    Reiniciar_Opciones();
    Mod_Global_Ferolt::Cargar_Opciones_Terminal();
    // A second load from the file the first one wrote leaves it byte for byte unchanged.
    EXPECT_EQ(LeerArchivo(RovorIni()), primera);
}

// One check: a name for the failure trace, INI changes for CargarSobreCompleto, and assertions on
// the loaded options.
struct Caso {
    const char* nombre;
    std::string ini;
    std::function<void(const OpcionesTPV&)> comprobar;
};

TEST_F(OpcionesTerminalTest, StoredValuesAreCheckedAndDerived) {
    // As the cases show, ERRORHAND falls back to "3" for 7, -1 or abc, and accepts 2. IDLocal 12
    // is padded to four digits, while X1 gives "1". Dispensador 5 with an initial 3 yields -3, and
    // both empty give -1. A lone "-" as the neck string loads empty.
    const Caso casos[] = {
        {"handshake 7", "[ADMIN]\nERRORHAND=7\n", [](const OpcionesTPV& o) { EXPECT_EQ(o.ERRORHAND, "3"); }},
        {"handshake -1", "[ADMIN]\nERRORHAND=-1\n", [](const OpcionesTPV& o) { EXPECT_EQ(o.ERRORHAND, "3"); }},
        {"handshake abc", "[ADMIN]\nERRORHAND=abc\n", [](const OpcionesTPV& o) { EXPECT_EQ(o.ERRORHAND, "3"); }},
        {"handshake 2", "[ADMIN]\nERRORHAND=2\n", [](const OpcionesTPV& o) { EXPECT_EQ(o.ERRORHAND, "2"); }},
        {"local 12", "[GENERAL]\nIDLocal=12\n", [](const OpcionesTPV& o) { EXPECT_EQ(o.IDLocal, "0012"); }},
        {"local X1", "[GENERAL]\nIDLocal=X1\n", [](const OpcionesTPV& o) { EXPECT_EQ(o.IDLocal, "1"); }},
        {"boolean words", "[OPCIONES]\nOptActivarSonidos=verdadero\nOptApareceFecha=FALSO\n",
         [](const OpcionesTPV& o) {
             EXPECT_TRUE(o.OptActivarSonidos);
             EXPECT_FALSE(o.OptApareceFecha);
         }},
        {"ticket copies", "[OPCIONES]\nOpt_Numero_Copias_Ticket=0\nOpt_Numero_Copias_Factura=9\n"
                          "Opt_Numero_Copias_Ticket_Pedido=-3\nOpt_Numero_Copias_Ticket_Salida=7\n"
                          "Opt_Numero_Copias_Ticket_Cerrar=x\nOpt_Numero_Copias_Ticket_Recoge_Pedido=0\n",
         [](const OpcionesTPV& o) {
             // Copy counts are kept to 5 at most. A ticket or invoice needs at least 1, so 0 or x
             // gives 1, while order copies may be 0 and -3 becomes 0.
             EXPECT_EQ(o.Opt_Numero_Copias_Ticket, 1);
             EXPECT_EQ(o.Opt_Numero_Copias_Factura, 5);
             EXPECT_EQ(o.Opt_Numero_Copias_Ticket_Pedido, 0);
             EXPECT_EQ(o.Opt_Numero_Copias_Ticket_Salida, 5);
             EXPECT_EQ(o.Opt_Numero_Copias_Ticket_Cerrar, 1);
             EXPECT_EQ(o.Opt_Numero_Copias_Ticket_Recoge_Pedido, 0);
         }},
        {"feed of 2", "[OPCIONES]\nOptNumeroDeEspaciosDespuesFunciones=2\n",
         [](const OpcionesTPV& o) { EXPECT_EQ(o.Cadena_Espacios_Funciones, " \r\n \r\n"); }},
        {"feed of 0", "[OPCIONES]\nOptNumeroDeEspaciosDespuesFunciones=0\n",
         [](const OpcionesTPV& o) { EXPECT_EQ(o.Cadena_Espacios_Funciones, ""); }},
        {"no ticket printer", "[OPCIONES]\nOptImpresoraDeTickets=0\nOptImprimeAlFinal=0\n",
         [](const OpcionesTPV& o) { EXPECT_TRUE(o.OptImprimeAlFinal); }},
        {"quantity digits 1", "[OPCIONES]\nOptMaxDigCant=1\n",
         [](const OpcionesTPV& o) { EXPECT_EQ(o.OptMaxDigCant, 3); }},
        {"quantity digits 6", "[OPCIONES]\nOptMaxDigCant=6\n",
         [](const OpcionesTPV& o) { EXPECT_EQ(o.OptMaxDigCant, 6); }},
        {"diners follow", "[OPCIONES]\nOptPersonasEnMesa=-1\nOptPersonasEnMesaFinalVenta=\n",
         [](const OpcionesTPV& o) { EXPECT_TRUE(o.OptPersonasEnMesaFinalVenta); }},
        {"counter position", "[OPCIONES]\nDispensador=5\nDispensadorInicial=3\n",
         [](const OpcionesTPV& o) { EXPECT_EQ(o.Dispensador, -3); }},
        {"counter keys missing", "[OPCIONES]\nDispensador=\nDispensadorInicial=\n",
         [](const OpcionesTPV& o) { EXPECT_EQ(o.Dispensador, -1); }},
        {"counter position 0", "[OPCIONES]\nDispensador=0\n", [](const OpcionesTPV& o) { EXPECT_EQ(o.Dispensador, 0); }},
        {"display width", "[APARATOS]\nCaracteresVisor=40\n",
         [](const OpcionesTPV& o) { EXPECT_EQ(o.CaracteresVisor, 40); }},
        {"display width abc", "[APARATOS]\nCaracteresVisor=abc\n",
         [](const OpcionesTPV& o) { EXPECT_EQ(o.CaracteresVisor, 0); }},
        {"button list", "[OPCIONES]\nNum_Filas_DBLC=x\nNum_Colum_DBLC=6\n",
         [](const OpcionesTPV& o) {
             // A non-number row count falls back to 4, while a valid column count is kept.
             EXPECT_EQ(o.Num_Filas_DBLC, 4);
             EXPECT_EQ(o.Num_Colum_DBLC, 6);
         }},
        {"self-service rows abc", "[OPCIONES]\noptAutoventaArtFilas=x\n",
         [](const OpcionesTPV& o) { EXPECT_EQ(o.optAutoventaArtFilas, 0); }},
        {"rooms", "[OPCIONES]\nOpt_Salones=-1\nOpt_Volver_a_Vista_Mesas_con_Esc=0\n",
         [](const OpcionesTPV& o) { EXPECT_TRUE(o.Opt_Volver_a_Vista_Mesas_con_Esc); }},
        {"rooms and quick view", "[OPCIONES]\nOpt_Salones=-1\nopt_ver_Mesas_Rapido=-1\nopt_ver_Mesas_Grande=-1\n",
         [](const OpcionesTPV& o) {
             // With rooms on, the quick table view switches off return-with-Esc, the large view
             // and the visual switch-off.
             EXPECT_FALSE(o.Opt_Volver_a_Vista_Mesas_con_Esc);
             EXPECT_FALSE(o.opt_ver_Mesas_Grande);
             EXPECT_FALSE(o.Opt_Apaga_Visual_Mesas);
         }},
        {"PLU separation", "[OPCIONES]\nSeparacionPLUValor=10;20;30\n",
         [](const OpcionesTPV& o) {
             // The semicolons become commas, and the converted value is written back to the file.
             EXPECT_EQ(o.SeparacionPLUValor, "10,20,30");
             EXPECT_EQ(PerfilINI::Leer(Mod_Global_Ferolt::INI_Principal().RutaArchivo(), "OPCIONES",
                                       "SeparacionPLUValor")
                           .value_or(""),
                       "10,20,30");
         }},
        {"empty neck", "[CADENAS]\nCad_Cuello=-\n",
         [](const OpcionesTPV&) { EXPECT_EQ(g_Cadenas_Ticket.Cad_Cuello, ""); }},
    };
    // Each case starts from the complete file plus its own changes; SCOPED_TRACE adds the case
    // name to any failure.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        CargarSobreCompleto(c.ini);
        c.comprobar(g_Opc);
    }
}

TEST_F(OpcionesTerminalTest, RewrittenAndForcedValuesReachTheFile) {
    CargarSobreCompleto("[OPCIONES]\nOptActivarSonidos=VERDADERO\nOptCancelarImpresora=-1\n");
    // The word VERDADERO is written back as -1.
    EXPECT_EQ(Clave("OPCIONES", "OptActivarSonidos"), "-1");
    EXPECT_EQ(Clave("OPCIONES", "OptCancelarImpresora"), "-1") << "the forced option is not saved";

    // When the kitchen profile check returns true, multi-printing and super grouping are forced on
    // whatever the file holds.
    g_Vecinos.Es_Perfil_Cocina = [] { return true; };
    CargarSobreCompleto("[OPCIONES]\nOptMultiImpresion=0\nOptSuperAgrupar=\n");
    EXPECT_TRUE(g_Opc.OptMultiImpresion);
    EXPECT_TRUE(g_Opc.OptSuperAgrupar);
    // The forced value of OptSuperAgrupar is written to the file as -1.
    EXPECT_EQ(Clave("OPCIONES", "OptSuperAgrupar"), "-1");
    ArchivoINI& ini = Mod_Global_Ferolt::INI_Principal();
    vb::Variant v;
    bool multi = false;
    // A boolean read of the stored OptMultiImpresion sets multi.
    ini.Cargar_Valor(v, vb::Variant(), "OptMultiImpresion", "OPCIONES", true, multi, false);
    EXPECT_TRUE(multi) << "the forced value reaches the file in a form a boolean read accepts";
}

TEST_F(OpcionesTerminalTest, ClearAccessCodesAreHashedOnTheirFirstRead) {
    CargarSobreCompleto("[ClaveBloqueo]\nClaveBloqueo=9876\n[OPCIONES]\nActivar_Gestion_Clave=gerente\n");
    const std::string bloqueo = Clave("ClaveBloqueo", "ClaveBloqueo");
    // The clear code is replaced by a hash that matches 9876 and not 1234.
    EXPECT_NE(bloqueo, "9876");
    EXPECT_TRUE(Secretos::Coincide(bloqueo, "9876"));
    EXPECT_FALSE(Secretos::Coincide(bloqueo, "1234"));
    EXPECT_TRUE(Secretos::Coincide(g_Opc.Activar_Gestion_Clave, "gerente"));
    // The clear management code appears nowhere in the file.
    EXPECT_EQ(LeerArchivo(RovorIni()).find("gerente"), std::string::npos);
}

TEST_F(OpcionesTerminalTest, ANonNumberInAnUncheckedNumberKeyEndsTheLoadThere) {
    std::filesystem::remove(RovorIni());
    // 99999 is not accepted for this key, and the load throws VbError there. Keys read after it
    // are never added to the file.
    EscribirArchivo(RovorIni(), "[OPCIONES]\nOptNumeroDeEspaciosDespuesFunciones=99999\n");
    EXPECT_THROW(Mod_Global_Ferolt::Cargar_Opciones_Terminal(), vb::VbError);
    EXPECT_EQ(Clave("OPCIONES", "Opt_Aditivos_Columnas"), "<falta>") << "later keys are not reached";

    EXPECT_THROW(CargarSobreCompleto("[OPCIONES]\nMoneda_Trabajo_Decimales=dos\n"), vb::VbError);
    // The options were reset before this load, so Dispensador keeps 0 rather than the -1 a full
    // load gives.
    EXPECT_EQ(g_Opc.Dispensador, 0) << "options after the key keep their initial value";
}

TEST_F(OpcionesTerminalTest, DebugSwitchTurnsTheTerminalLogOn) {
    // Builds the complete file first if still pending, so that start runs before the callbacks are
    // replaced and adds no line.
    Completo();
    std::vector<std::string> lineas;
    g_Vecinos.Leer_Flag_Debug = [] { return true; };
    g_Vecinos.Log_TPV = [&lineas](const std::string& l) { lineas.push_back(l); };
    CargarSobreCompleto("");
    // With the debug flag on, a load logs exactly this one line through Log_TPV.
    EXPECT_EQ(lineas, std::vector<std::string>{"INICIO DEL TERMINAL"});
}

}  // namespace
