/*
 * Implements the INI gateway: each read or write picks a target file (the language file, the main
 * file or the machine profile) and goes through PerfilINI to that file. LeeValor cuts values to a
 * fixed length, replaces an empty one with the caller's initial value and converts it by a variant
 * type code. EscribeValor turns a value into one line of text, as a whole number, Base64 or plain
 * text. Cargar_Valor and CargarGrabar add setting behaviour on top of these two and write defaults
 * back. Credentials go to a separate 0600 file, and compared codes are stored as hashes made by
 * Secretos; clear values found in the INI file are moved or hashed on read.
 */
#include "app/config/ArchivoINI.h"

#include <fstream>

#include "app/config/Almacenes.h"
#include "app/config/Auxiliares.h"
#include "app/config/Mod_Idiomas.h"
#include "app/config/PerfilINI.h"
#include "app/config/Secretos.h"
#include "platform/os/Paths.h"
#include "platform/vb/CodePage.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLargoMaximo = 2047;  // the profile buffer held 2048 characters

// An empty name stays an empty path, which makes RutaArchivo and Destino fall back to the machine
// profile.
fs::path Localizar(std::string_view nombre) {
    if (nombre.empty()) return {};
    return os::ResolveExisting(std::string_view(config_aux::RutaLocal(nombre)));
}

// A value is one line of the file: line breaks inside it would split it.
std::string UnaLinea(std::string texto) {
    for (char& c : texto)
        if (c == '\r' || c == '\n') c = ' ';
    return texto;
}

std::string CortarLargo(std::string texto, std::size_t maximo) {
    // The byte size is checked first; the character count is taken only when the bytes exceed the
    // limit.
    if (texto.size() > maximo && vb::Len(texto) > maximo) texto = vb::Left(texto, static_cast<std::int64_t>(maximo));
    return texto;
}

// The boolean-word normalisation: numbers stay, boolean words become "-1"/"0".
std::string NormalizarBooleano(const std::string& texto) {
    // "12" stays "12"; a word that CBool accepts becomes "-1" or "0"; text that CBool rejects,
    // such as "abc", comes back unchanged.
    if (vb::IsNumeric(vb::Variant(texto))) return texto;
    try {
        return vb::CBool(vb::Variant(texto)) ? "-1" : "0";
    } catch (const vb::VbError&) {
        return texto;
    }
}

vb::Variant Convertir(const std::string& texto, std::int32_t codigo, bool codificado) {
    try {
        switch (codigo) {
            case 2: return vb::Variant(vb::CInt(vb::Variant(texto)));
            case 3:
                // An empty text gives a 16-bit zero instead of the Empty that a failed CLng would
                // produce.
                if (texto.empty()) return vb::Variant(std::int16_t{0});
                return vb::Variant::Long(vb::CLng(vb::Variant(texto)));
            // Commas become dots and are parsed in the invariant locale, so "12,5" and "12.5" both
            // read as 12.5 whatever the system locale.
            case 5: return vb::Variant(vb::CDbl(vb::Variant(vb::Replace(texto, ",", ".")), vb::Locale::Invariant()));
            case 6: return vb::Variant(vb::CCur(vb::Variant(vb::Replace(texto, ",", ".")), vb::Locale::Invariant()));
            case 7: return vb::Variant(vb::CDate(vb::Variant(texto)));
            case 11: return vb::Variant(vb::CBool(vb::Variant(texto)));
            default: {
                // For any other code, boolean words are normalised first and the Base64 decoding
                // comes after.
                std::string t = NormalizarBooleano(texto);
                if (codificado) t = config_aux::DecodificarBase64(t);
                return vb::Variant(std::move(t));
            }
        }
    } catch (const vb::VbError&) {
        // Every conversion failure yields an Empty variant instead of raising.
        return {};
    }
}

}  // namespace

void ArchivoINI::NombreArchivo(std::string_view NuevoNombre) {
    m_nombre = std::string(NuevoNombre);
    m_ruta = Localizar(NuevoNombre);
}

void ArchivoINI::NombreArchivoIdioma(std::string_view nombre) {
    m_nombre_idioma = std::string(nombre);
    m_ruta_idioma = Localizar(nombre);
}

// Secrets, protected codes and ReadNoSection use this path, so they never touch the language file.
fs::path ArchivoINI::RutaArchivo() const { return m_ruta.empty() ? Almacenes::PerfilMaquina() : m_ruta; }

fs::path ArchivoINI::RutaSecretos() const { return Secretos::RutaSecretos(RutaArchivo()); }

fs::path ArchivoINI::Destino(bool idioma) const {
    // Without a main file, an attached language file is ignored and both flags lead to the machine
    // profile.
    if (m_ruta.empty()) return Almacenes::PerfilMaquina();
    if (idioma && !m_ruta_idioma.empty()) return m_ruta_idioma;
    return m_ruta;
}

