// cls_Db_Control: the current record as JSON members for the handheld and cloud services.
#include "data/cls_Db_Control.h"
#include "platform/jet/Values.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "util/modGFC_Bytes.h"

namespace {

// Groups the field type codes by how their values are written into the JSON.
enum class Clase { Ninguna, Char, Numeric, Double, Bool, Fecha, Guid };

// Any code not listed here gives Ninguna, and Rs_Json then leaves that field out.
Clase ClaseDe(int tipo) {
    switch (tipo) {
        case 10: case 12: case 18: return Clase::Char;
        case 19: case 4: case 16: return Clase::Numeric;
        case 7: case 5: case 20: case 21: case 3: return Clase::Double;
        case 1: return Clase::Bool;
        case 8: case 22: return Clase::Fecha;
        case 15: return Clase::Guid;
        default: return Clase::Ninguna;
    }
}

// Dates and GUIDs are labelled CHAR because they are written as text.
const char* Etiqueta(Clase c) {
    switch (c) {
        case Clase::Char: case Clase::Fecha: case Clase::Guid: return "CHAR";
        case Clase::Numeric: return "NUMERIC";
        case Clase::Double: return "DOUBLE";
        case Clase::Bool: return "BOOL";
        default: return "";
    }
}

// Commas become points, for example "3,5" gives "3.5". A value whose text is empty or not a number
// gives an empty text.
std::string Numero(const vb::Variant& v) {
    std::string t = vb::NzStr(v.IsNull() ? v : vb::Variant(vb::CStr(v)));
    for (char& c : t)
        if (c == ',') c = '.';
    if (t.empty() || !vb::IsNumeric(vb::Variant(t), vb::Locale::Invariant())) return {};
    return t;
}

// The result is wrapped in single quotes, so the JSON member holds them inside its double quotes.
std::string Fecha(const vb::Variant& v) {
    if (v.IsNull() || !vb::IsDate(v)) return {};
    const std::string texto = vb::CStr(v);
    std::string mascara;
    if (texto.find('.') == std::string::npos && texto.find(':') == std::string::npos)
        mascara = "yyyy/mm/dd";
    else if (texto.find('/') != std::string::npos)
        mascara = "yyyy/mm/dd hh:nn:ss";
    else
        mascara = "hh:nn:ss";
    return "'" + vb::Format(vb::Variant(vb::CDate(v)), mascara, vb::Locale::SpanishSpain()) + "'";
}

std::string Guid(const vb::Variant& v) {
    std::string t = vb::NzStr(v);
    std::string sin;
    // A leading "{guid" in any case is removed, then all braces, then the spaces around. For
    // example, "{guid {ABC}}" gives "ABC".
    if (vb::LCase(t).rfind("{guid", 0) == 0) t = t.substr(5);
    for (char c : t)
        if (c != '{' && c != '}') sin += c;
    return vb::Trim(sin);
}

}  // namespace

// Returns the members joined by commas, without the enclosing braces, with each field name in
// lower case. With tipos, a type label stands in for each value. The reescribir list holds pairs
// of a field name and a raw value that replaces the field's value.
std::string cls_Db_Control::Rs_Json(jet::Recordset& rs, bool tipos, bool reescribir_valores,
                                    const std::vector<std::string>& reescribir) {
    // An odd number of items is refused only when rewriting is requested.
    if (reescribir_valores && reescribir.size() % 2 != 0)
        vb::Raise(vb::err::kSubscriptOutOfRange, "pares de reescritura incompletos");
    std::string miembros;
    for (const auto& f : rs.Fields()) {
        const Clase clase = ClaseDe(static_cast<int>(f->Type()));
        if (clase == Clase::Ninguna) continue;
        std::string valor;
        if (tipos) {
            valor = std::string("\"") + Etiqueta(clase) + "\"";
        } else {
            const vb::Variant v = f->Value();
            switch (clase) {
                case Clase::Char: valor = "\"" + modGFC::gfc_Codificar(vb::NzStr(v), 0, false) + "\""; break;
                case Clase::Numeric:
                case Clase::Double: valor = "\"" + Numero(v) + "\""; break;
                case Clase::Bool:
                    // A Null boolean leaves the field out completely. Booleans are the only values
                    // written without quotes.
                    if (v.IsNull()) continue;
                    valor = vb::CBool(v) ? "-1" : "0";
                    break;
                case Clase::Fecha: valor = "\"" + Fecha(v) + "\""; break;
                case Clase::Guid: valor = "\"" + Guid(v) + "\""; break;
                default: break;
            }
        }
        if (reescribir_valores && reescribir.size() > 1) {
            for (std::size_t i = 0; i + 1 < reescribir.size(); i += 2)
                if (!reescribir[i].empty() && vb::UCase(reescribir[i]) == vb::UCase(f->Name())) valor = reescribir[i + 1];
        }
        if (!miembros.empty()) miembros += ',';
        miembros += "\"" + vb::LCase(f->Name()) + "\":" + valor;
    }
    return miembros;
}
