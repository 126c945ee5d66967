// clsPizza: names of tables, the customer of an open table and the alternative currency.
#include "data/clsPizza.h"
#include "platform/jet/Connection.h"
#include "platform/jet/JetErrors.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "util/modGFC_SQL.h"

namespace {
// Returns the holder only when it exists and has a current database; otherwise it raises
// kObjectInvalidOrNotSet, so every caller below can assume a loaded database.
cls_Db_Control& Rol(const std::shared_ptr<cls_Db_Control>& rol) {
    if (!rol || !rol->DBActual()) jet::Raise(jet::err::kObjectInvalidOrNotSet, "base de datos no cargada");
    return *rol;
}
}  // namespace

// Walks every Mesas_Nombres row of number N, keeping the last name seen and stopping at the first
// row flagged manual, so a manual name wins over automatic ones. manual, when given, receives the
// flag of the row whose name is returned. Example: rows (automatic "A"), (manual "B") give "B"
// with *manual true; rows with no manual flag give the last name and false.
std::string clsPizza::NombreMesa(std::int32_t N, bool* manual) {
    auto rs = Rol(m_mesas).OpenRSDAO("Select * from Mesas_Nombres where numero=" + std::to_string(N));
    // A null recordset means the query could not be opened, and it is raised as a missing table.
    if (!rs) jet::Raise(jet::err::kNoSuchTableOrQuery, "Mesas_Nombres");
    // With no stored name, the table number itself is the name.
    if (rs->Eof()) return std::to_string(N);
    std::string nombre;
    while (!rs->Eof()) {
        nombre = vb::CStr(rs->Value("nombre"));
        const bool m = vb::CBool(rs->Value("manual"));
        if (manual) *manual = m;
        if (m) break;
        rs->MoveNext();
    }
    return nombre;
}

// A blank text, or an automatic name equal to the number itself, deletes the row for that number
// and flag instead of storing it, because the getter already falls back to the number. Otherwise
// the row for that number and flag is updated, and a new row is inserted when the update touched
// nothing.
void clsPizza::NombreMesa(std::int32_t N, bool M, std::string_view T) {
    auto& db = Rol(m_mesas);
    // The flag is compared as -1 or 0, the Jet true and false values the rows are written with.
    const std::string m = M ? "-1" : "0";
    if (vb::Trim(T).empty() || (std::string(T) == std::to_string(N) && !M)) {
        db.ExecuteSQL("delete * from mesas_nombres Where Numero=" + std::to_string(N) + " and manual =" + m);
        return;
    }
    using V = vb::Variant;
    const std::string sql = db.SQLEditarSinVerificar("Mesas_nombres", {V("Nombre"), V(std::string(T)), V("manual"), V(M ? -1 : 0)});
    // ExecuteSQL returns the rows affected and also returns 0 on failure, so a failed update leads
    // to the insert as well.
    if (db.ExecuteSQL(sql + " Where Numero=" + std::to_string(N) + " and manual = " + m) == 0)
        db.ExecuteSQL(db.SQLInsertar("Mesas_nombres", {V("Nombre"), V(std::string(T)), V("Numero"), V(N), V("manual"), V(M)}));
}

// True only when ConfigTactil opens and has no rows; a missing holder, a failed open or any
// exception gives false.
bool clsPizza::TPVBotoneraVacia() {
    try {
        auto rs = m_tpv ? m_tpv->OpenRSDAO("Select top 1 * from ConfigTactil") : nullptr;
        return rs ? rs->Eof() : false;
    } catch (...) {
        return false;
    }
}

// Next free number above B: the highest numeric value of Numero above B in subtype S, plus one.
// val(0 & Numero) turns empty or non-numeric numbers into 0, so they never count. E picks
// Mesas_Estado instead of Mesas. Example: numbers 3 and 7 with B=2 give 8; no number above B gives
// B+1.
vb::Variant clsPizza::MesaVaciaPrimera(std::int32_t S, bool E, std::int32_t B) {
    auto db = Rol(m_mesas).DBActual();
    auto rs = db->OpenRecordset(" Select max(val(0 & Numero)) +1  as Num from " + std::string(E ? "Mesas_Estado" : "Mesas") +
                                " Where Subtipo=" + std::to_string(S) + " and val(0 & numero) >" + std::to_string(B));
    if (rs->Eof() || rs->Value(0).IsNull()) return vb::Variant(B + 1);
    return rs->Value(0);
}

// Lowest table number in Mesas_Estado of subtype S whose cliguid is the key C, or "0" when there
// is none.
std::string clsPizza::MesaDeCliente(std::int32_t S, std::string_view C) {
    // The key is written as a GUID literal only when it has the GUID form (raises 5 otherwise).
    const std::string literal = vb::CStr(modGFC::gfc_GuidSQL(C));
    auto db = Rol(m_mesas).DBActual();
    auto rs = db->OpenRecordset(" Select min(Numero)  as Num from Mesas_Estado where (cliguid=" + literal +
                                ") And  Subtipo=" + std::to_string(S));
    if (rs->Eof() || rs->Value(0).IsNull()) return "0";
    return vb::CStr(rs->Value(0));
}

// cliguid of table N in subtype S, where N is compared as a quoted text literal; an empty string
// when no row matches or the key is null.
std::string clsPizza::ClienteDeMesa(std::int32_t S, std::int32_t N) {
    auto db = Rol(m_mesas).DBActual();
    auto rs = db->OpenRecordset(" Select cliguid as Num from Mesas_Estado where Numero = " +
                                jet::QuoteLiteral(std::to_string(N)) + " And  Subtipo=" + std::to_string(S));
    if (rs->Eof() || rs->Value(0).IsNull()) return {};
    return vb::CStr(rs->Value(0));
}

// With m_eleccion_moneda set, the mask is "0" (whole units); otherwise it is the active currency
// mask.
std::string clsPizza::CaretaMonedaAlternativa() const { return m_eleccion_moneda ? "0" : MascaraMonedaActiva; }

// Multiplies by the conversion factor, rounds by formatting with the alternative mask, and parses
// the text back to Currency. Example: 10 × 1.5 with mask "0" gives "15", which becomes 15. Any
// failure, including the factor, gives 0.
vb::Currency clsPizza::CorregirAMonedaAlternativa(vb::Currency A) {
    try {
        const double v = A.ToDouble() * FactorMonedaActualAAlternativa();
        return vb::CCur(vb::Variant(vb::Format(vb::Variant(v), CaretaMonedaAlternativa())));
    } catch (...) {
        return vb::Currency(0);
    }
}