bool ArchivoINI::EscribeValor(std::string_view Seccion, std::string_view Clave, const vb::Variant& Valor,
                              bool Tmp_Idioma2, bool tmpBoolean, bool TmpEncripted) {
    std::string texto;
    if (tmpBoolean) {
        // CLng of a true boolean gives -1, so true is stored as "-1".
        texto = std::to_string(vb::CLng(Valor));
    } else if (TmpEncripted) {
        texto = config_aux::CodificarBase64(vb::CStr(Valor));
    } else {
        texto = vb::CStr(Valor);
    }
    // UnaLinea runs after encoding, so only plain text can have line breaks replaced; the Base64
    // output contains none.
    return PerfilINI::Escribir(Destino(Tmp_Idioma2), Seccion, Clave, UnaLinea(std::move(texto)));
}

vb::Variant ArchivoINI::LeeValor(std::string_view Seccion, std::string_view Clave, std::int32_t ConvertirValor,
                                 std::string_view tmpValorInicialsiVacio, bool Tmp_Idioma2,
                                 bool tmpNoTocarValoresVaciosPorUsuario, bool Tmp_Crear_Linea,
                                 bool tmpNoConvertirValor, bool TmpEncripted) {
    // A missing key and an empty value both become "" here.
    std::string texto = CortarLargo(PerfilINI::Leer(Destino(Tmp_Idioma2), Seccion, Clave).value_or(""), kLargoMaximo);
    if (texto.empty()) texto = std::string(tmpValorInicialsiVacio);
    // The line is created only when the initial value is empty as well, so an empty key is
    // written; a non-empty initial value is returned but never stored.
    if (texto.empty() && !tmpNoTocarValoresVaciosPorUsuario && Tmp_Crear_Linea)
        EscribeValor(Seccion, Clave, vb::Variant(""), Tmp_Idioma2, false, false);
    // The raw text skips the boolean normalisation and the Base64 decoding, even when TmpEncripted
    // is set.
    if (tmpNoConvertirValor) return vb::Variant(std::move(texto));
    return Convertir(texto, ConvertirValor, TmpEncripted);
}

bool ArchivoINI::LeeValorVariable(std::string_view Seccion, std::string_view Clave, vb::Variant& tmpVariable,
                                  bool Tmp_Idioma2, std::int32_t ConvertirValor,
                                  std::string_view TmpValorVariableDefectoSTRING) {
    // A negative code reads with code 8 and tmpNoConvertirValor set; either way the line is
    // created when it is missing.
    if (ConvertirValor >= 0) {
        tmpVariable = LeeValor(Seccion, Clave, ConvertirValor, TmpValorVariableDefectoSTRING, Tmp_Idioma2, false, true,
                               false, false);
    } else {
        tmpVariable = LeeValor(Seccion, Clave, 8, TmpValorVariableDefectoSTRING, Tmp_Idioma2, false, true, true, false);
    }
    return false;
}

void ArchivoINI::ReadNoSection(const std::vector<std::string>& tmpClaves, std::vector<std::string>& tmpREspuestas) {
    // Only the first 31 keys are searched, and each owns one bit of encontradas.
    const std::size_t n = std::min<std::size_t>(tmpClaves.size(), 31);
    if (tmpREspuestas.size() < n) tmpREspuestas.resize(n);
    std::vector<std::string> claves;
    for (std::size_t j = 0; j < n; ++j) claves.push_back(vb::LCase(tmpClaves[j]));
    std::ifstream in(RutaArchivo(), std::ios::binary);
    if (!in) return;
    std::uint32_t encontradas = 0;
    // For two keys, todas is 3 (binary 11), and the loop stops as soon as both bits are set.
    const std::uint32_t todas = n == 32 ? 0xFFFFFFFFu : ((1u << n) - 1);
    std::string bruta;
    while (encontradas != todas && std::getline(in, bruta)) {
        // Stripping the '\r' lets files with CRLF line ends match.
        if (!bruta.empty() && bruta.back() == '\r') bruta.pop_back();
        std::string linea = vb::FromUtf8OrCp1252(bruta);
        if (vb::Len(linea) >= 1024) continue;
        std::size_t igual = linea.find('=');
        // Lines with no '=' or with a second '=' are skipped, so a value that contains '=' is
        // never returned.
        if (igual == std::string::npos || linea.find('=', igual + 1) != std::string::npos) continue;
        // Names are lower-cased but not trimmed: "Port =1" yields "port ", which does not match
        // "port".
        std::string nombre = vb::LCase(linea.substr(0, igual));
        for (std::size_t j = 0; j < n; ++j) {
            // A key listed twice in tmpClaves receives the same answer in both slots.
            if (nombre == claves[j]) {
                tmpREspuestas[j] = linea.substr(igual + 1);
                encontradas |= 1u << j;
            }
        }
    }
}

