// cls_Db_Control: copies of tables between database files.
#include "data/cls_Db_Control.h"
#include "platform/jet/Connection.h"
#include "platform/jet/JetErrors.h"
#include "platform/jet/QueryDef.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

namespace {

// Runs one step and turns any exception into false, so a failing statement is skipped and the copy
// goes on. The result is read only where a later step depends on it: the temporary query and the
// SELECT INTO.
template <class F>
bool Paso(F&& body) {
    try {
        body();
        return true;
    } catch (...) {
        return false;
    }
}

// " IN 'path'" with the path quoted as a literal.
std::string En(const jet::DatabaseRef& db) { return " IN " + jet::QuoteLiteral(db->File().string()); }

}  // namespace

// Copies S from A into table T of B. M==1 rebuilds T with SELECT INTO, and M==2 appends rows to
// the existing T. Returns false only when a database is missing, when source and target are the
// same table of the same file, or when (without Q) S is not known in A. Any failure after these
// checks still returns true, and the two unnamed bools are ignored.
bool cls_Db_Control::CopiaTabla(std::string_view origen0, std::string_view destino0, const jet::DatabaseRef& A,
                                const jet::DatabaseRef& B, bool, bool, std::int32_t M, std::string_view W0, bool Q,
                                std::string_view V0, bool X, bool N) {
    std::string S = vb::Trim(origen0);
    const std::string T = vb::Trim(destino0);
    if (!A || !B) return false;
    // Names are compared case-insensitively and files exactly, because M==1 would drop the table
    // before reading it.
    if (vb::UCase(S) == vb::UCase(T) && A->File() == B->File()) return false;
    // With Q, S is taken as given (a name or SQL text), so it is not looked up.
    if (!Q) {
        bool conocida = false;
        Paso([&] {
            A->TableDefs().Refresh();
            A->QueryDefs().Refresh();
            conocida = A->TableDefs().Find(S) || A->QueryDefs().Find(S);
        });
        if (!conocida) return false;
    }
    std::string W = vb::Trim(W0);
    // Only the first three letters are compared, in upper case: "Id>3" becomes "WHERE Id>3", while
    // "where Id>3" stays as it is.
    if (!W.empty() && vb::UCase(W.substr(0, 3)) != "WHE") W = "WHERE " + W;
    const std::string V(V0);

    // The column list of a copy; with destinos the target's names too (an append names
    // its target columns, so columns are matched by name as Jet matches them).
    auto lista = [&](const std::string& fuente, const std::string& tabla_campos, const jet::DatabaseRef& filtro,
                     std::string& orden, bool asc, std::string* destinos) {
        std::string l;
        // Fields are always read from A's table tabla_campos, even when fuente is a query or
        // tmpQD.
        auto td = A->TableDefs().Find(tabla_campos);
        if (!td) return l;
        // With filtro, only fields also present in B's table T pass. If B has no T, no field
        // passes and the list comes back empty.
        jet::TableDefRef tf = filtro ? filtro->TableDefs().Find(T) : nullptr;
        for (const auto& f : td->Fields()) {
            if (filtro && (!tf || !tf->Fields().Find(f->Name()))) continue;
            // V is matched against upper-cased field names, so only an upper-case V matches. The
            // matched column leaves the list and becomes the ORDER BY.
            if (!V.empty() && vb::UCase(f->Name()) == V) {
                orden = " ORDER BY " + fuente + "." + V + (asc ? " ASC" : "");
                continue;
            }
            // Nulls are read as 0 under the same name, for example iif(S.Precio is  null ,0,
            // S.Precio) as Precio.
            if (N)
                l += ", iif(" + fuente + "." + f->Name() + " is  null ,0, " + fuente + "." + f->Name() + ") as " + f->Name();
            else
                l += "," + fuente + "." + f->Name();
            if (destinos) *destinos += "," + f->Name();
        }
        // ",A,B" becomes " (A,B)", the target column list of an INSERT.
        if (destinos && !destinos->empty()) *destinos = " (" + destinos->substr(1) + ")";
        return l.empty() ? l : l.substr(1);
    };

    if (M == 1) {
        // The drop fails harmlessly when T does not exist yet; SELECT INTO then creates it.
        Paso([&] { B->Execute("DROP TABLE " + T); });
        Paso([&] { B->TableDefs().Refresh(); });
        std::string fuente = S;
        bool con_qd = false;
        if (Q) {
            Paso([&] { A->QueryDefs().Delete("tmpQD"); });
            // A source containing a blank is treated as SQL and stored as tmpQD so it can be named
            // in FROM; a single word is used as a name directly.
            if (S.find(' ') != std::string::npos) {
                con_qd = Paso([&] { A->CreateQueryDef("tmpQD", S); });
                fuente = "tmpQD";
            }
        }
        std::string orden;
        std::string sql;
        if (V.empty() && !N)
            sql = "Select " + fuente + ".*  Into [" + T + "]" + En(B);
        else
            sql = "Select " + lista(fuente, S, nullptr, orden, false, nullptr) + " Into [" + T + "]" + En(B);
        sql += " From " + fuente + " " + W + orden;
        bool ok = Paso([&] { A->Execute(sql); });
        // The temporary query is deleted whether or not the copy worked, and a failed delete also
        // sends the copy to the fallback below.
        if (con_qd) ok = Paso([&] { A->QueryDefs().Delete("tmpQD"); }) && ok;
        // Fallback: T's rows matching W are deleted, then all of S's rows under W are appended.
        if (!ok) {
            Paso([&] { B->Execute("DELETE *  From " + T + " " + W); });
            Paso([&] { A->Execute("Insert  Into [" + T + "]" + En(B) + " Select " + S + ".*  From " + S + " " + W + orden); });
        }
        Paso([&] { B->TableDefs().Refresh(); });
    } else if (M == 2) {
        if (X && !W.empty()) Paso([&] { B->Execute("DELETE * from " + T + " " + W); });
        std::string orden, destinos;
        Paso([&] { B->TableDefs().Refresh(); });
        // Columns come from A's table named T when A has one, otherwise from S, and are kept only
        // if B's T has them; they are then named on both sides of the INSERT.
        const std::string columnas = lista(S, A->TableDefs().Find(T) ? T : S, B, orden, true, &destinos);
        std::string sql = "Insert  Into [" + T + "]" + En(B) + destinos + " Select " + columnas;
        sql += " From " + S + " " + W + orden;
        Paso([&] { A->Execute(sql); });
    }
    return true;
}

