// Handheld server settings and the settings of the devices attached to the terminal:
// scale, drink-dosing unit, card terminal, magnetic-stripe reader, smart cash machine.
#include <cmath>

#include "app/config/ArchivoINI.h"
#include "app/config/Cls_Android_Device.h"
#include "app/config/LectorOpciones.h"
#include "app/config/Modulo_Configuracion.h"
#include "app/config/RutasEmpresa.h"
#include "app/config/ServiciosVecinos.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

namespace Modulo_Configuracion {
namespace {

using Mod_Global_Ferolt::INI_Principal;

// Loads through Cargar_Valor and saves through EscribeValor (booleans as -1/0).
class Grupo {
public:
    // Grupo binds one settings file to one direction. With grabar true, every call writes the
    // field's current value and ignores the default. With it false, every call reads the key into
    // the field through the embedded LectorOpciones. One sequence of calls therefore serves both
    // load and save, as long as the key names match on both paths.
    Grupo(ArchivoINI& ini, bool grabar) : m_ini(ini), m_l(ini), m_grabar(grabar) {}
    void B(std::string_view sec, std::string_view clave, bool defecto, bool& v) {
        if (m_grabar)
            m_ini.EscribeValor(sec, clave, vb::Variant(v), false, true);
        else
            m_l.Bool(sec, clave, defecto, v);
    }
    void T(std::string_view sec, std::string_view clave, std::string_view defecto, std::string& v) {
        if (m_grabar)
            m_ini.EscribeValor(sec, clave, vb::Variant(v));
        else
            m_l.Texto(sec, clave, defecto, v);
    }
    // The default is passed as text, the form LectorOpciones::Numero takes; a save writes the
    // field as a Long.
    void N(std::string_view sec, std::string_view clave, std::string_view defecto, std::int32_t& v) {
        if (m_grabar)
            m_ini.EscribeValor(sec, clave, vb::Variant::Long(v));
        else
            m_l.Numero(sec, clave, defecto, v);
    }
    // A model number: the absolute value of a numeric text, rounded half to even; else the fallback.
    void Modelo(std::string_view sec, std::string_view clave, std::int32_t defecto, std::int32_t& v) {
        if (m_grabar) {
            m_ini.EscribeValor(sec, clave, vb::Variant::Long(v));
            return;
        }
        // The key is read as text first, so a non-numeric value falls back to defecto instead of
        // failing a numeric conversion.
        std::string texto;
        m_l.Texto(sec, clave, std::to_string(defecto), texto);
        v = defecto;
        // For example, "-2.5" gives fabs 2.5 and CLng 2, "3.5" gives 4, and "abc" fails IsNumeric
        // and keeps defecto. A conversion that throws VbError also keeps defecto.
        if (vb::IsNumeric(vb::Variant(texto))) {
            try {
                v = vb::CLng(vb::Variant(std::fabs(vb::CDbl(vb::Variant(texto)))));
            } catch (const vb::VbError&) {
                v = defecto;
            }
        }
    }
    // Gives callers the underlying reader for keys that need GEntero or Variable rather than the
    // typed helpers.
    LectorOpciones& L() { return m_l; }

private:
    ArchivoINI& m_ini;
    LectorOpciones m_l;
    bool m_grabar;
};

}  // namespace

// Here the flag means load, so it is inverted for GBool, whose first argument means save. A
// missing key loads as true.
void Cargar_Grabar_Anular_Mesa_Vacia(bool cargar) {
    LectorOpciones(INI_Principal()).GBool(!cargar, "GeneralKolmet", "KMT_AnularMesaAlBorrarTodo", true,
                                          g_Opc.KMT_AnularMesaAlBorrarTodo);
}

// Each device sits in its own section ANDROID_n and in g_Dispositivos_Android under key_n, both
// numbered from 1, so section numbers and collection keys must stay in step.
void Cargar_Grabar_Android(bool grabar) {
    if (!g_Dispositivos_Android) g_Dispositivos_Android = std::make_shared<CollEx>();
    CollEx& lista = *g_Dispositivos_Android;
    LectorOpciones l(INI_Principal());
    // Lists every key of one device once, so load and save stay symmetric; a new device field
    // needs only one line here.
    auto claves = [&](Cls_Android_Device& d, const std::string& seccion) {
        l.GTexto(grabar, seccion, "ID", "", d.Android_Id);
        l.GTexto(grabar, seccion, "UUID", "Esperando dispositivo", d.Android_Uuid);
        l.GEntero(grabar, seccion, "ID_TPV", 0, d.Android_IdTPV);
        l.GTexto(grabar, seccion, "Nombre", "Esperando dispositivo", d.Android_Nombre);
        l.GEntero(grabar, seccion, "Impresora", 0, d.Android_Id_impresora);
        l.GBool(grabar, seccion, "ImpresoraLocal", false, d.Android_Impresora_Local);
        l.GBool(grabar, seccion, "Android_Formato_Principal", false, d.Android_Formato_Principal);
        l.GBool(grabar, seccion, "Android_Enviar_Corte_Papel", false, d.Android_Enviar_Corte_Papel);
        l.GTexto(grabar, seccion, "cajon", "", d.Android_cajon);
    };
    if (grabar) {
        // Saving walks key_1 to key_count. An item that is not a Cls_Android_Device object is
        // replaced by a fresh record, so its section is rewritten with that record's values rather
        // than skipped.
        const std::int32_t total = lista.count();
        for (std::int32_t n = 1; n <= total; ++n) {
            const std::string clave = "key_" + std::to_string(n);
            vb::Variant item = lista.Item(vb::Variant(clave));
            auto d = item.IsObject() ? std::dynamic_pointer_cast<Cls_Android_Device>(item.AsObject()) : nullptr;
            if (!d) d = std::make_shared<Cls_Android_Device>();
            claves(*d, "ANDROID_" + std::to_string(n));
        }
        return;
    }
    // Loading has no stored count: it reads sections until one has an empty ID and n is above 10.
    // Sections 1 to 11 are therefore always read, and at least 11 records, empty ones included,
    // end up in the collection. Example: devices in sections 1 to 3 and 12 load 1 to 3, then empty
    // 4 to 11, and stop at 11, so section 12 is never read.
    for (std::int32_t n = 1;; ++n) {
        auto d = std::make_shared<Cls_Android_Device>();
        // A missing key loads its default, so the record starts from empty texts.
        d->Android_Uuid.clear();
        d->Android_Nombre.clear();
        claves(*d, "ANDROID_" + std::to_string(n));
        const std::string clave = "key_" + std::to_string(n);
        // An existing key is overwritten in place, so reloading does not duplicate entries;
        // records with higher keys than the ones read stay in the collection.
        if (lista.Exist(vb::Variant(clave)))
            lista.SetItem(vb::Variant(clave), vb::Variant(vb::ObjectRef(d)));
        else
            lista.Add(vb::Variant(vb::ObjectRef(d)), vb::Variant(clave));
        if (d->Android_Id.empty() && n > 10) break;
    }
}

// The flag means load. The empty-table option is loaded or saved first with the same flag, then
// the ANDROID section fields.
void Cargar_Grabar_Servidor_Android(bool cargar) {
    Cargar_Grabar_Anular_Mesa_Vacia(cargar);
    const bool grabar = !cargar;
    ArchivoINI& ini = INI_Principal();
    LectorOpciones l(ini);
    OpcionesTPV& o = g_Opc;
    const char* S = "ANDROID";
    l.GEntero(grabar, S, "OPT_SRV_Paquete_Cantidad", 500, o.OPT_SRV_Paquete_Cantidad);
    l.GBool(grabar, S, "OPT_SRV_Enviar_Tarifas", true, o.OPT_SRV_Enviar_Tarifas);
    l.GEntero(grabar, S, "Opt_Permitir_Cerrar_Ventas_comanderos", -1, o.Opt_Permitir_Cerrar_Ventas_comanderos);
    l.GEntero(grabar, S, "OPT_SRV_Android_Puerto", 78, o.OPT_SRV_Android_Puerto);
    l.GTexto(grabar, S, "OPT_SRV_Android_IP", "", o.OPT_SRV_Android_IP);
    l.GTexto(grabar, S, "solvanter_link_Number", "", o.solvanter_link_Number);
    // The cloud access token is sent to the cloud: kept in the secrets file.
    if (grabar)
        ini.GrabarSecreto(S, "solvanter_link_SHA", o.solvanter_link_SHA);
    else
        o.solvanter_link_SHA = ini.CargarSecreto(S, "solvanter_link_SHA", "");
    l.GTexto(grabar, S, "solvanter_link_world_vmenu", "", o.solvanter_link_world_vmenu);
    l.GTexto(grabar, S, "android_solvanter_string", "", o.android_solvanter_string);
    l.GTexto(grabar, S, "solvanter_db_version", "0", o.solvanter_db_version);
    l.GTexto(grabar, S, "solvanter_mail", "", o.solvanter_mail);
    // This runs in both directions. An empty IP is replaced in memory by the local address; on
    // save the empty value has already been written, so the file keeps it empty and each load
    // fills it again.
    if (o.OPT_SRV_Android_IP.empty()) o.OPT_SRV_Android_IP = g_Vecinos.Direccion_IP_Local();
}

// Load and save touch the same keys in a different order. Load does frame values, flags, bar-code
// layout, port, setting and model; save does frames, setting, port, model, layout, then flags.
void Cargar_Grabar_Balanza(bool cargar) {
    ArchivoINI& ini = INI_Principal();
    Grupo g(ini, !cargar);
    OpcionesTPV& o = g_Opc;
    // Bar-code layout of weighed labels in OPCIONES: start character and digit count as text, then
    // the start position and integer and decimal widths of the price and the quantity.
    auto barras = [&] {
        g.T("OPCIONES", "Balanza_Caracter_Inicio", "20", o.Balanza_Caracter_Inicio);
        if (cargar) {
            g.T("OPCIONES", "Balanza_Digitos_BARRAS", "2", o.Balanza_Digitos_BARRAS);
        } else {
            // The digit count is held as text but written as a number: "2" is written as 2, and a
            // non-numeric text such as "x" is written as 0.
            vb::Variant digitos(o.Balanza_Digitos_BARRAS);
            ini.EscribeValor("OPCIONES", "Balanza_Digitos_BARRAS",
                             vb::Variant::Long(vb::IsNumeric(digitos) ? vb::CLng(digitos) : 0));
        }
        g.N("OPCIONES", "Balanza_Importe_Inicio", "9", o.Balanza_Importe_Inicio);
        g.N("OPCIONES", "Balanza_Importe_Enteros", "3", o.Balanza_Importe_Enteros);
        g.N("OPCIONES", "Balanza_Importe_Decimales", "2", o.Balanza_Importe_Decimales);
        g.N("OPCIONES", "Balanza_Cantidad_Inicio", "0", o.Balanza_Cantidad_Inicio);
        g.N("OPCIONES", "Balanza_Cantidad_Enteros", "2", o.Balanza_Cantidad_Enteros);
        g.N("OPCIONES", "Balanza_Cantidad_Decimales", "3", o.Balanza_Cantidad_Decimales);
    };
    auto banderas = [&] {
        g.B("OPCIONES", "OptExisteBalanza", false, o.OptExisteBalanza);
        g.B("OPCIONES", "OptBalanzaProcesarBarras", false, o.OptBalanzaProcesarBarras);
        g.B("OPCIONES", "OptBalanzaLeerPesoAuto", true, o.OptBalanzaLeerPesoAuto);
    };
    if (cargar) {
        // Reads through Variable with type code 3 and a text default. An empty result gives 0; any
        // other value goes through CLng with no catch here.
        auto trama = [&](const char* clave, const char* defecto) {
            vb::Variant v = g.L().Variable("APARATOS", clave, 3, defecto);
            return v.IsEmpty() ? 0 : vb::CLng(v);
        };
        o.Trama_Decimales = trama("Trama_Decimales", "3");
        o.Trama_Final = trama("Trama_Final", "103");
        o.Trama_Inicio = trama("Trama_Inicio", "2");
        // Right after loading, the end and start values are written back, so a file missing them
        // gains the loaded defaults; Trama_Decimales is not written back.
        ini.EscribeValor("APARATOS", "Trama_Final", vb::Variant::Long(o.Trama_Final));
        ini.EscribeValor("APARATOS", "Trama_Inicio", vb::Variant::Long(o.Trama_Inicio));
        banderas();
        barras();
        g.T("APARATOS", "BalanzaPuerto", "99", o.BalanzaPuerto);
        g.T("APARATOS", "BalanzaSetting", "9600,n,8,1", o.BalanzaSetting);
        g.Modelo("APARATOS", "OptTipoBalanza", 3, o.OptTipoBalanza);
    } else {
        ini.EscribeValor("APARATOS", "Trama_Decimales", vb::Variant::Long(o.Trama_Decimales));
        ini.EscribeValor("APARATOS", "Trama_Final", vb::Variant::Long(o.Trama_Final));
        ini.EscribeValor("APARATOS", "Trama_Inicio", vb::Variant::Long(o.Trama_Inicio));
        // On save the empty defaults are unused, because Grupo writes the current values.
        g.T("APARATOS", "BalanzaSetting", "", o.BalanzaSetting);
        g.T("APARATOS", "BalanzaPuerto", "", o.BalanzaPuerto);
        g.Modelo("APARATOS", "OptTipoBalanza", 3, o.OptTipoBalanza);
        barras();
        banderas();
    }
}

// Drink-dosing unit settings in APARATOS under the same keys in both directions. The model goes
// through Modelo, so it loads as a non-negative rounded number or 0.
void Cargar_Grabar_Dosificador(bool cargar) {
    Grupo g(INI_Principal(), !cargar);
    OpcionesTPV& o = g_Opc;
    g.B("APARATOS", "OptExisteDosificador", false, o.OptExisteDosificador);
    g.T("APARATOS", "DosificadorPuerto", "99", o.DosificadorPuerto);
    g.T("APARATOS", "DosificadorSetting", "4800,n,8,2", o.DosificadorSetting);
    g.Modelo("APARATOS", "OptTipoDosificador", 0, o.OptTipoDosificador);
}

// Unlike its siblings, this takes the settings file as an argument. All keys go to section PinPad;
// only the merchant key goes to the secrets file.
void Cargar_Grabar_PinPad(ArchivoINI& ini, bool cargar) {
    Grupo g(ini, !cargar);
    ConfigPinPad& p = g_PinPad;
    const char* S = "PinPad";
    // Read through GEntero with a numeric default, and !cargar turns the load flag into GEntero's
    // save flag.
    g.L().GEntero(!cargar, S, "Pin_Pad_Nombre_Tipo", 0, p.Pin_Pad_Nombre_Tipo);
    g.T(S, "Pin_Pad_IP", "192.168.1.155", p.Pin_Pad_IP);
    g.N(S, "Pin_Pad_IP_POrt", "2001", p.Pin_Pad_IP_POrt);
    g.T(S, "Pin_Pad_Moneda_Defecto", "978", p.Pin_Pad_Moneda_Defecto);
    g.T(S, "Pin_Pad_Comercio", "0000000000", p.Pin_Pad_Comercio);
    g.T(S, "Pin_Pad_Terminal", "1", p.Pin_Pad_Terminal);
    // The merchant key is sent to the card terminal: kept in the secrets file.
    if (cargar)
        p.Pin_Pad_Clave = ini.CargarSecreto(S, "Pin_Pad_Clave", "");
    else
        ini.GrabarSecreto(S, "Pin_Pad_Clave", p.Pin_Pad_Clave);
    g.T(S, "Pin_Pad_Puerto", "COMX:,19200,N,8,1", p.Pin_Pad_Puerto);
    g.T(S, "Pin_Pad_Version_WS", "", p.Pin_Pad_Version_WS);
    // Only a load trims surrounding spaces; a save writes the version exactly as held.
    if (cargar) p.Pin_Pad_Version_WS = vb::Trim(p.Pin_Pad_Version_WS);
    g.T(S, "Pin_Pad_Nombre_Comercio", "NOMBRE COMERCIO", p.Pin_Pad_Nombre_Comercio);
}

// Here the flag means save, the reverse of Balanza, Dosificador and PinPad, so callers must pass
// true to write.
void Cargar_Grabar_Banda_Magnetica(bool grabar) {
    Grupo g(INI_Principal(), grabar);
    OpcionesTPV& o = g_Opc;
    g.B("APARATOS", "BMS_Existe", false, o.BMS_Existe);
    g.N("APARATOS", "BMS_CommPort", "3", o.BMS_CommPort);
    g.T("APARATOS", "BMS_Setting", "19200,n,8,1", o.BMS_Setting);
    g.T("APARATOS", "BMS_Prefix", "%", o.BMS_Prefix);
    g.T("APARATOS", "BMS_Prefix_2", "?", o.BMS_Prefix_2);
}

// Smart cash machine settings in APARATOS. The flag means save, as in the magnetic reader group,
// and Grupo::B writes the booleans as -1/0.
void Cargar_Grabar_Cajon_Inteligente(bool grabar) {
    Grupo g(INI_Principal(), grabar);
    OpcionesTPV& o = g_Opc;
    const char* S = "APARATOS";
    g.B(S, "CASH_Existe", false, o.CASH_Existe);
    g.N(S, "CASH_Tipo", "11", o.CASH_Tipo);
    g.T(S, "CASH_IP", "14", o.CASH_IP);
    g.N(S, "CASH_PORT", "8092", o.CASH_PORT);
    g.N(S, "CASH_ParamHighEficiency", "0", o.CASH_ParamHighEficiency);
    g.T(S, "CASH_CONNECTOR_PATH", "C:\\cashlogy\\CashlogyConnector\\CashlogyConnector.exe", o.CASH_CONNECTOR_PATH);
    g.N(S, "CASH_VISUALIZACION", "1", o.CASH_VISUALIZACION);
    g.B(S, "CASH_VISUALIZACION_AVISAR", false, o.CASH_VISUALIZACION_AVISAR);
    g.B(S, "CASH_FAST_IN", true, o.CASH_FAST_IN);
    g.B(S, "CASH_FAST_ASYNC_IN", true, o.CASH_FAST_ASYNC_IN);
    g.B(S, "CASH_FAST_OUT", false, o.CASH_FAST_OUT);
}

}  // namespace Modulo_Configuracion
