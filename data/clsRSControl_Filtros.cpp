// clsRSControl: typed-word filters, the direct filter, the table name and the copy of
// the held rows into another database.
#include <algorithm>

#include "data/clsRSControl.h"
#include "data/cls_Db_Control.h"
#include "platform/jet/JetErrors.h"
#include "platform/jet/Values.h"
#include "platform/vb/VbError.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Strings.h"
#include "util/Servicios.h"
#include "util/modGFC_Textos.h"

namespace {
// Runs body and discards any exception.
template <class F>
void Paso(F&& body) {
    try {
        body();
    } catch (...) {
    }
}
}  // namespace

// Splits the text on single spaces. Each word becomes one condition, applied in turn on a
// recordset opened from the previous result, so rows must meet every word. Two spaces in a row
// give an empty word: for text fields it becomes a wildcard-only pattern, and for numeric fields
// it is a type mismatch.
void clsRSControl::SetFilter(std::string_view f0, std::string_view t0) {
    const std::string f(f0), t(t0);
    bool fallo = false;
    std::string reserva;
    try {
        if (!m_base) throw vb::VbError(jet::err::kObjectInvalidOrNotSet, "sin recordset");
        const auto tipo = static_cast<int>(m_base->Fields(f)->Type());
        // For these field type codes, every word must be numeric; it is written in the invariant
        // locale as an equality.
        const bool numerico = tipo == 4 || tipo == 5 || tipo == 19 || tipo == 20;
        // An empty text clears the filter, and the working copy is reopened from the base copy.
        if (t.empty()) {
            m_base->Filter("");
            m_trabajo = m_base->OpenRecordset();
        } else {
            std::vector<std::string> piezas;
            std::size_t inicio = 0;
            for (;;) {
                auto blanco = t.find(' ', inicio);
                std::string w = t.substr(inicio, blanco == std::string::npos ? std::string::npos : blanco - inicio);
                const std::string wq = vb::Replace(w, "'", "''");
                std::string pieza;
                if (numerico) {
                    if (!vb::IsNumeric(vb::Variant(w))) throw vb::VbError(vb::err::kTypeMismatch, w);
                    pieza = f + " = " + vb::CStr(vb::Variant(vb::CDbl(vb::Variant(w))), vb::Locale::Invariant());
                } else {
                    const char ultima = w.empty() ? '\0' : static_cast<char>(std::tolower(static_cast<unsigned char>(w.back())));
                    // A word ending in 'c' or 'l' also gets a pattern with 'h' or 'l' appended.
                    // Example: "coc" gives ((f LIKE '*coc*') OR (f LIKE '*coch*')).
                    if (ultima == 'c' || ultima == 'l') {
                        const std::string sigue = ultima == 'c' ? "h" : "l";
                        pieza = "((" + f + " LIKE '*" + wq + "*') OR (" + f + " LIKE '*" + wq + sigue + "*'))";
                    } else if (piezas.empty()) {
                        pieza = "(" + f + " LIKE '" + wq + "*') OR (" + f + " LIKE '*" + wq + "*')";
                    } else {
                        pieza = f + " LIKE '*" + wq + "*'";
                    }
                }
                piezas.push_back(pieza);
                if (blanco == std::string::npos) break;
                inicio = blanco + 1;
            }
            m_base->Filter("");
            m_trabajo = m_base->OpenRecordset();
            // The filter of the unfiltered working copy is kept so the copy can be rebuilt if a
            // later step fails.
            reserva = m_trabajo->Filter();
            // Each word narrows what the words before it left.
            for (const auto& p : piezas) {
                m_trabajo->Filter(p);
                m_trabajo = m_trabajo->OpenRecordset();
            }
        }
    } catch (...) {
        fallo = true;
    }
    // On any failure (no base, a non-numeric word, a bad criterion), the working copy is rebuilt
    // from a clone of the base with the saved filter. That filter is still empty when the failure
    // came before it was read.
    if (fallo) Paso([&] {
        m_trabajo = m_base->Clone();
        m_trabajo->Filter(reserva);
        m_trabajo = m_trabajo->OpenRecordset();
    });
    // Reiniciar clears the remembered filter, so the text and field are stored after it. They are
    // stored even after a failure, so Requery applies the same filter again.
    Reiniciar();
    m_ultimo_filtro = t;
    m_campo_filtro = f;
}