bool ArchivoINI::Existe_Clave(std::string_view Tmp_Clave, std::string_view Tmp_Seccion) {
    // Code 8 takes the text path, so a boolean word counts as present once it is normalised to
    // "-1" or "0".
    return !vb::CStr(LeeValor(Tmp_Seccion, Tmp_Clave, 8, "")).empty();
}

bool ArchivoINI::Cargar_Valor(vb::Variant& Vble, const vb::Variant& Defecto, std::string_view Clave,
                              std::string_view Seccion, bool Boleana, bool& Vbleb, bool DefectoB, bool tmpCheckPath,
                              bool Tmp_Reiniciar, bool Tmp_Idioma2, bool TmpEncripted) {
    try {
        std::string texto =
            vb::CStr(LeeValor(Seccion, Clave, 8, "", Tmp_Idioma2, false, true, false, TmpEncripted));
        // A reset treats the key as empty, so the branches below load the default and write it
        // back.
        if (Tmp_Reiniciar) texto.clear();
        if (tmpCheckPath) {
            if (!texto.empty() && config_aux::RutaValida(texto)) {
                Vble = vb::Variant(texto);
            } else {
                Vble = Defecto;
                // The default is written to the main file even when the read used the language
                // file.
                EscribeValor(Seccion, Clave, Defecto, false, false, false);
            }
        } else if (Boleana) {
            if (!texto.empty()) {
                // The read above already turns boolean words into numbers; the stored
                // words themselves are what gets rewritten.
                const std::string mayus = vb::UCase(
                    vb::CStr(LeeValor(Seccion, Clave, 8, "", Tmp_Idioma2, false, false, true, false)));
                // The second read is raw, so "verdadero" or "falso" in any letter case is caught
                // and rewritten in the main file as "-1" or "0".
                if (mayus == "VERDADERO" || mayus == "FALSO") {
                    texto = mayus == "VERDADERO" ? "-1" : "0";
                    EscribeValor(Seccion, Clave, vb::Variant(texto), false, false, false);
                }
                Vbleb = vb::CBool(vb::Variant(texto));
            } else {
                Vbleb = DefectoB;
                // With tmpBoolean set the default is stored as a number: "-1" or "0".
                EscribeValor(Seccion, Clave, vb::Variant(DefectoB), false, true, false);
            }
        } else if (!texto.empty()) {
            // "_" marks a value that is empty on purpose, unlike a missing key, which gets the
            // default.
            if (texto == "_") {
                Vble = vb::Variant("");
            } else if (Tmp_Idioma2) {
                Vble = vb::Variant(Mod_Idiomas::Traducir(texto));
            } else {
                Vble = vb::Variant(texto);
            }
        } else {
            Vble = Defecto;
            if (Tmp_Idioma2) {
                const std::string original = vb::CStr(Defecto);
                std::string traducido = Mod_Idiomas::Traducir(original);
                // An all-capitals default keeps its capitals after translation, so "MESA" comes
                // back as its upper-cased translation.
                if (original == vb::UCase(original)) traducido = vb::UCase(traducido);
                Vble = vb::Variant(traducido);
            }
            // The untranslated default is stored, in the language file when that flag is set and
            // in Base64 when TmpEncripted is set.
            EscribeValor(Seccion, Clave, Defecto, Tmp_Idioma2, false, TmpEncripted);
        }
    } catch (const std::exception& e) {
        // Only the boolean output is reset; Vble keeps whatever it held before the error.
        if (Boleana) Vbleb = false;
        vb::ReportTrapped("ArchivoINI::Cargar_Valor", vb::VbError(vb::err::kInvalidProcedureCall, e.what()));
    }
    return false;
}

bool ArchivoINI::CargarGrabar(bool tmpGrabar, vb::Variant& Vble, const vb::Variant& Defecto, std::string_view Clave,
                              std::string_view Seccion, bool Boleana, bool& Vbleb, bool DefectoB, bool tmpCheckPath,
                              bool Tmp_Reiniciar, bool Tmp_Idioma2, bool es_integer,
                              std::int32_t tmp_default_integer) {
    if (!tmpGrabar) {
        Cargar_Valor(Vble, Defecto, Clave, Seccion, Boleana, Vbleb, DefectoB, tmpCheckPath, Tmp_Reiniciar, Tmp_Idioma2,
                     false);
        // The load result is ignored; the return only tells a non-numeric value apart when an
        // integer with a non-zero default was expected.
        return es_integer && !vb::IsNumeric(Vble) && tmp_default_integer != 0;
    }
    // Booleans are saved as "-1" or "0" through the tmpBoolean path.
    if (Boleana) return EscribeValor(Seccion, Clave, vb::Variant(Vbleb), Tmp_Idioma2, true, false);
    return EscribeValor(Seccion, Clave, Vble, Tmp_Idioma2, false, false);
}