// With K, rows are appended through CopiaTabla's append mode after target rows matching W are
// deleted. Otherwise the source rows under W are counted, matching rows in B are deleted unless E
// holds and the count is zero, and a non-zero count drops B's table and rebuilds it. Every path
// returns false.
bool cls_Db_Control::Pasar_Datos(std::string_view tabla, const jet::DatabaseRef& B, std::string_view W, bool K, bool,
                                 bool E) {
    if (!m_db || !B) return false;
    const std::string T(tabla);
    if (K) {
        CopiaTabla(T, T, m_db, B, false, false, 2, W, false, {}, true, false);
        return false;
    }
    if (!TAbla(T)) return false;
    std::int32_t cuenta = 0;
    Paso([&] {
        auto rs = m_db->OpenRecordset(" SELECT Count(0) AS Cuenta  from " + T + " " + std::string(W),
                                      jet::RecordsetType::Snapshot);
        if (!rs->Eof()) cuenta = vb::CLng(rs->Value("Cuenta"));
    });
    // With E, an empty source leaves B's rows in place.
    if (!(E && cuenta == 0)) Paso([&] { B->Execute("DELETE *  from " + T + " " + std::string(W)); });
    if (cuenta != 0) {
        Paso([&] {
            B->TableDefs().Refresh();
            B->TableDefs().Delete(T);
        });
        CopiaTabla(T, T, m_db, B, false, false, 1, W, false, {}, false, false);
    }
    return false;
}

// Declares in D every column of one table, or of every table of m_db when tabla is empty, through
// Generar. Dots in column names become underscores. Columns come from a one-row recordset, so a
// query name works too. Always returns an empty string.
std::string cls_Db_Control::CopiarEstructura(cls_Db_Control& D, std::string_view tabla) {
    if (!m_db) jet::Raise(jet::err::kObjectInvalidOrNotSet, "no hay base de datos abierta");
    auto una = [&](const std::string& T) {
        auto rs = m_db->OpenRecordset("SELECT TOP 1 *  FROM " + T, jet::RecordsetType::Snapshot);
        for (const auto& f : rs->Fields())
            D.Generar(T, vb::Replace(f->Name(), ".", "_"), static_cast<std::int32_t>(f->Type()),
                      vb::Variant(f->DefaultValue()), f->Attributes(), true, f->Size(), {}, {}, -1, 0, 0);
    };
    if (!tabla.empty()) {
        una(std::string(tabla));
    } else {
        std::vector<std::string> nombres;
        for (const auto& t : m_db->TableDefs()) nombres.push_back(t->Name());
        for (const auto& n : nombres) una(n);
    }
    return {};
}
