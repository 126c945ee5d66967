/*
 * Turns Spanish screen texts into the current language. Traducir_Clave fills the placeholders and
 * derives a key with Clave_De_Texto unless one is given. It loads the language setting on first
 * use, through g_idioma_cargado, and then asks Buscar_Traduccion, which answers from g_cache or
 * falls through to Leer_Archivo_Idioma and the language file. Cargar_Idioma and Reiniciar reset
 * the shared code, file path, collect flag and cache, and each load empties the cache because its
 * entries belong to one language.
 */
#include "app/config/Mod_Idiomas.h"

#include <memory>
#include <unordered_map>

#include "app/config/ArchivoINI.h"
#include "app/config/PerfilINI.h"
#include "app/config/RutasEmpresa.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Strings.h"

namespace Mod_Idiomas {
namespace {

std::string g_archivo_idioma;  // full path of the current language file
bool g_idioma_cargado = false;
// Comes from Traducir_Idioma of the application's idioma.ini; when true, texts without a
// translation are written to lanxx.ini.
bool g_recoger_textos = false;
// Cache key (upper case: keys compare without regard to case) → translation, or the
// Spanish text when there was none.
std::unordered_map<std::string, std::string> g_cache;

// Shared by the loads; Cargar_Idioma points it first at the application's idioma.ini and then at
// the server's.
ArchivoINI& Ajustes() {
    static ArchivoINI ini;
    return ini;
}

// Characters that never take part in a key.
const std::u32string kFuera = U"'[-.:;,+*%->()/\\&$@|{}<!\u00A1\u00BF?\u00BA]";

// Replaces "{n}" by valores[n] in index order, so "Mesa {0}" with {"5"} gives "Mesa 5".
std::string Rellenar(std::string texto, const std::vector<std::string>& valores) {
    for (std::size_t n = 0; n < valores.size(); ++n)
        texto = vb::Replace(texto, "{" + std::to_string(n) + "}", valores[n]);
    return texto;
}

std::string SaltosAMarcas(std::string texto) {
    texto = vb::Replace(texto, "\n", "_10_");
    return vb::Replace(texto, "\r", "_13_");
}

// A missing value reads as empty, which callers take as no translation. Longer values are cut to
// 1023 characters, and the cheap byte size is checked before the dearer character count.
std::string LeerIdioma(const std::string& ruta, const std::string& clave) {
    std::string v = PerfilINI::Leer(ruta, "TRADUCCION", clave).value_or("");
    if (v.size() > 1023 && vb::Len(v) > 1023) v = vb::Left(v, 1023);
    return v;
}

std::string Leer_Archivo_Idioma(std::string clave, const std::string& texto) {
    if (g_archivo_idioma.empty()) return texto;
    // An '=' would end an INI key, so it is stored as "->".
    clave = vb::Replace(clave, "=", "->");
    std::string f = clave;
    // The upper-case form without acute-accented vowels is tried first, then the key as given.
    for (auto [con, sin] : {std::pair{"á", "a"}, {"é", "e"}, {"í", "i"}, {"ó", "o"}, {"ú", "u"}})
        f = vb::Replace(f, con, sin);
    f = vb::UCase(f);
    std::string valor = LeerIdioma(g_archivo_idioma, f);
    if (valor.empty()) valor = LeerIdioma(g_archivo_idioma, clave);
    if (!valor.empty()) return valor;
    if (g_recoger_textos)
        PerfilINI::Escribir(Mod_Global_Ferolt::Ruta_App(true) + "idioma/lanxx.ini", "TRADUCCION", f, texto);
    return texto;
}

std::string Buscar_Traduccion(const std::string& clave, const std::string& texto) {
    // Texts that are entirely upper case get "MM" on their cache entry, so "SALIR" and "Salir"
    // stay apart even though the entry itself is upper-cased.
    const std::string u = texto == vb::UCase(texto) ? "MM" : "";
    const std::string entrada = vb::UCase(clave + u);
    // A miss caches the Spanish text, so each entry reads the file at most once per load.
    if (auto it = g_cache.find(entrada); it != g_cache.end() && !it->second.empty()) return it->second;
    std::string r = Leer_Archivo_Idioma(clave, texto);
    g_cache[entrada] = r;
    return r;
}

}  // namespace

void Reiniciar() {
    g_Idioma_Actual.clear();
    g_archivo_idioma.clear();
    g_idioma_cargado = false;
    g_recoger_textos = false;
    g_cache.clear();
}

void Cargar_Idioma(std::string_view codigo) {
    ArchivoINI& ini = Ajustes();
    vb::Variant v;
    bool b = false;
    ini.NombreArchivo(Mod_Global_Ferolt::Ruta_App(true) + "idioma/idioma.ini");
    if (!codigo.empty()) {
        g_Idioma_Actual = std::string(codigo);
        ini.EscribeValor("Admin", "Idioma_Ini", vb::Variant(g_Idioma_Actual));
    } else {
        ini.Cargar_Valor(v, vb::Variant(""), "Idioma_Ini", "Admin", false, b, false);
        g_Idioma_Actual = vb::CStr(v);
    }
    ini.Cargar_Valor(v, vb::Variant(), "Traducir_Idioma", "Admin", true, g_recoger_textos, false);
    const std::string de_la_aplicacion = g_Idioma_Actual;

    ini.NombreArchivo(Mod_Global_Ferolt::Ruta_Servidor(true) + "idioma.ini");
    if (!codigo.empty()) {
        ini.EscribeValor("Admin", "Idioma_Ini", vb::Variant(g_Idioma_Actual));
    } else {
        v = vb::Variant("");
        ini.Cargar_Valor(v, vb::Variant(""), "Idioma_Ini", "Admin", false, b, false);
        g_Idioma_Actual = vb::CStr(v);
    }
    // A non-empty server setting wins; an empty one falls back on the application's.
    if (g_Idioma_Actual.empty()) g_Idioma_Actual = de_la_aplicacion;
    // The code is lower-cased: "EN" gives ".../idioma/lanen.lng".
    if (!g_Idioma_Actual.empty())
        g_archivo_idioma = Mod_Global_Ferolt::Ruta_App(true) + "idioma/lan" + vb::LCase(g_Idioma_Actual) + ".lng";
    g_cache.clear();
    g_idioma_cargado = true;
}

// Takes the first "#i:" (or else "#I:") up to the next '#', both included: "#i:OK#Aceptar" gives
// "#i:OK#", and a marker with no closing '#' gives empty.
std::string Marca_Icono(std::string_view texto) {
    std::size_t p = texto.find("#i:");
    if (p == std::string_view::npos) p = texto.find("#I:");
    if (p == std::string_view::npos) return {};
    std::size_t q = texto.find('#', p + 3);
    if (q == std::string_view::npos) return {};
    return std::string(texto.substr(p, q - p + 1));
}

std::string Clave_De_Texto(std::string_view texto) {
    std::string k = vb::Trim(texto);
    k = vb::Replace(k, std::string(kMarca), "");
    k = vb::Replace(k, "\n", "_10_");
    k = vb::Replace(k, "\r", "_13_");
    k = vb::Replace(k, ",", "_44_");
    k = vb::Replace(k, "\"", "");
    // Filtering by code point drops two-byte characters such as ¿ whole, so "¿Salir ahora?"
    // becomes "Salir_ahora".
    std::u32string cps = vb::ToCodePoints(k);
    std::u32string limpio;
    for (char32_t c : cps)
        if (kFuera.find(c) == std::u32string::npos) limpio += c;
    k = vb::Trim(vb::FromCodePoints(limpio));
    k = vb::Replace(k, " ", "_");
    k = vb::Replace(k, ".", "_");
    k = vb::Replace(k, "\r", "_13_");
    k = vb::Replace(k, "\n", "_10_");
    return vb::Replace(k, ",", "_44_");
}

std::string Traducir_Clave(std::string_view clave, std::string_view texto_original,
                           const std::vector<std::string>& valores) {
    if (texto_original.empty()) return {};
    const std::string r = Rellenar(std::string(texto_original), valores);
    const std::string icono = Marca_Icono(texto_original);
    std::string t(texto_original);
    if (!icono.empty()) t = vb::Replace(t, icono, "");
    std::string k = clave.empty() ? Clave_De_Texto(t) : std::string(clave);
    if (!g_idioma_cargado) Cargar_Idioma({});
    // These cases skip the lookup and return the filled text without the marker, so a later call
    // may still translate it.
    if (g_Idioma_Actual.empty() || Mod_Global_Ferolt::g_AplicacionCerrando || vb::Len(t) <= 1 ||
        vb::IsNumeric(vb::Variant(t)) || t.find(kMarca) != std::string::npos || vb::Len(k) <= 1)
        return r;
    // Drops one trailing '_', for example that of an encoded final comma: "Precio," is keyed as
    // "Precio_44".
    if (k.back() == '_') k.pop_back();
    t = SaltosAMarcas(t);
    std::string s = Buscar_Traduccion(k, t);
    if (s.empty()) s = t;
    // Filled after translation, so the translation's own "{0}" markers receive the values.
    s = Rellenar(s, valores);
    s = vb::Replace(s, "_10_", "\n");
    s = vb::Replace(s, "_13_", "\r");
    // The icon marker, which was kept out of the key, moves in front of the translation.
    return std::string(kMarca) + icono + s;
}

std::string Traducir(std::string_view texto, std::string_view /*clave*/, bool mantener_marca) {
    std::string r = Traducir_Clave({}, texto, {});
    if (!mantener_marca) r = vb::Replace(r, std::string(kMarca), "");
    return r;
}

}  // namespace Mod_Idiomas