std::string ArchivoINI::CargarSecreto(std::string_view Seccion, std::string_view Clave, std::string_view Defecto) {
    const fs::path secretos = RutaSecretos();
    std::optional<std::string> guardado = PerfilINI::Leer(secretos, Seccion, Clave);
    // Both files are read before anything changes, so the decision whether to migrate sees the
    // secret as it was stored.
    if (std::optional<std::string> claro = PerfilINI::Leer(RutaArchivo(), Seccion, Clave)) {
        // Written before secrets had their own file: move it there, out of the settings.
        if (!claro->empty() && claro != "_" && (!guardado || guardado->empty())) {
            // A value moves only when it is real and the secrets file has none; guardado takes it
            // only if the 0600 write succeeded.
            if (PerfilINI::EscribirConModo(secretos, Seccion, Clave, *claro, 0600)) guardado = *claro;
        }
        // The INI entry is removed whenever a secret exists, including an older one kept after a
        // failed write; with no secret the INI entry stays.
        if (guardado) PerfilINI::Borrar(RutaArchivo(), Seccion, Clave);
    }
    if (!guardado) {
        guardado = std::string(Defecto);
        // With no stored secret, the default is stored and returned, even when the INI file holds
        // "_" or an empty value.
        PerfilINI::EscribirConModo(secretos, Seccion, Clave, UnaLinea(*guardado), 0600);
    }
    return *guardado;
}

bool ArchivoINI::GrabarSecreto(std::string_view Seccion, std::string_view Clave, std::string_view Valor) {
    bool ok = PerfilINI::EscribirConModo(RutaSecretos(), Seccion, Clave, UnaLinea(std::string(Valor)), 0600);
    // The INI copy is deleted only after the secrets write succeeds, so the value always remains
    // in at least one file.
    if (ok) PerfilINI::Borrar(RutaArchivo(), Seccion, Clave);
    return ok;
}

std::string ArchivoINI::CargarClaveProtegida(std::string_view Seccion, std::string_view Clave,
                                             std::string_view DefectoClaro) {
    std::string texto = PerfilINI::Leer(RutaArchivo(), Seccion, Clave).value_or("");
    // "_" means no code and returns empty without hashing.
    if (texto == "_") return {};
    if (texto.empty()) return GrabarClaveProtegida(Seccion, Clave, DefectoClaro);
    // A clear value left in the file is hashed and overwritten on this first read.
    if (!Secretos::EsProtegida(texto)) return GrabarClaveProtegida(Seccion, Clave, texto);
    return texto;
}

std::string ArchivoINI::GrabarClaveProtegida(std::string_view Seccion, std::string_view Clave,
                                             std::string_view Claro) {
    // An empty code stays empty, so "no code" is never stored as a hash of "".
    std::string guardado = Claro.empty() ? std::string() : Secretos::Proteger(Claro);
    PerfilINI::Escribir(RutaArchivo(), Seccion, Clave, guardado);
    return guardado;
}

void clsFuncionesArchivosINI::NombreArchivo(std::string_view nombre) {
    // No localisation, unlike ArchivoINI::NombreArchivo; the name is only resolved to a native
    // path.
    m_ruta = nombre.empty() ? fs::path() : os::ResolveExisting(std::string_view(nombre));
}

vb::Variant clsFuncionesArchivosINI::LeeValor(std::string_view Seccion, std::string_view Clave,
                                              std::int32_t ConvertirValor, std::string_view tmpValorInicialsiVacio) {
    const fs::path destino = m_ruta.empty() ? Almacenes::PerfilMaquina() : m_ruta;
    std::string texto = CortarLargo(PerfilINI::Leer(destino, Seccion, Clave).value_or(""), 1023);
    // Anything after an embedded NUL is dropped, after the 1023-character cut.
    if (std::size_t nul = texto.find('\0'); nul != std::string::npos) texto.resize(nul);
    if (texto.empty()) texto = std::string(tmpValorInicialsiVacio);
    // Code 3 goes straight to CLng, and a failure gives Empty.
    if (ConvertirValor == 3) {
        try {
            return vb::Variant::Long(vb::CLng(vb::Variant(texto)));
        } catch (const vb::VbError&) {
            return {};
        }
    }
    return Convertir(texto, ConvertirValor, false);
}
