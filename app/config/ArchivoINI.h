#pragma once
// ArchivoINI: the one gateway through which settings are read and written. An object
// wraps one INI file; every call goes to the file (see PerfilINI.h), so several
// objects pointed at one file always see each other's writes. An object whose file
// name is empty works on the machine-wide profile (Almacenes.h) instead.
//
// A second file, the language file, can be attached: calls that pass the language
// flag read and write there when it is set.
//
// Flags are plain booleans: callers pass every argument, a flag they do not need as false.
//
// Secrets: values that the program only compares (access and lock codes) are kept as
// salted hashes (CargarClaveProtegida / ClaveCoincide); credentials it must send to a
// peer live in a secrets file with mode 0600 beside the INI file (CargarSecreto /
// GrabarSecreto), never in the INI file itself. Clear values found in the INI file are
// migrated on their first read.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/Variant.h"

class ArchivoINI {
public:
    ArchivoINI() = default;
    explicit ArchivoINI(std::string_view nombre) { NombreArchivo(nombre); }

    // The name as set; the path used is that name localised (a share of this computer
    // becomes its local folder) and mapped to a native path. Empty: the machine profile.
    const std::string& NombreArchivo() const { return m_nombre; }
    void NombreArchivo(std::string_view NuevoNombre);
    void NombreArchivoIdioma(std::string_view nombre);

    // Writes one key. tmpBoolean: the value as a whole number ("-1"/"0" for booleans);
    // TmpEncripted: Base64 of the text's ANSI bytes; otherwise the value's text.
    // True when the write succeeded. A value without a text form raises (VbError 13).
    bool EscribeValor(std::string_view Seccion, std::string_view Clave, const vb::Variant& Valor,
                      bool Tmp_Idioma2 = false, bool tmpBoolean = false, bool TmpEncripted = false);

    // LeeValor with the default text as initial value and the line created when missing;
    // a negative ConvertirValor gives the raw text. Always false.
    bool LeeValorVariable(std::string_view Seccion, std::string_view Clave, vb::Variant& tmpVariable,
                          bool Tmp_Idioma2, std::int32_t ConvertirValor,
                          std::string_view TmpValorVariableDefectoSTRING);

    // Finds keys regardless of sections in the file as plain text (at most 31 keys; lines
    // of 1024 characters or more skipped; a key found twice keeps the later value; keys
    // never found keep the answer they had).
    void ReadNoSection(const std::vector<std::string>& tmpClaves, std::vector<std::string>& tmpREspuestas);

    // Reads one key (at most 2047 characters), replaced by tmpValorInicialsiVacio when
    // empty, and converted by the variant type code ConvertirValor (2, 3, 5, 6, 7, 11;
    // anything else is text). A text that does not convert reads as Empty.
    vb::Variant LeeValor(std::string_view Seccion, std::string_view Clave, std::int32_t ConvertirValor,
                         std::string_view tmpValorInicialsiVacio, bool Tmp_Idioma2 = false,
                         bool tmpNoTocarValoresVaciosPorUsuario = false, bool Tmp_Crear_Linea = false,
                         bool tmpNoConvertirValor = false, bool TmpEncripted = false);

    // True when the key holds a non-empty value.
    bool Existe_Clave(std::string_view Tmp_Clave, std::string_view Tmp_Seccion);

    // Load (tmpGrabar false: Cargar_Valor) or save one setting. Returns true only on a
    // load with es_integer whose loaded value is not numeric and tmp_default_integer is
    // not 0; on a save, the result of EscribeValor.
    bool CargarGrabar(bool tmpGrabar, vb::Variant& Vble, const vb::Variant& Defecto, std::string_view Clave,
                      std::string_view Seccion, bool Boleana, bool& Vbleb, bool DefectoB,
                      bool tmpCheckPath = false, bool Tmp_Reiniciar = false, bool Tmp_Idioma2 = false,
                      bool es_integer = false, std::int32_t tmp_default_integer = 0);

    // Loads one setting: the stored value, or the default written back when the key is
    // missing or empty; "_" is the empty text; booleans land in Vbleb ("VERDADERO" and
    // "FALSO" are rewritten as "-1" and "0"). Traps every error. Always false.
    bool Cargar_Valor(vb::Variant& Vble, const vb::Variant& Defecto, std::string_view Clave,
                      std::string_view Seccion, bool Boleana, bool& Vbleb, bool DefectoB,
                      bool tmpCheckPath = false, bool Tmp_Reiniciar = false, bool Tmp_Idioma2 = false,
                      bool TmpEncripted = false);

    // --- Secrets -------------------------------------------------------------------

    // A credential sent to a peer: read from the secrets file; a clear value still in the
    // INI file moves there (and leaves the INI file). A missing value takes the default,
    // written into the secrets file.
    std::string CargarSecreto(std::string_view Seccion, std::string_view Clave, std::string_view Defecto);
    bool GrabarSecreto(std::string_view Seccion, std::string_view Clave, std::string_view Valor);

    // A code the program only compares: the INI file holds its salted hash. Returns the
    // stored (hashed) form; a clear value is hashed and rewritten; a missing key receives
    // the hash of DefectoClaro. An empty code stays empty (no code).
    std::string CargarClaveProtegida(std::string_view Seccion, std::string_view Clave,
                                     std::string_view DefectoClaro);
    // Stores the hash of a new code (empty stays empty); returns the stored form.
    std::string GrabarClaveProtegida(std::string_view Seccion, std::string_view Clave, std::string_view Claro);

    // The native paths this object reads and writes (for tools and tests).
    std::filesystem::path RutaArchivo() const;
    std::filesystem::path RutaSecretos() const;

private:
    std::filesystem::path Destino(bool idioma) const;

    std::string m_nombre;
    std::filesystem::path m_ruta;  // empty: machine profile
    std::string m_nombre_idioma;
    std::filesystem::path m_ruta_idioma;
};

// The older read-only reader of the mail-routing settings: no language file, no encoding,
// never writes; 1023 characters up to the first NUL; code 3 without the empty-text rule.
class clsFuncionesArchivosINI {
public:
    void NombreArchivo(std::string_view nombre);
    vb::Variant LeeValor(std::string_view Seccion, std::string_view Clave, std::int32_t ConvertirValor,
                         std::string_view tmpValorInicialsiVacio);

private:
    std::filesystem::path m_ruta;
};
