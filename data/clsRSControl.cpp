/*
 * Implements the recordset holder. Inicializar or InicializarDesdeSQL binds a working recordset,
 * Reiniciar clears the paging state, and RefrescarEstado takes the first bookmark and refreshes
 * the cached BOF, EOF and NoMatch flags. Moves go through MoverPaginado. It positions relative to
 * that first bookmark and grows m_cuenta in steps of m_a_mover rather than asking for the full
 * count, setting m_final once the end has been seen; changes of the known count are reported
 * through Cambio. m_estado_valido says whether the cached flags still match the cursor: rs() and
 * PosicionarSegunCampo clear it, and the readers refresh before answering. Most steps discard
 * their errors through Paso.
 */
#include "data/clsRSControl.h"

#include <atomic>

#include "data/cls_Db_Control.h"
#include "platform/jet/JetErrors.h"
#include "platform/jet/Values.h"
#include "platform/vb/VbError.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Strings.h"
#include "util/Servicios.h"

namespace {

// Shared counter that gives each holder its own Identificador, starting at 1.
std::atomic<std::int32_t> g_siguiente{0};

// Runs body and discards any exception, so one failing step never stops the next.
template <class F>
void Paso(F&& body) {
    try {
        body();
    } catch (...) {
    }
}

}  // namespace

clsRSControl::clsRSControl() : m_identificador(++g_siguiente) {}

// Closes the working copy and then the base copy, each guarded separately, so a failed close of
// one still lets the other close.
clsRSControl::~clsRSControl() {
    Paso([&] {
        if (m_trabajo) m_trabajo->Close();
    });
    Paso([&] {
        if (m_base) m_base->Close();
    });
}

// --- binding -------------------------------------------------------------------------------

void clsRSControl::Inicializar(const jet::RecordsetRef& rs, std::int32_t mover, std::string_view sql) {
    Paso([&] {
        // The old base is closed unless it is the very recordset being bound.
        if (m_base && m_base != rs) m_base->Close();
    });
    m_base.reset();
    m_trabajo.reset();
    Paso([&] {
        if (!rs) return;
        // Both copies are clones of rs, so the caller's recordset keeps its own cursor. With a
        // null rs, or a failing clone, both stay null.
        m_base = rs->Clone();
        m_trabajo = m_base->Clone();
    });
    m_a_mover = mover;
    // The SQL kept for Requery is the given text or, failing that, the recordset's Name.
    m_sql = !sql.empty() ? std::string(sql) : (rs ? rs->Name() : std::string());
    Reiniciar();
}

// Opens sql as a dynaset into the working copy only and leaves the base copy as it is. m_db and
// m_sql are stored so that Requery can reopen the same query. On any failure a message naming the
// query is shown with a 10 second timeout and false is returned.
bool clsRSControl::InicializarDesdeSQL(const std::shared_ptr<cls_Db_Control>& db, std::string_view sql,
                                       std::string_view campo_ver, std::string_view campo_devolver) {
    try {
        m_db = db;
        if (m_trabajo) Paso([&] { m_trabajo->Close(); });
        m_sql = sql;
        m_trabajo = db ? db->OpenRSDAO(sql, jet::RecordsetType::Dynaset) : nullptr;
        if (!m_trabajo) jet::Raise(jet::err::kNoSuchTableOrQuery, std::string(sql));
        m_campo_ver = campo_ver;
        m_campo_devolver = campo_devolver;
        Reiniciar();
        return true;
    } catch (...) {
        Servicios::PeticionMsgBox q;
        q.texto = "¬¬" + Servicios::Traducir("No se ha encontrado la tabla ") + std::string(sql);
        q.timeout_segundos = 10;
        Servicios::MsgBox(q);
        return false;
    }
}

// An empty list leaves the display fields unchanged; otherwise the list replaces the names GetRows
// maps its columns through.
void clsRSControl::CamposVerDesdeArray(const std::vector<std::string>& campos) {
    if (campos.empty()) return;
    m_campos_ver = campos;
    RefrescarEstado();
}

