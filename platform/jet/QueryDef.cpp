/*
 * Implements stored and temporary queries over a weakly held Database, and the collection that
 * mirrors the catalogue's stored queries. Prepare translates the Jet text to learn the parameter
 * names and declared types. Running a query goes through Values, which requires every parameter to
 * hold a value and converts each one to its declared type. Translated re-translates data-dependent
 * crosstabs with those values bound. The collection rebuilds itself from the catalogue after each
 * change.
 */
#include "platform/jet/QueryDef.h"

#include <algorithm>

#include "platform/jet/Database.h"
#include "platform/jet/JetErrors.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Values.h"
#include "platform/vb/Convert.h"
#include "platform/vb/VbError.h"

namespace jet {

QueryDef::QueryDef(const DatabaseRef& db, std::string name, std::string jet_sql)
    : m_db(db), m_name(std::move(name)), m_sql(std::move(jet_sql)) {
    try {
        Prepare();
    } catch (const vb::VbError&) {
        // a stored text that no longer translates still lists; running it raises
    }
}

void QueryDef::Prepare() {
    m_parameter_order.clear();
    m_parameter_types.clear();
    // With an empty text there is nothing to translate: the order and type lists stay empty, so
    // Values asks for nothing.
    if (m_sql.empty()) return;
    auto db = m_db.lock();
    if (!db) Raise(err::kObjectInvalidOrNotSet, m_name);
    const sql::Translation t = db->Translate(m_sql);
    std::vector<std::shared_ptr<Parameter>> params;
    for (std::size_t i = 0; i < t.parameters.size(); ++i) {
        const std::string& name = t.parameters[i];
        m_parameter_order.push_back(name);
        m_parameter_types.push_back(i < t.parameter_types.size() ? t.parameter_types[i] : std::nullopt);
        // Reusing the existing object by name keeps a value set through Parameters before the text
        // was re-prepared.
        if (m_parameters.Find(name)) {
            params.push_back(m_parameters.Find(name));
        } else {
            params.push_back(std::make_shared<Parameter>(name));
        }
    }
    m_parameters.m_items = std::move(params);
}

void QueryDef::SQL(std::string_view jet_sql) {
    auto db = m_db.lock();
    if (!db) Raise(err::kObjectInvalidOrNotSet, m_name);
    // The old text is kept so that a text that fails to translate leaves the query as it was.
    // Saving to the catalogue happens only after Prepare succeeds, so the catalogue never sees the
    // failed text.
    const std::string old = m_sql;
    m_sql = std::string(jet_sql);
    try {
        Prepare();
    } catch (...) {
        m_sql = old;
        throw;
    }
    // A temporary query (no name) lives only in memory; a named one is written to the catalogue,
    // and the database is told its schema changed.
    if (!m_name.empty()) {
        db->Cat().SaveQuery(m_name, m_sql);
        db->SchemaChanged();
    }
}

std::vector<vb::Variant> QueryDef::Values() const {
    for (const auto& name : m_parameter_order) {
        auto p = m_parameters.Find(name);
        // The first parameter without a value raises 3061 with its name. Null counts as given;
        // only Empty is missing. Because of this check, BoundValues below cannot return nullopt.
        if (!p || p->Value().IsEmpty()) Raise(err::kTooFewParameters, name);
    }
    return *BoundValues();
}

sql::Translation QueryDef::Translated(Database& db) const {
    sql::Translation t = db.Translate(m_sql);
    if (!t.reads_data || t.parameters.empty()) return t;
    const auto values = BoundValues();
    // Without every value, or with a count that differs from the translation's, the headings stay
    // those of the plain translation.
    if (!values || values->size() != t.parameters.size()) return t;
    sql::TranslateContext ctx = db.Context();
    ctx.identity = nullptr;  // what it answers depends on the values: never cached
    ctx.first_column = [&db, &values](const std::string& sqlite_sql) {
        std::vector<std::string> out;
        auto st = db.Conn().Prepare(sqlite_sql);
        const int count = std::min(st->ParameterCount(), static_cast<int>(values->size()));
        for (int i = 0; i < count; ++i) st->Bind(i + 1, (*values)[static_cast<std::size_t>(i)]);
        while (st->Step()) out.push_back(st->IsNull(0) ? std::string() : vb::CStr(st->Value(0)));
        return out;
    };
    return sql::Translate(m_sql, ctx);
}

std::optional<std::vector<vb::Variant>> QueryDef::BoundValues() const {
    std::vector<vb::Variant> values;
    for (std::size_t i = 0; i < m_parameter_order.size(); ++i) {
        const std::string& name = m_parameter_order[i];
        auto p = m_parameters.Find(name);
        if (!p || p->Value().IsEmpty()) return std::nullopt;
        // A declared type converts the value as Jet does ('05/01/2024' for a DateTime).
        const auto& type = m_parameter_types[i];
        // Null bypasses the conversion and is bound as it is.
        values.push_back(type && !p->Value().IsNull() ? ToStored(*type, 0, p->Value()) : p->Value());
    }
    return values;
}

void QueryDef::Execute(int options) {
    auto db = m_db.lock();
    if (!db) Raise(err::kObjectInvalidOrNotSet, m_name);
    const sql::Translation t = db->Translate(m_sql);
    // Execute uses the plain translation, not Translated. RecordsAffected is read right after, so
    // it reflects this statement.
    db->ExecuteTranslated(t, options, Values());
    m_records_affected = db->RecordsAffected();
}

RecordsetRef QueryDef::OpenRecordset(RecordsetType type, int options) {
    auto db = m_db.lock();
    if (!db) Raise(err::kObjectInvalidOrNotSet, m_name);
    if (type == RecordsetType::Table) Raise(err::kInvalidOperation, m_name);
    const sql::Translation t = Translated(*db);
    if (t.kind != sql::StatementKind::Select && t.kind != sql::StatementKind::Crosstab) {
        Raise(err::kInvalidOperation, m_name);
    }
    RecordsetSource s;
    s.name = m_name.empty() ? m_sql : m_name;
    s.sql = t.sql;
    s.column_types = t.column_types;
    // Values raises 3061 here if a parameter is unset, even though Translated has already
    // tolerated the gap.
    s.parameters = Values();
    return Recordset::Open(db, std::move(s), type == RecordsetType::Default ? RecordsetType::Dynaset : type, options);
}

jet::Fields& QueryDef::Fields() {
    auto db = m_db.lock();
    if (!db) Raise(err::kObjectInvalidOrNotSet, m_name);
    std::vector<FieldRef> fields;
    const sql::Translation t = Translated(*db);
    if (t.kind == sql::StatementKind::Select || t.kind == sql::StatementKind::Crosstab) {
        auto st = db->Conn().Prepare(t.sql);
        for (int i = 0; i < st->ColumnCount(); ++i) {
            const ResultColumn& rc = st->Column(i);
            auto f = std::make_shared<Field>(rc.name, JetType::Memo, 0);
            // Only a column that SQLite traces to a main-schema table the catalogue knows takes
            // that column's definition, renamed to the result's alias. For example, SELECT Nombre
            // AS N FROM Mesas gives a field N that carries Nombre's type and the source
            // Mesas.Nombre.
            if (!rc.origin_table.empty() && (rc.origin_schema == "main" || rc.origin_schema.empty())) {
                if (auto table = db->Cat().Table(rc.origin_table)) {
                    if (const ColumnInfo* c = table->Column(rc.origin_column)) {
                        f->m_info = *c;
                        f->m_info.name = rc.name;
                        f->m_source_table = table->name;
                        f->m_source_field = c->name;
                    }
                }
            }
            f->m_info.ordinal = i;
            fields.push_back(std::move(f));
        }
    }
    m_fields.m_items = std::move(fields);
    return m_fields;
}

void QueryDefs::Append(const QueryDefRef& query) {
    if (!query || query->Name().empty()) Raise(err::kInvalidArgument, "QueryDef");
    m_db.Cat().SaveQuery(query->Name(), query->SQL());
    m_db.SchemaChanged();
    Refresh();
}

void QueryDefs::Delete(std::string_view name) {
    m_db.Cat().DropQuery(name);
    m_db.SchemaChanged();
    std::erase_if(m_items, [&](const QueryDefRef& q) { return SameName(q->Name(), name); });
}

void QueryDefs::Refresh() {
    auto db = m_db.shared_from_this();
    std::vector<QueryDefRef> queries;
    for (const auto& name : m_db.Cat().QueryNames()) {
        auto text = m_db.Cat().QueryText(name).value_or(std::string());
        QueryDefRef q = Find(name);
        // An existing object whose text matches the catalogue is kept along with its parameter
        // values; a changed or new text gets a fresh QueryDef. Names no longer in the catalogue
        // drop out.
        if (!q || q->SQL() != text) q = std::make_shared<QueryDef>(db, name, text);
        queries.push_back(q);
    }
    m_items = std::move(queries);
}

}  // namespace jet
