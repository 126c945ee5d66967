// cls_Db_Control: INSERT and UPDATE texts built from names and values, and the small
// helpers that go with them. Every value is written as a literal that cannot end
// early: texts quoted with their quotes doubled, numbers re-written from their value,
// GUIDs only when they have the GUID form.
#include <cmath>
#include <regex>

#include "data/cls_Db_Control.h"
#include "platform/vb/VbError.h"
#include "platform/jet/Connection.h"
#include "platform/jet/JetErrors.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Format.h"
#include "platform/vb/OleDate.h"
#include "platform/vb/Strings.h"
#include "util/modGFC_SQL.h"

namespace {

// Values given as text are read with the machine's current regional settings.
const vb::Locale& Regional() { return vb::Locale::Current(); }

std::string Quoted(std::string_view texto) { return jet::QuoteLiteral(texto); }

// A number from the text of a value, its commas read as points; nullopt when the text
// is not a plain number.
std::optional<double> NumeroDeTexto(std::string texto) {
    for (char& c : texto)
        if (c == ',') c = '.';
    texto = vb::Trim(texto);
    // The pattern accepts an optional sign, digits with an optional point or a point followed by
    // digits, and an optional exponent. For example, "1,5" gives 1.5, while "1.234,5" becomes
    // "1.234.5" and is refused. Text with letters or empty text is refused too.
    static const std::regex numero(R"(^[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$)");
    if (!std::regex_match(texto, numero)) return std::nullopt;
    return vb::Val(texto);
}

std::string TextoNumero(double d) {
    // A whole number whose magnitude is below 9e15 is written without a decimal part, so 42.0
    // gives "42". Fractions and larger values use the invariant form, for example 2.5 gives "2.5".
    if (std::isfinite(d) && std::fabs(d) < 9.0e15 && d == std::floor(d)) return std::to_string(static_cast<long long>(d));
    return vb::CStr(vb::Variant(d), vb::Locale::Invariant());
}

std::string TextoMoneda(vb::Currency c) {
    // Any comma left in the invariant text is turned into a point.
    std::string t = vb::CStr(vb::Variant(c), vb::Locale::Invariant());
    for (char& ch : t)
        if (ch == ',') ch = '.';
    return t;
}

// The date rule: date only, date and time, or time only, by what the value's text shows.
std::string LiteralFecha(const vb::Variant& valor) {
    // The separators are looked for in the value's text in regional form, while the output always
    // uses the Spanish (Spain) format inside single quotes.
    const std::string texto = vb::CStr(valor, Regional());
    vb::Variant fecha(vb::CDate(valor, Regional()));
    std::string mascara;
    if (texto.find('.') == std::string::npos && texto.find(':') == std::string::npos)
        mascara = "yyyy/mm/dd";
    else if (texto.find('/') != std::string::npos)
        mascara = "yyyy/mm/dd hh:nn:ss";
    else
        mascara = "hh:nn:ss";
    return "'" + vb::Format(fecha, mascara, vb::Locale::SpanishSpain()) + "'";
}

// A GUID literal "{guid {8-4-4-4-12}}" exactly (any case); anything else is no literal.
bool EsLiteralGuid(const std::string& texto) {
    static const std::regex guid(R"(^\{guid \{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\}\}$)",
                                 std::regex::icase);
    return std::regex_match(texto, guid);
}
bool EsGuidConLlaves(const std::string& texto) {
    // Only a bare braced GUID matches; ConstruirInsert wraps such a text into the {guid ...} form.
    static const std::regex guid(R"(^\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\}$)");
    return std::regex_match(texto, guid);
}

// Non-verifying: by the value's own type.
std::optional<std::string> PorTipoDeValor(const vb::Variant& v) {
    // Integers and doubles use the number rule, and currency uses the money form. Booleans give -1
    // or 0. A string is used as it is when it is a GUID literal and is quoted otherwise. Null,
    // empty and any other type give nullopt, and that pair is skipped.
    switch (v.Type()) {
        case vb::VarType::Integer:
        case vb::VarType::Long:
        case vb::VarType::Double: return TextoNumero(vb::CDbl(v));
        case vb::VarType::Currency: return TextoMoneda(vb::CCur(v));
        case vb::VarType::Date: return LiteralFecha(v);
        case vb::VarType::Boolean: return std::string(vb::CBool(v) ? "-1" : "0");
        case vb::VarType::String: {
            const std::string& t = v.AsString();
            if (EsLiteralGuid(t)) return t;
            return Quoted(t);
        }
        default: return std::nullopt;
    }
}

// Verifying: by the type of the column the value goes into. Texts are quoted; numbers,
// money and dates are written again from their value; nullopt for what the column
// cannot take, so the pair is left out.
std::optional<std::string> PorTipoDeCampo(int tipo, const vb::Variant& v) {
    switch (tipo) {
        case 10:
        case 12: return Quoted(vb::CStr(v));
        case 4:
        case 5:
        case 7:
        case 19:
            // A numeric code takes only text that is a plain number. For code 5 the number becomes
            // money first, for example "3,5" gives "3.5".
            if (auto n = NumeroDeTexto(vb::CStr(v, Regional())))
                return tipo == 5 ? TextoMoneda(vb::Currency::FromDouble(*n)) : TextoNumero(*n);
            return std::nullopt;
        // Any error raised by CLng is not caught here and leaves the builder.
        case 1: return std::to_string(vb::CLng(v));
        case 8:
        case 22:
            if (vb::IsDate(v, Regional())) return LiteralFecha(v);
            return std::nullopt;
        default: return std::nullopt;
    }
}

}  // namespace

