#pragma once
// The read and write kinds every settings group uses, over one ArchivoINI, so that each
// group is a list of its keys with their defaults.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/config/ArchivoINI.h"
#include "platform/vb/Currency.h"

class LectorOpciones {
public:
    explicit LectorOpciones(ArchivoINI& ini) : m_ini(ini) {}

    // --- Loads (Cargar_Valor) ---------------------------------------------------------
    // boolean: the stored value or the default, written as "-1"/"0" when missing.
    void Bool(std::string_view seccion, std::string_view clave, bool defecto, bool& opcion);
    // text: the stored value ("_" is empty) or the default, written when missing.
    void Texto(std::string_view seccion, std::string_view clave, std::string_view defecto, std::string& opcion);
    // number as text: read as text with a text default, then the number when numeric, else the fallback.
    std::int32_t NumeroTexto(std::string_view seccion, std::string_view clave, std::string_view defecto,
                             std::int32_t fallback);
    // number as text converted without a numeric test: a text that is not a number
    // raises (VbError 13); an empty text gives si_vacio.
    std::int32_t NumeroTextoSinPrueba(std::string_view seccion, std::string_view clave, std::string_view defecto,
                                      std::int32_t si_vacio, bool dieciseis_bits = false);
    // number: straight into the option; a stored text that does not convert leaves it as it was.
    void Numero(std::string_view seccion, std::string_view clave, std::string_view defecto, std::int32_t& opcion);
    void Numero(std::string_view seccion, std::string_view clave, std::string_view defecto, std::int16_t& opcion);
    void Numero(std::string_view seccion, std::string_view clave, std::string_view defecto, vb::Currency& opcion);
    // The plain typed read (LeeValorVariable: converted by the type code, the default
    // standing in for an empty value). A missing or empty key is first written with the
    // default, so that a first start leaves every key in the file; the bare read would
    // only create it empty, and only when the default is empty too.
    vb::Variant Variable(std::string_view seccion, std::string_view clave, std::int32_t tipo,
                         std::string_view defecto);
    // plain: the raw text; a missing key is created empty.
    std::string Plano(std::string_view seccion, std::string_view clave);

    // --- Load or save (CargarGrabar) -----------------------------------------------------
    void GBool(bool grabar, std::string_view seccion, std::string_view clave, bool defecto, bool& opcion);
    void GTexto(bool grabar, std::string_view seccion, std::string_view clave, std::string_view defecto,
                std::string& opcion);
    // With the integer check (es_integer and the default as tmp_default_integer).
    void GEntero(bool grabar, std::string_view seccion, std::string_view clave, std::int32_t defecto,
                 std::int32_t& opcion);
    void GMoneda(bool grabar, std::string_view seccion, std::string_view clave, std::string_view defecto,
                 vb::Currency& opcion);

    ArchivoINI& Ini() { return m_ini; }

private:
    ArchivoINI& m_ini;
};
