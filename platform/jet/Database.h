#pragma once
// One open database file, shaped as DAO's Database.
//
// Statements are Jet SQL: they are translated (and the translation cached by text)
// before the engine sees them. Object names compare case-insensitively. A Database
// stays open while any reference or recordset holds it; Close closes its recordsets too,
// and any later use raises 3420.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/jet/Catalogue.h"
#include "platform/jet/Connection.h"
#include "platform/jet/Forward.h"
#include "platform/jet/JetSql.h"
#include "platform/jet/QueryDef.h"
#include "platform/jet/TableDef.h"

namespace jet {

class Database : public std::enable_shared_from_this<Database> {
public:
    // Use Workspace::OpenDatabase / CreateDatabase.
    Database(std::shared_ptr<Workspace> workspace, std::string name, std::shared_ptr<Connection> connection);
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    // The path as the caller gave it.
    const std::string& Name() const { return m_name; }
    const std::filesystem::path& File() const;
    bool Updatable() const;
    std::string Connect() const { return {}; }
    // True when the file sits on a network file system and is held exclusively.
    bool OnNetworkFileSystem() const;

    // Runs an action query or DDL. Without option::kFailOnError rows that would break a
    // key, a Required field or a zero-length rule are passed over (as Jet does); with it
    // the whole statement fails and changes nothing. A SELECT raises 3065. SELECT INTO /
    // INSERT INTO a workbook or dBase table ("IN 'x.xls' 'Excel 8.0;'") writes that file
    // (ExternalFiles.h); other kinds of file raise 3170.
    void Execute(std::string_view jet_sql, int options = 0);
    // Rows changed by the last Execute.
    std::int64_t RecordsAffected() const { return m_records_affected; }

    // source: a table name, a stored query's name or a SELECT. Type Default gives a
    // table-type recordset for a local table and a dynaset otherwise.
    RecordsetRef OpenRecordset(std::string_view source, RecordsetType type = RecordsetType::Default,
                               int options = 0);

    jet::TableDefs& TableDefs();
    jet::QueryDefs& QueryDefs();
    TableDefRef CreateTableDef(std::string_view name = {}, std::int32_t attributes = 0,
                               std::string_view source_table = {}, std::string_view connect = {});
    // A named query is stored at once; an empty name gives a temporary one.
    QueryDefRef CreateQueryDef(std::string_view name = {}, std::string_view jet_sql = {});

    // Recordsets opened on this database and still open.
    int RecordsetCount() const;

    void Close();
    bool IsOpen() const { return m_connection != nullptr; }

    // --- for the layer's own objects ---
    Connection& Conn() const;
    std::shared_ptr<Connection> SharedConn() const { Conn(); return m_connection; }
    // After a rollback on this object's connection: what was cached may be undone.
    void SchemaRolledBack();
    Catalogue& Cat();
    sql::Translation Translate(std::string_view jet_sql);
    const sql::TranslateContext& Context() const { return m_context; }
    // Cached translations, and descriptions of results kept with compiled statements,
    // made before a schema change are not used again.
    void SchemaChanged() {
        ++m_context.generation;
        if (m_connection) m_connection->SchemaEpochChanged();
    }
    // The open recordsets are linked through themselves: opening and closing one, which
    // a till does for every look-up, then costs no allocation and no search.
    void Track(Recordset& rs);
    void Untrack(Recordset& rs);
    // Joins the workspace's open transaction levels (called when opened inside one).
    void JoinTransaction(int level);
    void BeginLevel(int level);
    void CommitLevel(int level);
    void RollbackLevel(int level);
    // Whether the outermost transaction on this object's connection has written anything.
    bool WroteInTransaction() const;

private:
    struct Translated;
    std::shared_ptr<const Translated> TranslateKept(std::string_view jet_sql);
    // pass_over_sql: t.sql made to pass over failing rows, when the caller has it.
    void RunAction(const sql::Translation& t, int options, const std::vector<vb::Variant>& parameters,
                   const std::string* pass_over_sql = nullptr);
    void RunDdl(const sql::Translation& t);
    void RunSelectInto(const sql::Translation& t, const std::vector<vb::Variant>& parameters);
    void WriteExternalRows(const sql::Translation& t, const std::vector<vb::Variant>& parameters);

    friend class QueryDef;
    void ExecuteTranslated(const sql::Translation& t, int options, const std::vector<vb::Variant>& parameters,
                           const std::string* pass_over_sql = nullptr);

    std::weak_ptr<Workspace> m_workspace;
    std::string m_name;
    std::shared_ptr<Connection> m_connection;
    std::unique_ptr<Catalogue> m_catalogue;
    sql::TranslateContext m_context;
    std::unique_ptr<jet::TableDefs> m_tabledefs;
    std::unique_ptr<jet::QueryDefs> m_querydefs;
    Recordset* m_recordsets = nullptr;  // the first open one; each links to the next
    std::int64_t m_records_affected = 0;
    std::uint64_t m_writes_at_begin = 0;  // the connection's WriteCount at BEGIN

    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return HashText(text); }
    };
    std::unordered_map<std::string, std::shared_ptr<const Translated>, TextHash, std::equal_to<>> m_translated;
    // The entry of the text looked up last: a text run over and over skips the hashing.
    const std::pair<const std::string, std::shared_ptr<const Translated>>* m_translated_last = nullptr;
    std::uint64_t m_translated_generation = 0;
    bool m_translation_unrepeatable = false;  // set by the attach callback: a one-off translation
};

}  // namespace jet
