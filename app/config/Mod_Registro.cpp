/*
 * Keeps registry-like keys and per-application settings in profile files. A registry key becomes a
 * section "ROOT\path" of Almacenes::RegistroMaquina(), with values stored as "sz:" text or
 * "dword:" numbers beside an "@" marker. Per-application settings go to the ConfiguracionUsuario
 * file of "FEROLT\<name>". On top of them sit persistent counters: each Toca_ call raises and
 * stores its counter and compares it with the COMPACTA interval, until a Reiniciar_ call stores 0
 * again.
 */
#include "app/config/Mod_Registro.h"

#include <cstdio>
#include <memory>

#include "app/config/Almacenes.h"
#include "app/config/ArchivoINI.h"
#include "app/config/PerfilINI.h"
#include "platform/vb/Convert.h"
#include "platform/vb/OleDate.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

namespace Mod_Registro {
namespace {

ArchivoINI& Perfil() {
    static ArchivoINI perfil;  // no file name: the machine profile
    return perfil;
}

// An out-of-range value falls back to HKEY_LOCAL_MACHINE.
std::string NombreRaiz(ClaveRaiz raiz) {
    switch (raiz) {
        case ClaveRaiz::HKEY_CLASSES_ROOT: return "HKEY_CLASSES_ROOT";
        case ClaveRaiz::HKEY_CURRENT_USER: return "HKEY_CURRENT_USER";
        case ClaveRaiz::HKEY_LOCAL_MACHINE: return "HKEY_LOCAL_MACHINE";
        case ClaveRaiz::HKEY_USERS: return "HKEY_USERS";
    }
    return "HKEY_LOCAL_MACHINE";
}

// Each key path is one section: "HKEY_LOCAL_MACHINE\Software\FEROLT\App\X".
std::string Seccion(ClaveRaiz raiz, std::string_view ruta) {
    // Slashes become backslashes and the outer ones are stripped, so "/Software/X/" and
    // "Software\X" name one section.
    std::string r = vb::Replace(ruta, "/", "\\");
    while (!r.empty() && r.back() == '\\') r.pop_back();
    while (!r.empty() && r.front() == '\\') r.erase(0, 1);
    return NombreRaiz(raiz) + "\\" + r;
}

// The value that marks that a key exists (a key may hold no value of its own).
constexpr std::string_view kMarcaClave = "@";

std::string RutaApp(std::string_view subclave) { return "Software\\FEROLT\\App\\" + std::string(subclave); }

// Slashes in the name become '_' so that it stays one path component: "Caja/1" gives
// "FEROLT\Caja_1".
std::string Aplicacion(std::string_view aplicacion) {
    std::string a(aplicacion);
    for (char& c : a)
        if (c == '\\' || c == '/') c = '_';
    return "FEROLT\\" + a;
}

// vb::Val reads the leading number, so "12abc" gives 12. Values outside the 32-bit range, and NaN,
// give 0, and fractions are truncated toward zero.
std::int32_t Numero(const std::string& texto) {
    double v = vb::Val(std::string_view(texto));
    if (!(v > -2147483648.0 && v < 2147483647.0)) return 0;
    return static_cast<std::int32_t>(v);
}

// Passing -1 returns the stored COMPACTA value, or stores and returns 10 when there is none. The
// compaction and backup counters share this interval.
std::int32_t Intervalo(std::string_view aplicacion) {
    std::int32_t i = -1;
    return Numero(Intervalo_Compactacion(aplicacion, i));
}

std::string FechaTexto(vb::OleDate d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.Day(), d.Month(), d.Year());
    return buf;
}

// Exactly three fields are required, since a trailing character makes sscanf return 4. The final
// day check rejects dates that DateSerial rolls over, such as "31/02/..." landing in March.
bool LeerFecha(const std::string& texto, vb::OleDate& out) {
    int d = 0, m = 0, y = 0;
    char resto = 0;
    if (std::sscanf(texto.c_str(), "%d/%d/%d%c", &d, &m, &y, &resto) != 3) return false;
    if (m < 1 || m > 12 || d < 1 || d > 31 || y < 100 || y > 9999) return false;
    out = vb::DateSerial(y, m, d);
    return out.Day() == d;
}

}  // namespace

bool Grabar_Valor_App(std::string_view seccion, std::string_view clave, const vb::Variant& valor) {
    return vb::Trap("Grabar_Valor_App", false, [&] { return Perfil().EscribeValor(seccion, clave, valor); });
}

vb::Variant Leer_Valor_App(std::string_view seccion, std::string_view clave, const vb::Variant& defecto,
                           std::int32_t conversion) {
    return vb::Trap("Leer_Valor_App", defecto, [&] {
        return Perfil().LeeValor(seccion, clave, conversion, vb::CStr(defecto), false, false, true, false, false);
    });
}