// Reduces the display columns to m_campo_ver and forgets the remembered filter, so callers that
// apply a filter store it after this call. The count is set to 0, the position to -1 and the first
// bookmark is cleared, so the refresh reads it again. When the set is still empty afterwards, the
// change is reported as (0, 1).
void clsRSControl::Reiniciar() {
    m_campos_ver.clear();
    if (!m_campo_ver.empty()) m_campos_ver.push_back(m_campo_ver);
    m_ultimo_filtro.clear();
    m_campo_filtro.clear();
    m_final = false;
    m_primero_tomado = false;
    m_primero = vb::Variant();
    m_eof = m_bof = true;
    m_cuenta = 0;
    m_posicion = -1;
    RefrescarEstado();
    if (m_eof && m_bof) Cambio(0, 1);
}

// Reentry guard: the first-time refresh calls Mover, which can call back here. m_refrescando makes
// that inner call return at once, and the Guarda destructor clears the flag on every exit,
// including the early return.
void clsRSControl::RefrescarEstado() {
    if (m_refrescando) return;
    m_refrescando = true;
    struct Guarda {
        bool& b;
        ~Guarda() { b = false; }
    } guarda{m_refrescando};
    // With no working copy, the state stays invalid and the cached flags are left untouched.
    if (!m_trabajo) return;
    try {
        vb::Variant marca;
        // The cursor's bookmark is saved only when it is on a real row, and it is restored after
        // MoveFirst and the first page move, so a refresh does not shift the cursor.
        if (!m_trabajo->Eof() && !m_trabajo->Bof()) marca = m_trabajo->Bookmark();
        if (!m_primero_tomado) {
            m_trabajo->MoveFirst();
            if (!m_trabajo->Eof()) m_primero = m_trabajo->Bookmark();
            m_primero_tomado = true;
            // The first refresh prefetches one page beyond m_min. Example: with m_a_mover 50 and
            // m_min 0 it moves to row 50 and looks ahead to row 100, so m_cuenta becomes 101 or
            // the real count when fewer rows exist.
            Mover(m_a_mover + m_min);
        }
        if (!marca.IsEmpty()) m_trabajo->Bookmark(marca);
    } catch (...) {
    }
    Paso([&] {
        m_eof = m_trabajo->Eof();
        m_bof = m_trabajo->Bof();
        m_no_match = m_trabajo->NoMatch();
    });
    // The state is marked valid even when the refresh failed, so readers do not retry on every
    // call.
    m_estado_valido = true;
}

// --- moves ----------------------------------------------------------------------------------

bool clsRSControl::Mover(std::int32_t fila) {
    // Always returns false, whatever the move did.
    MoverPaginado(fila);
    return false;
}

void clsRSControl::MoverPaginado(std::int32_t fila) {
    m_no_match = false;
    // fila is counted from m_min; v is the zero-based row from the first bookmark, and rows below
    // m_min are ignored.
    const std::int32_t v = fila - m_min;
    if (v < 0) return;
    const std::int32_t previo = m_cuenta;
    try {
        // An empty first bookmark forces a refresh. If there is still none (an empty set) or no
        // working copy, the holder reports EOF at position -1.
        if (m_primero.IsEmpty()) m_estado_valido = false;
        if (!m_estado_valido) RefrescarEstado();
        if (m_primero.IsEmpty() || !m_trabajo) {
            m_eof = true;
            m_posicion = -1;
            return;
        }
        // A row past the known end, once the end is known, is clamped to the last row with EOF
        // set.
        if (v > m_cuenta - 1 && m_final) {
            m_trabajo->MoveLast();
            m_posicion = m_cuenta - 1;
            m_eof = true;
        } else {
            // Moving relative to the first bookmark keeps each move independent of where the
            // cursor was.
            m_trabajo->Move(v, m_primero);
            m_eof = m_trabajo->Eof();
            // Running past the end reveals the real count: after MoveLast, RecordCount is complete
            // and the end is marked as known.
            if (m_eof) {
                m_trabajo->MoveLast();
                m_cuenta = static_cast<std::int32_t>(m_trabajo->RecordCount());
                m_posicion = m_cuenta - 1;
                m_final = true;
            } else if (v >= m_cuenta - 2 && !m_final) {
                // Look ahead one step to learn whether the list goes on.
                vb::Variant marca = m_trabajo->Bookmark();
                // Near the known end, a look-ahead move tests whether more rows exist. Example:
                // with m_cuenta 101 and v 99 it tries row 149. If that row exists the count
                // becomes 150; otherwise the real count is taken and the end is marked. An error
                // in the look-ahead is ignored, and the EOF test decides.
                try {
                    m_trabajo->Move(v + m_a_mover, m_primero);
                } catch (...) {
                }
                if (m_trabajo->Eof()) {
                    m_final = true;
                    m_trabajo->MoveLast();
                    m_cuenta = static_cast<std::int32_t>(m_trabajo->RecordCount());
                } else {
                    m_cuenta = v + m_a_mover + 1;
                }
                m_posicion = m_cuenta - 1;
                // The cursor goes back to row v after the look-ahead.
                m_trabajo->Bookmark(marca);
                m_posicion = v;
            } else {
                m_posicion = v;
            }
        }
    } catch (const vb::VbError& e) {
        // A deleted record makes the holder requery; any error returns without reporting a count
        // change.
        if (e.Number() == jet::err::kRecordDeleted) Requery();
        return;
    } catch (...) {
        return;
    }
    // The new count is reported only when it differs from the count before the move.
    if (m_cuenta != previo) Cambio(m_cuenta, previo);
}

