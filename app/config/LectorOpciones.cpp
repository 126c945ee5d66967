/*
 * Implements the option reader over one ArchivoINI held by reference. Each method builds a
 * vb::Variant and passes it, with section, key and default, to the file's Cargar_Valor,
 * CargarGrabar, LeeValorVariable or LeeValor. It then copies the result into the caller's option.
 * Numeric conversions go through Asignar or an explicit catch, so a stored text that does not
 * convert leaves the option unchanged or yields a fallback. NumeroTextoSinPrueba is the exception
 * and lets the vb::VbError reach its caller. The reader keeps no state beyond the file reference.
 */
#include "app/config/LectorOpciones.h"

#include "platform/vb/Convert.h"
#include "platform/vb/VbError.h"

namespace {

// VB's assignment of a loaded value to a typed option: the option is left as it was
// when the value does not convert.
template <class T, class F>
void Asignar(const vb::Variant& v, T& opcion, F&& convertir) {
    // An empty Variant means nothing was loaded, so the option keeps its value. Only vb::VbError
    // is caught, so any other exception still propagates.
    if (v.IsEmpty()) return;
    try {
        opcion = convertir(v);
    } catch (const vb::VbError&) {
    }
}

}  // namespace

vb::Variant LectorOpciones::Variable(std::string_view seccion, std::string_view clave, std::int32_t tipo,
                                     std::string_view defecto) {
    // The default is written into the file first only when it is non-empty and the key does not
    // exist yet. An empty default skips that write and leaves key creation to LeeValorVariable.
    if (!defecto.empty() && !m_ini.Existe_Clave(clave, seccion))
        m_ini.EscribeValor(seccion, clave, vb::Variant(std::string(defecto)));
    vb::Variant v;
    m_ini.LeeValorVariable(seccion, clave, v, false, tipo, defecto);
    return v;
}

void LectorOpciones::Bool(std::string_view seccion, std::string_view clave, bool defecto, bool& opcion) {
    vb::Variant v;
    // The scratch Variant is discarded afterwards. The option and its default go to Cargar_Valor
    // by reference with the bool-mode flag set to true.
    m_ini.Cargar_Valor(v, vb::Variant(), clave, seccion, true, opcion, defecto);
}

void LectorOpciones::Texto(std::string_view seccion, std::string_view clave, std::string_view defecto,
                           std::string& opcion) {
    vb::Variant v;
    bool b = false;
    // b only fills the bool slot, which text mode leaves unused by passing false. The result comes
    // back in v, with the default given as text.
    m_ini.Cargar_Valor(v, vb::Variant(defecto), clave, seccion, false, b, false);
    // An empty result leaves opcion unchanged instead of clearing it.
    if (!v.IsEmpty()) opcion = vb::CStr(v);
}

std::int32_t LectorOpciones::NumeroTexto(std::string_view seccion, std::string_view clave, std::string_view defecto,
                                         std::int32_t fallback) {
    std::string texto;
    Texto(seccion, clave, defecto, texto);
    // Text that is not numeric, or that is numeric but rejected by CLng, returns fallback. For
    // example, "12" gives 12 and "abc" gives fallback.
    if (!vb::IsNumeric(vb::Variant(texto))) return fallback;
    try {
        return vb::CLng(vb::Variant(texto));
    } catch (const vb::VbError&) {
        return fallback;
    }
}

std::int32_t LectorOpciones::NumeroTextoSinPrueba(std::string_view seccion, std::string_view clave,
                                                  std::string_view defecto, std::int32_t si_vacio,
                                                  bool dieciseis_bits) {
    std::string texto;
    Texto(seccion, clave, defecto, texto);
    // Only empty text is short-circuited. Any other text goes straight to CInt or CLng, so a
    // VbError from a bad value reaches the caller.
    if (texto.empty()) return si_vacio;
    return dieciseis_bits ? vb::CInt(vb::Variant(texto)) : vb::CLng(vb::Variant(texto));
}

void LectorOpciones::Numero(std::string_view seccion, std::string_view clave, std::string_view defecto,
                            std::int32_t& opcion) {
    vb::Variant v;
    bool b = false;
    m_ini.Cargar_Valor(v, vb::Variant(defecto), clave, seccion, false, b, false);
    // The three Numero overloads differ only in the converter passed to Asignar: CLng here, CInt
    // for int16_t and CCur for Currency.
    Asignar(v, opcion, [](const vb::Variant& x) { return vb::CLng(x); });
}

void LectorOpciones::Numero(std::string_view seccion, std::string_view clave, std::string_view defecto,
                            std::int16_t& opcion) {
    vb::Variant v;
    bool b = false;
    m_ini.Cargar_Valor(v, vb::Variant(defecto), clave, seccion, false, b, false);
    Asignar(v, opcion, [](const vb::Variant& x) { return vb::CInt(x); });
}

void LectorOpciones::Numero(std::string_view seccion, std::string_view clave, std::string_view defecto,
                            vb::Currency& opcion) {
    vb::Variant v;
    bool b = false;
    m_ini.Cargar_Valor(v, vb::Variant(defecto), clave, seccion, false, b, false);
    Asignar(v, opcion, [](const vb::Variant& x) { return vb::CCur(x); });
}

std::string LectorOpciones::Plano(std::string_view seccion, std::string_view clave) {
    // Returns the stored value as text, read with the fixed type code and flags given here.
    return vb::CStr(m_ini.LeeValor(seccion, clave, 8, "", false, false, true, true, false));
}

void LectorOpciones::GBool(bool grabar, std::string_view seccion, std::string_view clave, bool defecto,
                           bool& opcion) {
    vb::Variant v;
    // grabar goes unchanged to CargarGrabar, and opcion is passed by reference in bool mode.
    m_ini.CargarGrabar(grabar, v, vb::Variant(), clave, seccion, true, opcion, defecto);
}

void LectorOpciones::GTexto(bool grabar, std::string_view seccion, std::string_view clave, std::string_view defecto,
                            std::string& opcion) {
    // v starts as the current text so that a save has something to write. Only a load copies v
    // back, and an empty result keeps the option.
    vb::Variant v(opcion);
    bool b = false;
    m_ini.CargarGrabar(grabar, v, vb::Variant(defecto), clave, seccion, false, b, false);
    if (!grabar && !v.IsEmpty()) opcion = vb::CStr(v);
}

void LectorOpciones::GEntero(bool grabar, std::string_view seccion, std::string_view clave, std::int32_t defecto,
                             std::int32_t& opcion) {
    vb::Variant v = vb::Variant::Long(opcion);
    bool b = false;
    // The default is passed twice: as a 16-bit Variant in the default slot, and as the plain
    // integer in the final argument after the run of flags that ends with true.
    m_ini.CargarGrabar(grabar, v, vb::Variant(static_cast<std::int16_t>(defecto)), clave, seccion, false, b, false,
                       false, false, false, true, defecto);
    // A save never changes opcion. A load converts with CLng through Asignar.
    if (!grabar) Asignar(v, opcion, [](const vb::Variant& x) { return vb::CLng(x); });
}

void LectorOpciones::GMoneda(bool grabar, std::string_view seccion, std::string_view clave, std::string_view defecto,
                             vb::Currency& opcion) {
    vb::Variant v(opcion);
    bool b = false;
    m_ini.CargarGrabar(grabar, v, vb::Variant(defecto), clave, seccion, false, b, false);
    // Same pattern as GEntero but with CCur, and the default is given as currency text.
    if (!grabar) Asignar(v, opcion, [](const vb::Variant& x) { return vb::CCur(x); });
}
