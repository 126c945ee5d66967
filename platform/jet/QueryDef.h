#pragma once
// Stored queries and their parameters, shaped as DAO's QueryDef.
//
// A QueryDef with a name lives in the file (its Jet text is kept as written); one with an
// empty name is temporary. Parameters are those the statement declares (PARAMETERS) or
// references without defining them; running it with a parameter left Empty raises 3061.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/jet/Collection.h"
#include "platform/jet/Forward.h"
#include "platform/jet/JetSql.h"
#include "platform/jet/TableDef.h"
#include "platform/vb/Variant.h"

namespace jet {

class Parameter {
public:
    explicit Parameter(std::string name) : m_name(std::move(name)) {}
    const std::string& Name() const { return m_name; }
    const vb::Variant& Value() const { return m_value; }
    void Value(const vb::Variant& value) { m_value = value; }

private:
    std::string m_name;
    vb::Variant m_value;
};

class Parameters : public Collection<Parameter> {
private:
    friend class QueryDef;
};

class QueryDef : public std::enable_shared_from_this<QueryDef> {
public:
    QueryDef(const DatabaseRef& db, std::string name, std::string jet_sql);

    const std::string& Name() const { return m_name; }
    const std::string& SQL() const { return m_sql; }
    // Changes the text (and the stored copy of a named query); 3075/3129 for bad SQL.
    void SQL(std::string_view jet_sql);
    jet::Parameters& Parameters() { return m_parameters; }
    // The fields a query's rows have (none for an action query), with the Jet type of
    // the table column each comes from; a computed one counts as Memo. Read afresh on
    // every call, without running the query.
    jet::Fields& Fields();

    void Execute(int options = 0);
    std::int64_t RecordsAffected() const { return m_records_affected; }
    RecordsetRef OpenRecordset(RecordsetType type = RecordsetType::Dynaset, int options = 0);
    void Close() {}

private:
    friend class QueryDefs;
    void Prepare();
    // The parameters' values as they are bound (3061 when one is left Empty).
    std::vector<vb::Variant> Values() const;
    // The same; nullopt when one is left Empty.
    std::optional<std::vector<vb::Variant>> BoundValues() const;
    // The text's translation. Crosstab headings read from rows that the parameters choose
    // are read again with the parameters' values bound, as Jet reads them when it runs.
    sql::Translation Translated(Database& db) const;

    std::weak_ptr<Database> m_db;
    std::string m_name;
    std::string m_sql;
    jet::Parameters m_parameters;
    jet::Fields m_fields;
    std::vector<std::string> m_parameter_order;  // as the translation numbers them
    std::vector<std::optional<JetType>> m_parameter_types;
    std::int64_t m_records_affected = 0;
};

class QueryDefs : public Collection<QueryDef> {
public:
    explicit QueryDefs(Database& db) : m_db(db) {}
    // Stores a QueryDef made with an empty name and given one afterwards is not DAO's
    // way; Append takes a named QueryDef made by CreateQueryDef and stores it again.
    void Append(const QueryDefRef& query);
    void Delete(std::string_view name);
    void Refresh();

private:
    Database& m_db;
};

}  // namespace jet