// Moves the working copy directly, so the cached position and flags are not updated.
void clsRSControl::MoveNext() { m_trabajo->MoveNext(); }

void clsRSControl::MoveLast() {
    m_trabajo->MoveLast();
    // The full count comes straight from RecordCount after MoveLast, without going through the
    // paging move.
    m_cuenta = static_cast<std::int32_t>(m_trabajo->RecordCount());
    RefrescarEstado();
}

// NoMatch is preset to true, so a search that is skipped (count 0 or no working copy) reads as no
// match. When the found row lies beyond the known count, the count grows to that position plus one
// and is reported. The search then runs again, so the cursor and position come from a find made
// after the refresh. Example: count 51 with a match at position 80 gives count 81 and Cambio(81,
// 51).
void clsRSControl::FindFirst(std::string_view criterio) {
    if (!m_estado_valido) RefrescarEstado();
    m_no_match = true;
    if (m_cuenta <= 0 || !m_trabajo) return;
    Paso([&] {
        m_trabajo->FindFirst(criterio);
        m_no_match = m_trabajo->NoMatch();
        m_posicion = static_cast<std::int32_t>(m_trabajo->AbsolutePosition());
        if (m_posicion + 1 > m_cuenta) {
            const std::int32_t previo = m_cuenta;
            m_cuenta = m_posicion + 1;
            RefrescarEstado();
            Cambio(m_cuenta, previo);
            m_trabajo->FindFirst(criterio);
            m_posicion = static_cast<std::int32_t>(m_trabajo->AbsolutePosition());
        }
    });
}

// The trailing bool is ignored by both forms.
void clsRSControl::PosicionarSegunCampoVer(std::string_view valor, bool) { PosicionarSegunCampo(m_campo_ver, valor); }
void clsRSControl::PosicionarSegunCampoDevolver(std::string_view valor, bool) {
    PosicionarSegunCampo(m_campo_devolver, valor);
}

// Text fields are tried first as an exact match and then as a prefix with the Jet '*' wildcard,
// with single quotes doubled. Other fields compare numerically: the value is written in the
// invariant locale so the decimal separator is '.', and a non-numeric value becomes 0. Example:
// "12" gives "campo = 12" and "abc" gives "campo = 0".
void clsRSControl::PosicionarSegunCampo(const std::string& campo, std::string_view valor) {
    if (!m_estado_valido) RefrescarEstado();
    if (!m_trabajo) {
        m_eof = m_bof = true;
        return;
    }
    const auto f = m_trabajo->Fields(campo);
    if (jet::IsTextType(f->Type())) {
        const std::string v = vb::Replace(valor, "'", "''");
        m_trabajo->FindFirst(campo + " = '" + v + "' ");
        if (m_trabajo->NoMatch()) m_trabajo->FindFirst(campo + " like '" + v + "*'");
    } else {
        std::string numero = "0";
        if (vb::IsNumeric(vb::Variant(std::string(valor)))) {
            double d = vb::CDbl(vb::Variant(std::string(valor)));
            numero = vb::CStr(vb::Variant(d), vb::Locale::Invariant());
        }
        m_trabajo->FindFirst(campo + " = " + numero);
    }
    m_no_match = m_trabajo->NoMatch();
    m_posicion = static_cast<std::int32_t>(m_trabajo->AbsolutePosition());
    // The find moved the cursor outside the paging path, so the next reader refreshes the cached
    // state.
    m_estado_valido = false;
}