// The list alternates names and values, and an odd length gives an empty text. With verificar, the
// table must exist and names that are not its columns are skipped. Without verificar, each value
// is written by its own type. An empty text means nothing usable was found.
std::string cls_Db_Control::ConstruirInsert(std::string_view tabla, const std::vector<vb::Variant>& lista, bool verificar) {
    if (lista.size() % 2 != 0) return {};
    jet::TableDefRef td;
    if (verificar) {
        td = TAbla(tabla);
        if (!td) return {};
    }
    std::vector<std::string> nombres, valores;
    for (std::size_t i = 0; i + 1 < lista.size(); i += 2) {
        std::string nombre = vb::CStr(lista[i]);
        const vb::Variant& v = lista[i + 1];
        std::optional<std::string> literal;
        if (!verificar) {
            literal = PorTipoDeValor(v);
        } else {
            auto f = CAmpo(td, nombre);
            if (!f) continue;
            // A column with code 15 takes either a full GUID literal or a braced GUID, which
            // becomes "{guid " + t + "}". Any other value drops the pair.
            if (static_cast<int>(f->Type()) == 15) {
                const std::string t = v.IsString() ? v.AsString() : std::string();
                if (EsLiteralGuid(t))
                    literal = t;
                else if (EsGuidConLlaves(t))
                    literal = "{guid " + t + "}";
                // Only the names of GUID columns are put in brackets.
                if (literal) nombre = "[" + nombre + "]";
            } else {
                literal = PorTipoDeCampo(static_cast<int>(f->Type()), v);
            }
        }
        if (!literal) continue;
        nombres.push_back(nombre);
        valores.push_back(*literal);
    }
    if (nombres.empty()) return {};
    return "Insert Into " + std::string(tabla) + " (" + vb::Join(nombres, ",") + ") Values (" + vb::Join(valores, ",") + ")";
}

// This applies the same pair rules as ConstruirInsert, except that a GUID column gets no special
// case and is skipped when verifying. The text has no Where clause, so as built it sets the
// columns on every row.
std::string cls_Db_Control::ConstruirUpdate(std::string_view tabla, const std::vector<vb::Variant>& lista, bool verificar) {
    if (lista.size() % 2 != 0) return {};
    jet::TableDefRef td;
    if (verificar) {
        td = TAbla(tabla);
        if (!td) return {};
    }
    std::vector<std::string> asignaciones;
    for (std::size_t i = 0; i + 1 < lista.size(); i += 2) {
        const std::string nombre = vb::CStr(lista[i]);
        const vb::Variant& v = lista[i + 1];
        std::optional<std::string> literal;
        if (!verificar) {
            literal = PorTipoDeValor(v);
        } else {
            auto f = CAmpo(td, nombre);
            if (!f) continue;
            literal = PorTipoDeCampo(static_cast<int>(f->Type()), v);
        }
        if (!literal) continue;
        asignaciones.push_back(nombre + " = " + *literal);
    }
    if (asignaciones.empty()) return {};
    return "Update " + std::string(tabla) + " Set " + vb::Join(asignaciones, ",");
}