// The filter goes onto the base copy itself, so copies opened from it carry it. Errors are
// discarded, but the text is still remembered.
void clsRSControl::SetFilterDirecto(std::string_view filtro) {
    Paso([&] {
        m_base->Filter(filtro);
        m_trabajo = m_base->OpenRecordset();
    });
    Reiniciar();
    m_ultimo_filtro = filtro;
    m_campo_filtro.clear();
}

void clsRSControl::ClearFilter() {
    m_ultimo_filtro.clear();
    m_campo_filtro.clear();
    Paso([&] {
        m_base->Filter("");
    });
    // The working copy becomes the base recordset itself rather than a copy of it.
    m_trabajo = m_base;
    Reiniciar();
}

// Reads the table name from the base copy's Name (its SQL). Three passes collapse runs of spaces,
// "from " is found case-insensitively, and the word up to the next space is returned. Example:
// "SELECT * FROM  Mesas WHERE x" gives "Mesas", while "SELECT * FROM Mesas" gives "" because no
// space follows the name.
std::string clsRSControl::TAbla() {
    try {
        if (!m_base) return {};
        std::string nombre = m_base->Name();
        for (int i = 0; i < 3; ++i) nombre = vb::Replace(nombre, "  ", " ");
        const std::string bajo = vb::LCase(nombre);
        auto desde = bajo.find("from ");
        if (desde == std::string::npos) return {};
        desde += 5;
        auto blanco = nombre.find(' ', desde);
        if (blanco == std::string::npos) return {};
        return nombre.substr(desde, blanco - desde);
    } catch (...) {
        return {};
    }
}

// With limpiar set, the destination table is emptied and dropped first. Each field is then
// recreated through Generar without the auto-increment attribute, so copied keys keep their
// values. Rows are copied by field position, up to the smaller field count, and committed in
// batches with a progress message.
void clsRSControl::ExportDBData(cls_Db_Control& destino, std::string_view tabla, bool limpiar) {
    if (!m_trabajo) return;
    const std::string t(tabla);
    if (limpiar) {
        destino.ExecuteSQL("DELETE * FROM " + t);
        destino.ExecuteSQL("DROP TABLE " + t);
    }
    Paso([&] {
        for (const auto& f : m_trabajo->Fields())
            destino.Generar(t, f->Name(), static_cast<std::int32_t>(f->Type()), vb::Variant(f->DefaultValue()),
                            f->Attributes() & ~jet::attr::kAutoIncrField, true, f->Size());
    });
    auto rs = destino.OpenRSDAO("SELECT * FROM " + t, jet::RecordsetType::Dynaset);
    if (!rs) return;
    auto ws = jet::DBEngine::Default().Workspaces(0);
    std::int32_t anadidos = 0, lote = 0;
    Paso([&] {
        m_trabajo->MoveFirst();
        ws->BeginTrans();
        while (!m_trabajo->Eof()) {
            // A failure on one row skips that row without counting it, and the copy goes on.
            Paso([&] {
                rs->AddNew();
                const int n = m_trabajo->Fields().Count();
                for (int i = 0; i < n && i < rs->Fields().Count(); ++i)
                    rs->Fields(i)->Value(m_trabajo->Fields(i)->Value());
                rs->Update();
                ++anadidos;
            });
            // A commit happens once more than 100 rows have been moved since the last one.
            if (lote > 100) {
                Servicios::Info("Añadiendo registros" + std::to_string(anadidos), 3000);
                ws->CommitTrans();
                ws->BeginTrans();
                lote = 0;
            }
            m_trabajo->MoveNext();
            ++lote;
        }
        ws->CommitTrans();
    });
    // A transaction is still open only when an error stopped the loop; the rows since the last
    // commit are rolled back, and earlier batches stay.
    if (ws->TransactionLevel() > 0) Paso([&] { ws->Rollback(); });
}