// --- reads ----------------------------------------------------------------------------------

jet::FieldRef clsRSControl::Campo(const vb::Variant& campo) {
    if (!m_trabajo) return nullptr;
    // A string names the field; any other value is converted to Long and used as the field's
    // ordinal.
    if (campo.IsString()) return m_trabajo->Fields(campo.AsString());
    return m_trabajo->Fields(vb::CLng(campo));
}

// After a failed look-up (NoMatch), text fields read as "" and other fields as 0, so nothing stale
// is shown. Otherwise the value goes through NzStr, and any error gives "".
vb::Variant clsRSControl::ValorCampo(const vb::Variant& campo) {
    try {
        auto f = Campo(campo);
        if (!f) return vb::Variant(std::string());
        if (m_no_match) {
            if (jet::IsTextType(f->Type())) return vb::Variant(std::string());
            return vb::Variant(0);
        }
        return vb::Variant(vb::NzStr(f->Value()));
    } catch (...) {
        return vb::Variant(std::string());
    }
}

std::string clsRSControl::NombreCampo(const vb::Variant& campo) {
    try {
        auto f = Campo(campo);
        return f ? f->Name() : std::string();
    } catch (...) {
        return {};
    }
}

// Writes the value into the current row with errors discarded; saving it is left to the caller's
// Update.
void clsRSControl::Fields(const vb::Variant& campo, const vb::Variant& valor) {
    Paso([&] {
        if (auto f = Campo(campo)) f->Value(valor);
    });
}

jet::FieldRef clsRSControl::Fields(const vb::Variant& campo) {
    if (!m_estado_valido) RefrescarEstado();
    // With no working copy, an empty Field object is returned instead of null; a look-up error
    // returns null.
    if (!m_trabajo) return std::make_shared<jet::Field>();
    try {
        return Campo(campo);
    } catch (...) {
        return nullptr;
    }
}

bool clsRSControl::ExisteCampo(std::string_view campo) {
    try {
        return m_trabajo && m_trabajo->Fields(campo) != nullptr;
    } catch (...) {
        return false;
    }
}

// Names are compared through jet::SameName. 0 is returned both for the first field and for a name
// not found, so the two cannot be told apart.
std::int32_t clsRSControl::OrdinalPosition(std::string_view campo) {
    try {
        if (!m_trabajo) return 0;
        auto& campos = m_trabajo->Fields();
        for (int i = 0; i < campos.Count(); ++i)
            if (jet::SameName(campos.Item(i)->Name(), campo)) return i;
    } catch (...) {
    }
    return 0;
}

std::int32_t clsRSControl::NumerodeCampos() {
    try {
        return m_trabajo ? m_trabajo->Fields().Count() : 0;
    } catch (...) {
        return 0;
    }
}

// The caller may move the raw recordset, so the cached state is marked stale.
const jet::RecordsetRef& clsRSControl::rs() {
    m_estado_valido = false;
    return m_trabajo;
}

bool clsRSControl::Bof() {
    if (!m_estado_valido) RefrescarEstado();
    return m_bof;
}
bool clsRSControl::Eof() {
    if (!m_estado_valido) RefrescarEstado();
    return m_eof;
}
// This is the count known so far; it equals the full count only once the end has been reached.
std::int32_t clsRSControl::Recordcount() {
    if (!m_estado_valido) RefrescarEstado();
    return m_cuenta;
}