std::string cls_Db_Control::SQLInsertar(std::string_view tabla, const std::vector<vb::Variant>& lista) {
    return ConstruirInsert(tabla, lista, true);
}
std::string cls_Db_Control::SQLInsertarSinVerificar(std::string_view tabla, const std::vector<vb::Variant>& lista) {
    return ConstruirInsert(tabla, lista, false);
}
std::string cls_Db_Control::SQLEditar(std::string_view tabla, const std::vector<vb::Variant>& lista) {
    return ConstruirUpdate(tabla, lista, true);
}
std::string cls_Db_Control::SQLEditarSinVerificar(std::string_view tabla, const std::vector<vb::Variant>& lista) {
    return ConstruirUpdate(tabla, lista, false);
}

// Returns 0 without running anything when no statement could be built; otherwise it returns
// ExecuteSQL's result.
std::int32_t cls_Db_Control::SqlInsertarDirecto(bool verificar, std::string_view tabla, const std::vector<vb::Variant>& lista) {
    const std::string sql = verificar ? SQLInsertar(tabla, lista) : SQLInsertarSinVerificar(tabla, lista);
    if (sql.empty()) return 0;
    return ExecuteSQL(sql);
}

// The comparison depends on the value's type. Strings use like with a quoted text. Dates use
// #mm/dd/yyyy hh:nn:ss# in the US format. Numeric values use "=" with the number rule. Anything
// else uses like with its text. The table and field names go in unquoted.
jet::RecordsetRef cls_Db_Control::UtilBuscarDato(std::string_view tabla, std::string_view campo, const vb::Variant& valor) {
    std::string comparacion;
    if (valor.IsString()) {
        comparacion = " like " + Quoted(valor.AsString());
    } else if (valor.Type() == vb::VarType::Date) {
        comparacion = "=#" + vb::Format(valor, "mm/dd/yyyy hh:nn:ss", vb::Locale::EnglishUS()) + "#";
    } else if (vb::IsNumeric(valor, Regional())) {
        comparacion = "=" + TextoNumero(vb::CDbl(valor, Regional()));
    } else {
        comparacion = " like " + Quoted(vb::CStr(valor));
    }
    if (!m_db) jet::Raise(jet::err::kObjectInvalidOrNotSet, "no hay base de datos abierta");
    return m_db->OpenRecordset("Select * from " + std::string(tabla) + " Where " + std::string(campo) + comparacion,
                               jet::RecordsetType::Dynaset);
}

bool cls_Db_Control::UtilExisteDato(std::string_view tabla, std::string_view campo, const vb::Variant& valor) {
    auto rs = UtilBuscarDato(tabla, campo, valor);
    // True when at least one row matches; the recordset is closed before returning.
    bool hay = !rs->Eof();
    rs->Close();
    return hay;
}

// Translates one set of type codes into another. Any code not listed gives 8.
std::int32_t cls_Db_Control::gfc_ConvertDaoToTipoDeCampo(std::int32_t tipo_dao) {
    switch (tipo_dao) {
        case 1: return 11;
        case 3:
        case 4: return 3;
        case 5:
        case 7: return 6;
        case 8:
        case 22: return 7;
        case 12: return 28;
        default: return 8;
    }
}

std::string cls_Db_Control::removerAcentos(std::string_view texto) {
    static const std::pair<const char*, const char*> tabla[] = {
        {"á", "a"}, {"à", "a"}, {"ä", "a"}, {"é", "e"}, {"è", "e"}, {"ë", "e"}, {"í", "i"}, {"ì", "i"}, {"ï", "i"},
        {"ó", "o"}, {"ò", "o"}, {"ö", "o"}, {"ú", "u"}, {"ù", "u"}, {"ü", "u"}, {"ñ", "n"}, {"Á", "A"}, {"À", "A"},
        {"Ä", "A"}, {"É", "E"}, {"È", "E"}, {"Ë", "E"}, {"Í", "I"}, {"Ì", "I"}, {"Ï", "I"}, {"Ó", "O"}, {"Ò", "O"},
        {"Ö", "O"}, {"Ú", "U"}, {"Ù", "U"}, {"Ü", "U"}, {"Ñ", "N"}, {"ç", "c"}, {"Ç", "C"}};
    std::string t(texto);
    // Each pair is replaced across the whole text in turn, for example "Peña" gives "Pena".
    // Characters not in the list stay as they are.
    for (const auto& [con, sin] : tabla) t = vb::Replace(t, con, sin);
    return t;
}