// A missing section or value, or an unknown prefix, gives defecto. Text after "sz:" is cut at its
// first NUL, "dword:42" gives Long 42 narrowed from 64 bits, and an unparsable number gives an
// empty string rather than defecto.
vb::Variant Leer_Valor_Registro(ClaveRaiz raiz, std::string_view ruta, std::string_view nombre,
                                const vb::Variant& defecto) {
    const auto archivo = Almacenes::RegistroMaquina();
    const std::string sec = Seccion(raiz, ruta);
    if (!PerfilINI::ExisteSeccion(archivo, sec)) return defecto;
    auto v = PerfilINI::Leer(archivo, sec, nombre);
    if (!v) return defecto;
    if (v->rfind("sz:", 0) == 0) {
        std::string t = v->substr(3);
        if (auto nul = t.find('\0'); nul != std::string::npos) t.resize(nul);
        return vb::Variant(t);
    }
    if (v->rfind("dword:", 0) == 0) {
        try {
            return vb::Variant::Long(static_cast<std::int32_t>(std::stoll(v->substr(6))));
        } catch (const std::exception&) {
            return vb::Variant("");
        }
    }
    return defecto;
}

void Grabar_Valor_Registro(ClaveRaiz raiz, std::string_view ruta, std::string_view nombre, const vb::Variant& valor) {
    vb::TrapVoid("Grabar_Valor_Registro", [&] {
        std::string guardado;
        // Numbers and numeric strings are stored as dword through CLng and the rest as trimmed
        // text: "007" becomes "dword:7" and " abc " becomes "sz:abc".
        if (valor.IsNumber() || (valor.IsString() && vb::IsNumeric(valor)))
            guardado = "dword:" + std::to_string(vb::CLng(valor));
        else
            guardado = "sz:" + vb::Trim(vb::CStr(valor));
        const auto archivo = Almacenes::RegistroMaquina();
        const std::string sec = Seccion(raiz, ruta);
        // A new key first gets the "@" entry so it is recorded as existing, as
        // Crear_Clave_Registro does.
        if (!PerfilINI::ExisteSeccion(archivo, sec)) PerfilINI::Escribir(archivo, sec, kMarcaClave, "");
        PerfilINI::Escribir(archivo, sec, nombre, guardado);
    });
}

void Crear_Clave_Registro(ClaveRaiz raiz, std::string_view ruta) {
    const auto archivo = Almacenes::RegistroMaquina();
    const std::string sec = Seccion(raiz, ruta);
    if (!PerfilINI::ExisteSeccion(archivo, sec)) PerfilINI::Escribir(archivo, sec, kMarcaClave, "");
}

bool Existe_Clave_Registro(ClaveRaiz raiz, std::string_view ruta) {
    return PerfilINI::ExisteSeccion(Almacenes::RegistroMaquina(), Seccion(raiz, ruta));
}

void Borrar_Valor_Registro(ClaveRaiz raiz, std::string_view ruta, std::string_view nombre) {
    // Deleting from a missing key does nothing.
    if (Existe_Clave_Registro(raiz, ruta)) PerfilINI::Borrar(Almacenes::RegistroMaquina(), Seccion(raiz, ruta), nombre);
}

std::string Leer_Registro_App(std::string_view subclave, std::string_view nombre) {
    // The key is created first, so reading a missing one leaves it behind with its "@" entry; a
    // missing value reads as "".
    Crear_Clave_Registro(ClaveRaiz::HKEY_LOCAL_MACHINE, RutaApp(subclave));
    vb::Variant v = Leer_Valor_Registro(ClaveRaiz::HKEY_LOCAL_MACHINE, RutaApp(subclave), nombre, vb::Variant(""));
    return vb::Trap("Leer_Registro_App", std::string(), [&] { return vb::CStr(v); });
}

void Grabar_Registro_App(std::string_view subclave, std::string_view nombre, const vb::Variant& valor) {
    Crear_Clave_Registro(ClaveRaiz::HKEY_LOCAL_MACHINE, RutaApp(subclave));
    Grabar_Valor_Registro(ClaveRaiz::HKEY_LOCAL_MACHINE, RutaApp(subclave), nombre, valor);
}

std::string Leer_Ajuste(std::string_view aplicacion, std::string_view seccion, std::string_view clave,
                        std::string_view defecto) {
    // Only a missing value gives defecto; a stored empty text comes back empty.
    auto v = PerfilINI::Leer(Almacenes::ConfiguracionUsuario(Aplicacion(aplicacion)), seccion, clave);
    return v ? *v : std::string(defecto);
}

void Grabar_Ajuste(std::string_view aplicacion, std::string_view seccion, std::string_view clave,
                   std::string_view valor) {
    PerfilINI::Escribir(Almacenes::ConfiguracionUsuario(Aplicacion(aplicacion)), seccion, clave, valor);
}

std::string Leer_Informacion_App(std::string_view aplicacion, std::string_view clave) {
    return Leer_Ajuste(aplicacion, "INFORMACION", clave);
}