// x and y are the first column and row, and the array bounds start there. columnas 0 means
// NumerodeCampos()-1-x columns, so 5 fields with x=0 give 4. filas 0 means the rows left according
// to RecordCount. Every cell starts as "", so cells with no data read as empty text.
vb::Variant clsRSControl::GetRows(std::int32_t x, std::int32_t y, std::int32_t columnas, std::int32_t filas) {
    vb::Variant resultado;
    try {
        if (columnas == 0) columnas = NumerodeCampos() - 1 - x;
        if (filas == 0) filas = m_trabajo ? static_cast<std::int32_t>(m_trabajo->RecordCount()) - y : 0;
        if (columnas <= 0 || filas <= 0) return resultado;
        auto vacio = [&] {
            vb::VArray a({{x, x + columnas - 1}, {y, y + filas - 1}});
            for (auto& item : a.Items()) item = vb::Variant(std::string());
            return a;
        };
        // The cursor is positioned at row y through the paging move.
        Mover(y);
        if (Eof() || !m_trabajo) return vb::Variant(vacio());
        // DAO GetRows returns a (field, row) array and advances the cursor; EOF after it means the
        // end has been reached.
        vb::Variant datos = m_trabajo->GetRows(filas);
        m_eof = m_trabajo->Eof();
        if (m_eof) m_final = true;
        std::int32_t devueltas = datos.IsArray() ? datos.AsArray().UBound(2) + 1 : 0;
        // When no row came back, the holder requeries and tries once more.
        if (devueltas < filas && devueltas == 0) {
            Requery();
            if (m_trabajo && !m_trabajo->Eof()) {
                datos = m_trabajo->GetRows(filas);
                devueltas = datos.IsArray() ? datos.AsArray().UBound(2) + 1 : 0;
                RefrescarEstado();
            }
        }
        vb::VArray a = vacio();
        const std::int32_t nc = datos.IsArray() ? datos.AsArray().UBound(1) + 1 : 0;
        for (std::int32_t c = x; c < x + columnas; ++c) {
            std::int32_t campo = c;
            // While display fields are listed, column c reads the field named at position c of the
            // list; past the list, c is used as the ordinal directly. A column past the fields
            // returned stays "".
            if (c + 1 <= static_cast<std::int32_t>(m_campos_ver.size()))
                campo = OrdinalPosition(m_campos_ver[static_cast<std::size_t>(c)]);
            if (campo >= nc) continue;
            for (std::int32_t r = 0; r < devueltas && r < filas; ++r)
                a.At({c, y + r}) = vb::Variant(vb::NzStr(datos.AsArray().At({campo, r})));
        }
        resultado = vb::Variant(std::move(a));
        // When the block reaches within one row of the known count and the end is not yet known, a
        // move to y+filas extends the count, and the cursor is restored afterwards. Example:
        // m_cuenta 51, y 40, filas 10 gives 51 >= 51, so it moves to row 50.
        if (m_cuenta != 0 && y + filas + 1 >= m_cuenta && !m_final) {
            vb::Variant marca;
            Paso([&] { marca = m_trabajo->Bookmark(); });
            Mover(y + filas);
            Paso([&] {
                if (!marca.IsEmpty()) m_trabajo->Bookmark(marca);
            });
        }
    } catch (...) {
    }
    return resultado;
}

// argumento, when given, is set to true. Without a database or SQL the working copy is requeried
// in place. Otherwise the SQL is reopened as a dynaset into both copies and the last filter is
// reapplied: none calls Reiniciar, a filter with no field uses the direct form, and otherwise the
// typed-word form is used.
void clsRSControl::Requery(bool* argumento) {
    if (argumento) *argumento = true;
    if (!m_trabajo) return;
    Paso([&] {
        if (!m_db || m_sql.empty()) {
            m_trabajo->Requery();
            return;
        }
        m_trabajo->Close();
        m_base = m_db->OpenRSDAO(m_sql, jet::RecordsetType::Dynaset);
        m_trabajo = m_base;
        // The filter and field are copied first, because the Reiniciar inside the filter calls
        // clears the members they come from.
        const std::string filtro = m_ultimo_filtro, campo = m_campo_filtro;
        if (filtro.empty())
            Reiniciar();
        else if (campo.empty())
            SetFilterDirecto(filtro);
        else
            SetFilter(campo, filtro);
    });
}

void clsRSControl::Update() { m_trabajo->Update(); }
void clsRSControl::AddNew() { m_trabajo->AddNew(); }
void clsRSControl::Delete() {
    // Requerying after the delete rebuilds the paging state without the deleted row.
    m_trabajo->Delete();
    Requery();
}
