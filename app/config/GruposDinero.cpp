// Cashless cards and wallet, money vouchers, admission tickets and the loyalty account.
// These groups use the plain reads (LeeValorVariable) and writes (EscribeValor).
#include "app/config/ArchivoINI.h"
#include "app/config/Auxiliares.h"
#include "app/config/LectorOpciones.h"
#include "app/config/Modulo_Configuracion.h"
#include "app/config/RutasEmpresa.h"
#include "app/config/ServiciosVecinos.h"
#include "platform/vb/CodePage.h"
#include "platform/vb/Convert.h"
#include "platform/vb/VbError.h"

namespace Modulo_Configuracion {
namespace {

using Mod_Global_Ferolt::INI_Principal;

// Marks a token that unscrambled with the right key.
constexpr std::string_view kMarcaToken = "TK1";

// Plano reads each key as a Variant of a given type code through LectorOpciones::Variable, then
// converts it. An empty Variant or a VbError during conversion returns false, 0 or the empty text,
// not the key's text default. Writes go straight to ArchivoINI::EscribeValor, and the caller picks
// the boolean form by choosing Palabra or MenosUno.
class Plano {
public:
    explicit Plano(ArchivoINI& ini) : m_ini(ini) {}
    bool Bool(std::string_view sec, std::string_view clave, std::string_view defecto) {
        return Convertir(Leer(sec, clave, 11, defecto), [](const vb::Variant& v) { return vb::CBool(v); }, false);
    }
    std::int32_t Numero(std::string_view sec, std::string_view clave, std::string_view defecto) {
        return Convertir(Leer(sec, clave, 3, defecto), [](const vb::Variant& v) { return vb::CLng(v); }, 0);
    }
    std::string Texto(std::string_view sec, std::string_view clave, std::string_view defecto) {
        return Convertir(Leer(sec, clave, 8, defecto), [](const vb::Variant& v) { return vb::CStr(v); }, std::string());
    }
    // Saved as the platform's boolean word.
    void Palabra(std::string_view sec, std::string_view clave, bool v) { m_ini.EscribeValor(sec, clave, vb::Variant(v)); }
    // Saved as -1 or 0.
    void MenosUno(std::string_view sec, std::string_view clave, bool v) {
        m_ini.EscribeValor(sec, clave, vb::Variant(v), false, true);
    }
    void Escribir(std::string_view sec, std::string_view clave, const vb::Variant& v) { m_ini.EscribeValor(sec, clave, v); }

private:
    vb::Variant Leer(std::string_view sec, std::string_view clave, std::int32_t tipo, std::string_view defecto) {
        return LectorOpciones(m_ini).Variable(sec, clave, tipo, defecto);
    }
    template <class T, class F>
    static T Convertir(const vb::Variant& v, F&& f, T si_falla) {
        // The empty case and a failed conversion both give si_falla, so an unreadable key does not
        // throw out of a load.
        if (v.IsEmpty()) return si_falla;
        try {
            return f(v);
        } catch (const vb::VbError&) {
            return si_falla;
        }
    }
    ArchivoINI& m_ini;
};

// Cycles the key over the data byte by byte: with key "ab", the bytes are XORed with a, b, a, b
// and so on. Applying it twice with the same key returns the input, which is how Desrevolver
// undoes Revolver. An empty key gives the empty text, not the unchanged data.
std::string XorBytes(std::string datos, const std::string& clave) {
    if (clave.empty()) return {};
    for (std::size_t i = 0; i < datos.size(); ++i) datos[i] = static_cast<char>(datos[i] ^ clave[i % clave.size()]);
    return datos;
}

// The scrambled form of a service token: marker + token, XOR the cloud link token,
// in Base64. An empty cloud link token gives the empty text.
std::string Revolver(const std::string& token) {
    // The key is the cloud link token in Cp1252, so g_Opc.solvanter_link_SHA must already hold its
    // value; Cargar_Grabar_Servidor_Android is where it is loaded.
    const std::string clave = vb::ToCodePage(g_Opc.solvanter_link_SHA, vb::CodePage::Cp1252);
    // The marker is always included, so with a non-empty key even an empty service token gives a
    // non-empty stored form.
    std::string mezclado = XorBytes(vb::ToCodePage(std::string(kMarcaToken) + token, vb::CodePage::Cp1252), clave);
    return mezclado.empty() ? std::string() : config_aux::Base64DeBytes(mezclado);
}

// The token back, or nothing when the stored form does not unscramble to the marker.
void Desrevolver(const std::string& guardado, std::string& token) {
    const std::string clave = vb::ToCodePage(g_Opc.solvanter_link_SHA, vb::CodePage::Cp1252);
    // Base64 is undone first, then the XOR. The marker check at the start rejects a stored form
    // made with a different cloud link token.
    std::string claro = XorBytes(config_aux::BytesDeBase64(guardado), clave);
    // When the marker is missing, token keeps what it held before, so a changed or empty cloud
    // link token leaves the previous in-memory tokens in place.
    if (claro.rfind(kMarcaToken, 0) == 0) token = vb::FromCodePage(claro.substr(kMarcaToken.size()), vb::CodePage::Cp1252);
}

// When cashless cards are on with neither NFC nor QR, QR is switched on, so at least one medium is
// set whenever cashless is enabled after this runs.
void ReglaMedios(OpcionesTPV& o) {
    if (o.Opt_Tarjeta_Dinero_Cashless && !o.Opt_Tarjeta_Dinero_Cashless_NFC && !o.Opt_Tarjeta_Dinero_Cashless_QR)
        o.Opt_Tarjeta_Dinero_Cashless_QR = true;
}

}  // namespace

// The flag means save. Both directions end by starting the NFC reader with the cashless token as
// it stands after this call.
void Cargar_Grabar_Cashless(bool grabar) {
    ArchivoINI& ini = INI_Principal();
    Plano p(ini);
    OpcionesTPV& o = g_Opc;
    const char* S = "OPCIONES";
    // Service tokens are credentials sent to peers: kept (scrambled) in the secrets file.
    if (grabar) {
        ini.GrabarSecreto(S, "cashlesstoken", Revolver(o.cashlesstoken));
        ini.GrabarSecreto(S, "waylettoken", Revolver(o.waylettoken));
        p.Palabra(S, "waylettokenproduction", o.waylettokenproduction);
        p.Escribir(S, "waylet_commerceId", vb::Variant(o.waylet_commerceId));
        // Applied before the flags are written, so the file never stores cashless on with both
        // media off.
        ReglaMedios(o);
        p.Palabra(S, "Opt_Recargas_Activar", o.Opt_Recargas_Activar);
        p.Palabra(S, "Opt_Tarjeta_Dinero_Cashless", o.Opt_Tarjeta_Dinero_Cashless);
        p.Palabra(S, "Opt_Tarjeta_Dinero_Cashless_NFC", o.Opt_Tarjeta_Dinero_Cashless_NFC);
        p.Palabra(S, "Opt_Tarjeta_Dinero_Cashless_QR", o.Opt_Tarjeta_Dinero_Cashless_QR);
        p.Palabra(S, "Opt_Tarjeta_Dinero_Cashless_QR_recarga", o.Opt_Tarjeta_Dinero_Cashless_QR_recarga);
        p.Palabra(S, "Opt_Tarjeta_Dinero_Cashless_QR_nuevo", o.Opt_Tarjeta_Dinero_Cashless_QR_nuevo);
        p.Escribir(S, "Opt_Tarjeta_Dinero_Cashless_Opt_Etiqueta_Defecto",
                   vb::Variant::Long(o.Opt_Tarjeta_Dinero_Cashless_Opt_Etiqueta_Defecto));
        p.Escribir(S, "Id_forma_pago_dinero_interno", vb::Variant::Long(o.Id_forma_pago_dinero_interno));
        // This flag is written as -1/0, while the neighbouring flags use the platform word.
        p.MenosUno(S, "Opt_Tarjeta_Dinero_Validar", o.Opt_Tarjeta_Dinero_Validar);
        p.Escribir(S, "OPT_Dinero_Familia", vb::Variant(o.OPT_Dinero_Familia));
    } else {
        Desrevolver(ini.CargarSecreto(S, "cashlesstoken", ""), o.cashlesstoken);
        Desrevolver(ini.CargarSecreto(S, "waylettoken", ""), o.waylettoken);
        o.waylettokenproduction = p.Bool(S, "waylettokenproduction", "0");
        o.waylet_commerceId = p.Texto(S, "waylet_commerceId", "");
        o.Opt_Recargas_Activar = p.Bool(S, "Opt_Recargas_Activar", "0");
        o.Opt_Tarjeta_Dinero_Cashless = p.Bool(S, "Opt_Tarjeta_Dinero_Cashless", "0");
        o.Opt_Tarjeta_Dinero_Cashless_NFC = p.Bool(S, "Opt_Tarjeta_Dinero_Cashless_NFC", "0");
        o.Opt_Tarjeta_Dinero_Cashless_QR = p.Bool(S, "Opt_Tarjeta_Dinero_Cashless_QR", "0");
        o.Opt_Tarjeta_Dinero_Cashless_QR_recarga = p.Bool(S, "Opt_Tarjeta_Dinero_Cashless_QR_recarga", "0");
        o.Opt_Tarjeta_Dinero_Cashless_QR_nuevo = p.Bool(S, "Opt_Tarjeta_Dinero_Cashless_QR_nuevo", "0");
        o.Opt_Tarjeta_Dinero_Cashless_Opt_Etiqueta_Defecto =
            p.Numero(S, "Opt_Tarjeta_Dinero_Cashless_Opt_Etiqueta_Defecto", "0");
        // Applied after QR is read, so a file with cashless on and both media off loads with QR
        // on.
        ReglaMedios(o);
        o.Opt_Tarjeta_Dinero_Validar = p.Bool(S, "Opt_Tarjeta_Dinero_Validar", "0");
        o.Id_forma_pago_dinero_interno = p.Numero(S, "Id_forma_pago_dinero_interno", "0");
        o.OPT_Dinero_Familia = p.Texto(S, "OPT_Dinero_Familia", "DINERO_INTERNO");
    }
    g_Vecinos.Arrancar_Lector_NFC(o.cashlesstoken);
}

// The flag means save. Cadena_Dinero lives in section Dinero, the rest in OPCIONES.
void Cargar_Grabar_Vales_Dinero(bool grabar) {
    ArchivoINI& ini = INI_Principal();
    Plano p(ini);
    OpcionesTPV& o = g_Opc;
    if (grabar) {
        p.MenosUno("OPCIONES", "Opt_Dinero_Validar", o.Opt_Dinero_Validar);
        p.Escribir("Dinero", "Cadena_Dinero", vb::Variant(o.Cadena_Dinero));
        p.Escribir("OPCIONES", "Opt_Dinero_Validez_Dias", vb::Variant::Long(o.Opt_Dinero_Validez_Dias));
        p.Escribir("OPCIONES", "Opt_Dinero_Vales_Copias", vb::Variant::Long(o.Opt_Dinero_Vales_Copias));
    } else {
        // This one flag is read through LectorOpciones rather than Plano, with false as its
        // default.
        LectorOpciones(ini).Bool("OPCIONES", "Opt_Dinero_Validar", false, o.Opt_Dinero_Validar);
        // The default passed is the current in-memory text, but an empty or unconvertible read
        // still yields the empty text through Plano.
        o.Cadena_Dinero = p.Texto("Dinero", "Cadena_Dinero", o.Cadena_Dinero);
        o.Opt_Dinero_Validez_Dias = p.Numero("OPCIONES", "Opt_Dinero_Validez_Dias", "30");
        o.Opt_Dinero_Vales_Copias = p.Numero("OPCIONES", "Opt_Dinero_Vales_Copias", "2");
    }
}

// OptPuntimaxActivo is written and read here as well as in Cargar_Grabar_Puntimax, under the same
// key, so whichever runs last decides the in-memory value.
void Cargar_Grabar_Entradas(bool grabar) {
    Plano p(INI_Principal());
    OpcionesTPV& o = g_Opc;
    const char* S = "OPCIONES";
    if (grabar) {
        p.Palabra(S, "OptPuntimaxActivo", o.OptPuntimaxActivo);
        p.MenosUno(S, "Opt_Entradas_Activar", o.Opt_Entradas_Activar);
        p.Escribir(S, "Opt_Entradas_Validez_Dias", vb::Variant::Long(o.Opt_Entradas_Validez_Dias));
        p.MenosUno(S, "Opt_Entradas_Validar", o.Opt_Entradas_Validar);
        p.MenosUno(S, "Opt_Entradas_Validar_Sin_Chk", o.Opt_Entradas_Validar_Sin_Chk);
        p.MenosUno(S, "Opt_Entradas_AutoValidarAcceso", o.Opt_Entradas_AutoValidarAcceso);
        p.MenosUno(S, "Opt_Enviar_Entradas_De_fichero_auto", o.Opt_Enviar_Entradas_De_fichero_auto);
        p.Escribir(S, "Opt_Enviar_Entradas_De_fichero_auto_Ruta", vb::Variant(o.Opt_Enviar_Entradas_De_fichero_auto_Ruta));
        p.Escribir("Entradas", "IDSRVEntradas", vb::Variant(o.IDSRVEntradas));
    } else {
        o.OptPuntimaxActivo = p.Bool(S, "OptPuntimaxActivo", "0");
        o.Opt_Entradas_Activar = p.Bool(S, "Opt_Entradas_Activar", "0");
        o.Opt_Entradas_Validez_Dias = p.Numero(S, "Opt_Entradas_Validez_Dias", "30");
        o.Opt_Entradas_Validar = p.Bool(S, "Opt_Entradas_Validar", "0");
        o.Opt_Entradas_Validar_Sin_Chk = p.Bool(S, "Opt_Entradas_Validar_Sin_Chk", "0");
        o.Opt_Entradas_AutoValidarAcceso = p.Bool(S, "Opt_Entradas_AutoValidarAcceso", "0");
        o.Opt_Enviar_Entradas_De_fichero_auto = p.Bool(S, "Opt_Enviar_Entradas_De_fichero_auto", "0");
        o.Opt_Enviar_Entradas_De_fichero_auto_Ruta = p.Texto(S, "Opt_Enviar_Entradas_De_fichero_auto_Ruta",
                                                             Mod_Global_Ferolt::Ruta_Servidor(true) + "envio_entradas");
        o.IDSRVEntradas = p.Texto("Entradas", "IDSRVEntradas", "0001");
    }
}

// The user name stays in the main file. The password and the service token go to the secrets file
// as they are, without the scrambling used for the cashless tokens.
void Cargar_Grabar_Puntimax(bool grabar) {
    ArchivoINI& ini = INI_Principal();
    Plano p(ini);
    OpcionesTPV& o = g_Opc;
    const char* S = "OPCIONES";
    if (grabar) {
        p.Palabra(S, "OptPuntimaxActivo", o.OptPuntimaxActivo);
        p.Escribir(S, "OptRutaPuntimaxUsuario", vb::Variant(o.OptRutaPuntimaxUsuario));
        ini.GrabarSecreto(S, "OptRutaPuntimaxContraseña", o.OptRutaPuntimaxContraseña);
        ini.GrabarSecreto(S, "PuntimaxToken", o.PuntimaxToken);
    } else {
        o.OptPuntimaxActivo = p.Bool(S, "OptPuntimaxActivo", "0");
        o.OptRutaPuntimaxUsuario = p.Texto(S, "OptRutaPuntimaxUsuario", "");
        o.OptRutaPuntimaxContraseña = ini.CargarSecreto(S, "OptRutaPuntimaxContraseña", "");
        o.PuntimaxToken = ini.CargarSecreto(S, "PuntimaxToken", "");
    }
}

}  // namespace Modulo_Configuracion