std::string Ruta_Instalacion_App(std::string_view aplicacion, std::string& ruta) {
    // A non-empty ruta is stored and returned; an empty one is filled from the stored path.
    if (!ruta.empty()) {
        Grabar_Ajuste(aplicacion, "INSTALACION", "RUTA", ruta);
        return ruta;
    }
    ruta = Leer_Ajuste(aplicacion, "INSTALACION", "RUTA");
    return ruta;
}

void Grabar_Ventana_App(std::string_view aplicacion, std::int64_t hwnd, std::int32_t ancho, std::int32_t alto) {
    Grabar_Ajuste(aplicacion, "UTILIZACION", "HDN", std::to_string(hwnd));
    Grabar_Ajuste(aplicacion, "UTILIZACION", "WIDTH", std::to_string(ancho));
    Grabar_Ajuste(aplicacion, "UTILIZACION", "HEIGHT", std::to_string(alto));
}

std::string Intervalo_Compactacion(std::string_view aplicacion, std::int32_t& intervalo) {
    std::string guardado = Leer_Ajuste(aplicacion, "UTILIZACION", "COMPACTA");
    // A negative intervalo returns the stored text when there is one and leaves intervalo
    // untouched. Otherwise -1 becomes 10, and the value is stored and returned, so 5 overwrites
    // the setting with "5".
    if (!guardado.empty() && intervalo < 0) return guardado;
    if (intervalo == -1) intervalo = 10;
    Grabar_Ajuste(aplicacion, "UTILIZACION", "COMPACTA", std::to_string(intervalo));
    return std::to_string(intervalo);
}

bool Toca_Compactar(std::string_view aplicacion) {
    // A missing counter reads as 0, so the first call stores 1. With interval 10 the tenth call
    // returns true, and every later call does too until Reiniciar_Compactacion stores 0.
    std::int32_t voy = Numero(Leer_Ajuste(aplicacion, "UTILIZACION", "COMPACTA_VOY")) + 1;
    Grabar_Ajuste(aplicacion, "UTILIZACION", "COMPACTA_VOY", std::to_string(voy));
    return voy >= Intervalo(aplicacion);
}

void Reiniciar_Compactacion(std::string_view aplicacion) { Grabar_Ajuste(aplicacion, "UTILIZACION", "COMPACTA_VOY", "0"); }

bool Toca_Copia(std::string_view aplicacion) {
    // The same rule applied to COPIASEG VOY, measured against the COMPACTA interval.
    std::int32_t voy = Numero(Leer_Ajuste(aplicacion, "COPIASEG", "VOY")) + 1;
    Grabar_Ajuste(aplicacion, "COPIASEG", "VOY", std::to_string(voy));
    return voy >= Intervalo(aplicacion);
}

void Reiniciar_Copia(std::string_view aplicacion) { Grabar_Ajuste(aplicacion, "COPIASEG", "VOY", "0"); }

std::int32_t Copia_Actual(std::string_view aplicacion) {
    std::string t = Leer_Ajuste(aplicacion, "COPIASEG", "COPIAVOY");
    return vb::IsNumeric(vb::Variant(t)) ? Numero(t) : 0;
}

std::int32_t Siguiente_Copia(std::string_view aplicacion) {
    std::string t = Leer_Ajuste(aplicacion, "COPIASEG", "COPIAVOY");
    // Rotates over 0 to the interval inclusive. With interval 10, a stored "10" becomes 11, which
    // exceeds 10, so 0 is stored; a missing or non-numeric value also gives 0.
    std::int32_t n = vb::IsNumeric(vb::Variant(t)) ? Numero(t) + 1 : 0;
    if (n > Intervalo(aplicacion)) n = 0;
    Grabar_Ajuste(aplicacion, "COPIASEG", "COPIAVOY", std::to_string(n));
    return n;
}

bool Toca_Copia_Seguridad(std::string_view aplicacion) {
    return vb::Trap("Toca_Copia_Seguridad", false, [&] {
        const vb::OleDate hoy = vb::Date();
        std::string t = Leer_Ajuste(aplicacion, "COPIASSEGURIDAD", "ULTFECHACOPIA");
        // With no date stored yet, today is stored and a backup is due at once.
        if (t.empty()) {
            Grabar_Ajuste(aplicacion, "COPIASSEGURIDAD", "ULTFECHACOPIA", FechaTexto(hoy));
            return true;
        }
        vb::OleDate ultima;
        // An unreadable date returns false and is never rewritten, so it stays false while the
        // text stays unreadable.
        if (!LeerFecha(t, ultima)) return false;
        // Counts whole days through DatePart: a last copy 11 days back is due and today is stored,
        // while 10 days back is not due.
        const double dias = hoy.DatePart().Serial() - ultima.DatePart().Serial();
        if (dias > 10) {
            Grabar_Ajuste(aplicacion, "COPIASSEGURIDAD", "ULTFECHACOPIA", FechaTexto(hoy));
            return true;
        }
        return false;
    });
}

}  // namespace Mod_Registro
