/*
 * Loads and saves the settings that start the point of sale: database locations, distributor and
 * TCP/IP options, and display texts, all read from or written to the main INI file through small
 * helpers. Carga_DBS is the startup path: it reads the paths into g_Rutas, generates each missing
 * role database through the schema hook, creates the global clsPizza with a bitmask of databases
 * to open, runs the optional steps in g_PasosCarga and then clears leftover rows of the
 * open-tables database. Crear_Camarero_Cero and Limpiar_Aditivos_Por_Mesa act on that global
 * object and do nothing without it. Most steps that can fail are wrapped so that one failure does
 * not stop the rest.
 */
#include "data/ArchINI_Bases.h"

#include <filesystem>

#include "app/config/ArchivoINI.h"
#include "app/config/OpcionesTPV.h"
#include "app/config/RutasEmpresa.h"
#include "data/ModActualizaBase.h"
#include "data/clsPizza.h"
#include "platform/vb/Convert.h"
#include "platform/vb/VbError.h"
#include "util/Servicios.h"
#include "util/modGFApp.h"
#include "util/modGFArchFunciones.h"

namespace ArchINI {

namespace {

// Every read and write goes to the INI returned by Mod_Global_Ferolt::INI_Principal.
ArchivoINI& Ini() { return Mod_Global_Ferolt::INI_Principal(); }

// Reads one text value, falling back to defecto; ruta and reiniciar go straight to Cargar_Valor,
// and the variant is turned into text through NzStr.
std::string Texto(std::string_view clave, std::string_view seccion, std::string_view defecto, bool ruta = false,
                  bool reiniciar = false) {
    vb::Variant v;
    bool b = false;
    Ini().Cargar_Valor(v, vb::Variant(std::string(defecto)), clave, seccion, false, b, false, ruta, reiniciar);
    return vb::NzStr(v);
}

// Reads into valor when grabar is false and writes it when true; a write leaves valor unchanged.
void TextoRW(bool grabar, std::string& valor, std::string_view clave, std::string_view seccion) {
    vb::Variant v(valor);
    bool b = false;
    Ini().CargarGrabar(grabar, v, vb::Variant(valor), clave, seccion, false, b, false);
    if (!grabar) valor = vb::NzStr(v);
}

// The boolean travels in b rather than in the variant, and on a read b's result is copied back to
// valor.
void BoolRW(bool grabar, bool& valor, std::string_view clave, std::string_view seccion) {
    vb::Variant v;
    bool b = valor;
    Ini().CargarGrabar(grabar, v, vb::Variant(), clave, seccion, true, b, valor);
    if (!grabar) valor = b;
}

// Strips one trailing slash or backslash: "C:\TPV\Destino\" becomes "C:\TPV\Destino"; a second one
// would stay.
std::string SinBarraFinal(std::string t) {
    if (!t.empty() && (t.back() == '/' || t.back() == '\\')) t.pop_back();
    return t;
}

// Runs one step and swallows any exception, so a failing step is skipped and the next one still
// runs.
template <class F>
void Paso(F&& body) {
    try {
        body();
    } catch (...) {
    }
}

}  // namespace

bool Carga_DBS() {
    try {
        {
            // Initialised with empty arguments and destroyed at the end of the block, before any
            // path is read.
            clsPizzaCfg cfg;
            cfg.Inicializar({}, {});
        }
        const std::string tpv = Mod_Global_Ferolt::Ruta_TPV(true);
        const std::string servidor = Mod_Global_Ferolt::Ruta_Servidor(true);
        auto& r = g_Rutas;
        // Defaults are folders under the TPV path; a value in the INI takes precedence.
        r.LugarDestino = SinBarraFinal(Texto("LugarDestino", "Bases", tpv + "Destino"));
        r.LugarDestinoP = SinBarraFinal(Texto("LugarDestinoP", "Bases", tpv + "DestinoP"));
        // The two destination folders must differ: if the stored LugarDestinoP equals
        // LugarDestino, it is read again with reiniciar set; the D and DP pair gets the same
        // treatment.
        if (r.LugarDestinoP == r.LugarDestino)
            r.LugarDestinoP = SinBarraFinal(Texto("LugarDestinoP", "Bases", tpv + "DestinoP", false, true));
        r.LugarDestinoD = SinBarraFinal(Texto("LugarDestinoD", "Bases", tpv + "DestinoD"));
        r.LugarDestinoDP = SinBarraFinal(Texto("LugarDestinoDP", "Bases", tpv + "DestinoDP"));
        if (r.LugarDestinoDP == r.LugarDestinoD)
            r.LugarDestinoDP = SinBarraFinal(Texto("LugarDestinoDP", "Bases", tpv + "DestinoDP", false, true));
        // Kept with any trailing separator, unlike the destination folders.
        r.LugarBasesAAbrir = Texto("LugarBasesAAbrir", "Bases", tpv + "Destino");
        // Read without the ruta flag, unlike the other database paths below.
        r.Base_Mesas = Texto("Base_Mesas", "Bases", servidor + "Mesas.mdb");
        r.Base_Ventas = Texto("Base_Ventas", "Bases", servidor + "Ventas.mdb", true);
        r.Base_Ventap = Texto("Base_Ventap", "Bases", servidor + "Ventap.mdb", true);
        r.Base_Tpv = Texto("Base_Tpv", "Bases", tpv + "tpv.mdb", true);
        r.Base_Clientes = Texto("Base_Clientes", "Bases", servidor + "Clientes.mdb", true);
        r.Base_Almacenes = Texto("Base_Almacenes", "Bases", servidor + "Almacenes.mdb", true);
        r.Base_Salones = Texto("Base_Salones", "Bases", servidor + "Salones.mdb", true);
        modGFApp::gfApp_TrazaPaso("");

        const bool stock = g_Opc.Opt_Control_de_Stock;
        // One entry per role database: its path, its kind and whether it must be generated now.
        struct Falta { std::string ruta; int tipo; bool generar; };
        auto existe = [](const std::string& p) { return modGFArchFunciones::gfArch_ExisteArchivo(p); };
        std::vector<Falta> bases = {
            {r.Base_Tpv, TipoBase::kTPV,
             !existe(r.Base_Tpv) || !existe(modGFArchFunciones::gfArch_Carpeta(r.Base_Tpv, true) + "prgtactil1.mdb")},
            {r.Base_Salones, TipoBase::kSalones, !existe(r.Base_Salones)},
            {r.Base_Ventas, TipoBase::kVentas, !existe(r.Base_Ventas)},
            {r.Base_Mesas, TipoBase::kMesas, !existe(r.Base_Mesas)},
            {r.Base_Clientes, TipoBase::kClientes, !existe(r.Base_Clientes)},
        };
        // The stock database is checked only when stock control is on.
        if (stock) bases.push_back({r.Base_Almacenes, TipoBase::kAlmacenes, !existe(r.Base_Almacenes)});
        for (const auto& b : bases) {
            if (!b.generar) continue;
            if (g_PasosCarga.Splash)
                g_PasosCarga.Splash(Servicios::Traducir("No se encuentra") + (b.tipo == TipoBase::kClientes ? "" : " ") + b.ruta,
                                    Servicios::Traducir("Generando base de datos.") + "\r\n" + b.ruta);
            // Both the splash and the generator are optional hooks; with no generator set, the
            // missing file stays missing and loading goes on.
            if (clsPizza::Esquema.Generar_Base) clsPizza::Esquema.Generar_Base(b.tipo, b.ruta);
        }
        modGFApp::gfApp_TrazaPaso("Inicio base pizza");
        PizzaGlobal() = std::make_shared<clsPizza>();
        // Starting set of databases to open, widened below with one flag for each enabled option.
        std::int32_t carga = 0x4063;
        if (stock) carga |= CargaBases::kAlmacenes;
        if (g_Opc.OptMultiImpresion) carga |= CargaBases::kImpresoras;
        if (g_Opc.OptPuntimaxActivo || g_Opc.Opt_Tarjeta_Dinero_Cashless) carga |= CargaBases::kCashless;
        PizzaGlobal()->Inicializar(Ini().NombreArchivo(), false, &carga, Ini().NombreArchivo(), false, false);
        r.LugarMultiimpresion = Texto("LugarMultiimpresion", "Bases", SinBarraFinal(servidor));
        modGFApp::gfApp_TrazaPaso("Fin DBs");
        modGFApp::gfApp_TrazaPaso("RC Iniciado");
        modGFApp::gfApp_TrazaPaso("PreActulizar clientes");
        if (g_PasosCarga.Actualizar_Clientes_Guid) g_PasosCarga.Actualizar_Clientes_Guid();
        modGFApp::gfApp_TrazaPaso("PostActulizar clientes");
        modGFApp::gfApp_TrazaPaso("PreRecarga Recordsets");
        // Without a hook, the module's own reload runs instead.
        if (g_PasosCarga.Recargar_Recordsets_TPV)
            g_PasosCarga.Recargar_Recordsets_TPV(false);
        else
            ModActualizaBase::Recargar_Recordsets_TPV(false);
        modGFApp::gfApp_TrazaPaso("PosRecarga Recordsets");
    } catch (const vb::VbError& e) {
        if (g_PasosCarga.Gestion_Error_Inicio) g_PasosCarga.Gestion_Error_Inicio("Carga_DBS", e.Description());
        vb::ReportTrapped("ArchINI::Carga_DBS", e);
        return false;
    } catch (const std::exception& e) {
        if (g_PasosCarga.Gestion_Error_Inicio) g_PasosCarga.Gestion_Error_Inicio("Carga_DBS", e.what());
        return false;
    }
    // Leftovers of the open-tables database; failures are passed over.
    if (auto mesas = PizzaGlobal() ? PizzaGlobal()->DBMesas() : nullptr) {
        // Dispenser number to clear: -1 when both the current and the initial dispenser are 0,
        // otherwise the current one; Dispensador 0 with DispensadorInicial 3 clears number 0.
        const std::int32_t n = g_Opc.Dispensador == 0 && g_Opc.DispensadorInicial == 0 ? -1 : g_Opc.Dispensador;
        const std::string numero = jet::QuoteLiteral(std::to_string(n));
        // Null prices become 0 first; the additives of this dispenser's tables are deleted before
        // the tables, because the subquery finds them through those mesas rows.
        mesas->ExecuteSQL("Update AditivosPorMesa set Precio=0 where isnull (precio)");
        mesas->ExecuteSQL("Delete * from AditivosPorMesa where idd in (select IDD from mesas where numero=" + numero + ")");
        mesas->ExecuteSQL("Delete * from mesas where numero=" + numero);
    }
    return true;
}

void Crear_Camarero_Cero() {
    auto p = PizzaGlobal();
    if (!p || !p->DBTPV()) return;
    auto& db = *p->DBTPV();
    // Runs once: a VerDatMin of 2 or more means waiter 0 is already set up, and the variable is
    // set to 2 at the end.
    if (db.ValorVariableNumerica("VerDatMin", false) >= vb::Currency(2)) return;
    // Any existing waiter 0 is deleted first, so the check below normally finds no row and the
    // insert runs.
    db.ExecuteSQL("Delete * from TCAMARERO where id_camarero=0");
    if (!db.UtilExisteDato("TCAMARERO", "ID_CAMARERO", vb::Variant(0))) {
        db.ExecuteSQL("INSERT INTO TCAMARERO (ID_CAMARERO,ID_CAMARERO_TIPO,Id_Grupo,CODCAMARERO, NOMBRECAMARERO,NOMBRE,"
                      "orden,invisible,pass) VALUES (0,0,0,'0','NO','NO',0,0,'')");
        Paso([&] {
            // The new row is read back and each null field filled: type 19 gets 0, any other type
            // an empty string; every field is its own step, so one refused value does not stop the
            // rest.
            auto rs = db.OpenRSDAO("select * from tcamarero where id_camarero=0");
            if (!rs || rs->Eof()) return;
            rs->Edit();
            for (const auto& f : rs->Fields())
                if (f->Value().IsNull())
                    Paso([&] { f->Value(static_cast<int>(f->Type()) == 19 ? vb::Variant(0) : vb::Variant(std::string())); });
            rs->Update();
        });
    }
    // Written even when the insert was skipped.
    db.ValorVariableNumerica("VerDatMin", false, vb::Currency(2));
}

// The same keys and section serve reading and writing, so one function works in both directions.
void Cargar_Grabar_Distribuidor(bool grabar) {
    auto& d = g_Distribuidor;
    BoolRW(grabar, d.FWD_Enviar, "FWD_Enviar", "Distribuidor");
    TextoRW(grabar, d.FWD_Enviar_To, "FWD_Enviar_To", "Distribuidor");
    BoolRW(grabar, d.FWD_Recibir, "FWD_Recibir", "Distribuidor");
    TextoRW(grabar, d.Mail_Gestor, "Mail_Gestor", "Distribuidor");
    BoolRW(grabar, d.Opt_X, "Opt_X", "Distribuidor");
    BoolRW(grabar, d.Opt_Z, "Opt_Z", "Distribuidor");
}

void Cargar_Grabar_TCPIP(bool grabar) {
    auto& t = g_TCPIP;
    if (grabar) {
        Ini().EscribeValor("TCPIPCfg", "InetIp4Byte", vb::Variant(t.InetIp4Byte));
        Ini().EscribeValor("TCPIPCfg", "InetIpRouterInternet", vb::Variant(t.InetIpRouterInternet));
        Ini().EscribeValor("TCPIPCfg", "InetIPRouterWifi", vb::Variant(t.InetIPRouterWifi));
        Ini().EscribeValor("TCPIPCfg", "InetIpPrinter", vb::Variant(t.InetIpPrinter));
        Ini().EscribeValor("TCPIPCfg", "InetIpPrinter2", vb::Variant(t.InetIpPrinter2));
        Ini().EscribeValor("TCPIPCfg", "InetIpDNS1", vb::Variant(t.InetIpDNS1));
        return;
    }
    // The default router comes from the optional RouterAdaptador hook, and is empty without it.
    std::string router = RouterAdaptador ? RouterAdaptador() : std::string();
    try {
        // A non-numeric value makes CLng throw and leaves InetIp4Byte as it was; the default is
        // "101".
        t.InetIp4Byte = vb::CLng(vb::Variant(Texto("InetIP4Byte", "TCPIPCfg", "101")));
    } catch (...) {
    }
    t.InetIpRouterInternet = Texto("InetIpRouterInternet", "TCPIPCfg", router);
    t.InetIPRouterWifi = Texto("InetIPRouterWifi", "TCPIPCfg", "");
    t.InetIpPrinter = Texto("InetIpPrinter", "TCPIPCfg", "");
    t.InetIpPrinter2 = Texto("InetIpPrinter2", "TCPIPCfg", "");
    t.InetIpDNS1 = Texto("InetIpDNS1", "TCPIPCfg", "");
}

void Limpiar_Aditivos_Por_Mesa() {
    auto p = PizzaGlobal();
    if (!p || !p->DBMesas()) return;
    // Removes additive rows whose table no longer exists in MESAS.
    p->DBMesas()->ExecuteSQL("DELETE * From aDITIVOSPORMESA WHERE aDITIVOSPORMESA.IDD NOT IN (SELECT IDD FROM MESAS)");
}

// R is passed as reiniciar to every INI read below.
void Cargar_Grabar_Textos_Especiales(bool R) {
    auto& t = g_Textos;
    auto tr = [](std::string_view s) { return Servicios::Traducir(s); };
    Paso([&] {
        // Base words by working mode: 0 gives BARRA, MESA and PEDIDO, 1 and 2 give MOSTRADOR, DISP
        // and PEDIDO, and any other mode keeps the current texts.
        switch (g_Opc.Opt_Modo_Funcionamiento) {
            case 0:
                t.TXT_Valor_Barra = "BARRA";
                t.TXT_Valor_Mesa = "MESA";
                t.TXT_Valor_Domicilio = "PEDIDO";
                break;
            case 1:
            case 2:
                t.TXT_Valor_Barra = "MOSTRADOR";
                t.TXT_Valor_Mesa = "DISP";
                t.TXT_Valor_Domicilio = "PEDIDO";
                break;
            default: break;
        }
    });
    Paso([&] {
        // Translated before they serve as defaults for the INI reads below.
        t.TXT_Valor_Proforma = tr("PROFORMA");
        t.TXT_Valor_Barra = tr(t.TXT_Valor_Barra);
        t.TXT_Valor_Domicilio = tr(t.TXT_Valor_Domicilio);
        t.TXT_Valor_Mesa = tr(t.TXT_Valor_Mesa);
    });
    // Each read is its own step, so a failing key keeps the field's current value.
    auto carga = [&](std::string& destino, std::string_view clave, std::string_view seccion, const std::string& defecto) {
        Paso([&] { destino = Texto(clave, seccion, defecto, false, R); });
    };
    carga(t.TXT_Valor_Proforma, "TXT_Valor_Proforma", "Textos_Especiales", t.TXT_Valor_Proforma);
    carga(t.TXT_Valor_Barra, "TXT_Valor_Barra", "Textos_Especiales", t.TXT_Valor_Barra);
    carga(t.TXT_Valor_Domicilio, "TXT_Valor_Domicilio", "Textos_Especiales", t.TXT_Valor_Domicilio);
    carga(t.TXT_Valor_Mesa, "TXT_Valor_Mesa", "Textos_Especiales", t.TXT_Valor_Mesa);
    // Defaults built from MarcaEdicion; TxTProximoCliente also appends VersionPrincipal right
    // after "TPV" with no space.
    carga(t.TxTInicio, "TxTInicio", "FUNCIONES", MarcaEdicion + " TPV");
    carga(t.TxTProximoCliente, "TxTProximoCliente", "GENERAL", MarcaEdicion + " TPV" + std::to_string(VersionPrincipal));
    carga(t.Opt_PLU_add_Mesa, "Opt_PLU_add_Mesa", "GENERAL", "");
    // Opt_PLU_add_Mesa, Aditivos_Con and Aditivos_Sin are translated again after loading, so a
    // stored untranslated word is shown translated.
    Paso([&] { t.Opt_PLU_add_Mesa = tr(t.Opt_PLU_add_Mesa); });
    carga(t.Tipo_De_Letra_General, "Tipo_De_Letra_General", "Tipos_de_Letra", FuenteImpresora ? FuenteImpresora() : "");
    Paso([&] {
        // The size replaces the current value only when numeric; the default "15" gives 15.
        const std::string tam = Texto("Tipo_De_Letra_General_Tamaño", "Tipos_de_Letra", "15", false, R);
        if (vb::IsNumeric(vb::Variant(tam))) t.Tipo_De_Letra_General_Tamano = vb::Currency(vb::CLng(vb::Variant(tam)));
    });
    carga(t.Aditivos_Con, "ZorArarir_DimeCadena_Aditivos_Con", "GENERAL", tr("CON"));
    Paso([&] { t.Aditivos_Con = tr(t.Aditivos_Con); });
    carga(t.Aditivos_Sin, "ZorArarir_DimeCadena_Aditivos_Sin", "GENERAL", tr("SIN"));
    Paso([&] { t.Aditivos_Sin = tr(t.Aditivos_Sin); });
    // The default comes from a default-constructed TextosEspeciales.
    carga(t.APP_Externa, "APP_Externa", "ADMIN", TextosEspeciales{}.APP_Externa);
}

}  // namespace ArchINI
