#pragma once
// What Jet knows of a table and the engine does not keep: the Jet type, size and
// attributes of each column, its default text, Required and AllowZeroLength, its ordinal
// position; the indexes by their Jet names; the system flag of a table; stored queries;
// linked tables. The catalogue keeps it in hidden tables of the same file (MSysTlrTables,
// MSysTlrColumns, MSysTlrIndexes, MSysTlrQueries, MSysTlrLinks) and writes the engine's
// own schema from it, so the two never disagree.
//
// A table made by another program (no catalogue rows) is described from the engine's
// declared types. Every change runs inside a savepoint: it happens whole or not at all.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/jet/Connection.h"
#include "platform/jet/JetSql.h"

namespace jet {

struct ColumnInfo {
    std::string name;
    JetType type = JetType::Text;
    int size = 0;            // 0: DefaultSize(type)
    int attributes = 0;      // attr::kAutoIncrField, ...
    std::string default_text;
    bool allow_zero_length = false;
    bool required = false;
    int ordinal = 0;
};

struct IndexInfo {
    std::string name;
    std::vector<std::pair<std::string, bool /*descending*/>> fields;
    bool primary = false;
    bool unique = false;
    bool ignore_nulls = false;  // rows whose key is all Null stay out of the index
    bool required = false;      // a Null in any of its fields is refused (3058); a primary key always is
    std::string storage_name;  // the engine's name for it

    bool RefusesNull() const { return required || primary; }
};

struct TableInfo {
    std::string name;
    std::int32_t attributes = 0;
    std::string connect;       // linked tables: ";DATABASE=path"
    std::string source_table;  // linked tables: the name in the other file
    std::vector<ColumnInfo> columns;
    std::vector<IndexInfo> indexes;
    std::string rowid_column;  // the autonumber column that is the engine's row id, if any

    const ColumnInfo* Column(std::string_view column) const;
    const IndexInfo* Index(std::string_view index) const;
};

// Case-insensitive name comparison, as Jet compares object names.
bool SameName(std::string_view a, std::string_view b);

class Catalogue {
public:
    // schema: "main", or the alias of an attached file whose catalogue is read.
    explicit Catalogue(Connection& connection, std::string schema = "main");

    // Creates the catalogue tables when missing (no-op on a read-only file).
    void Ensure();

    // User tables and system-flagged tables, linked tables included; never the
    // catalogue's own or the engine's.
    std::vector<std::string> TableNames();
    // nullptr when there is no such table. The result stays valid until the next change.
    std::shared_ptr<const TableInfo> Table(std::string_view name);
    // The Jet type of table.column; nullopt when either is unknown.
    std::optional<JetType> ColumnType(std::string_view table, std::string_view column);

    void CreateTable(const TableInfo& table);   // 3010 when it exists, 3264 without columns
    void DropTable(std::string_view name);      // 3265 when missing
    void RenameTable(std::string_view name, std::string_view new_name);
    void SetTableAttributes(std::string_view name, std::int32_t attributes);

    void AddColumn(std::string_view table, const ColumnInfo& column);           // 3191 when it exists
    void DropColumn(std::string_view table, std::string_view column);          // 3265 when missing
    void RenameColumn(std::string_view table, std::string_view column, std::string_view new_name);
    // Changes type, attributes, default, Required or AllowZeroLength of an existing column.
    void AlterColumn(std::string_view table, const ColumnInfo& column);

    void CreateIndex(std::string_view table, const IndexInfo& index);  // 3284 when it exists, 3022 on duplicates
    void DropIndex(std::string_view table, std::string_view index);    // 3265 when missing

    std::vector<std::string> QueryNames();
    std::optional<std::string> QueryText(std::string_view name);
    void SaveQuery(std::string_view name, std::string_view jet_sql);  // replaces
    void DropQuery(std::string_view name);                            // 3265 when missing

    // Linked tables: made reachable on this connection under their own name (read-only).
    void CreateLink(std::string_view name, std::string_view connect, std::string_view source_table);
    // Called after every open: reattaches the files of the linked tables.
    void ConnectLinks();

    // Drops what is cached (after another connection may have changed the schema).
    void Invalidate();

private:
    std::shared_ptr<TableInfo> Load(std::string_view name);
    std::string CreateSql(const TableInfo& table, std::string_view storage_name) const;
    void WriteTableRows(const TableInfo& table);
    void DeleteTableRows(std::string_view name);
    void CreateIndexStorage(const TableInfo& table, const IndexInfo& index);
    void Rebuild(const TableInfo& old_table, const TableInfo& new_table);
    std::string Q(std::string_view table) const;  // schema-qualified quoted name
    void CheckCache();
    // Whether this file's index list keeps Required (files made before it was kept do not).
    bool KeepsIndexRequired();

    Connection& m_connection;
    std::string m_schema;
    bool m_ensured = false;
    int m_keeps_required = -1;  // -1: not asked yet
    std::int64_t m_schema_version = -1;
    std::unique_ptr<Statement> m_version_statement;
    std::map<std::string, std::shared_ptr<TableInfo>> m_cache;  // key: upper-cased name
};

// Parses ";DATABASE=path" (and "...;DATABASE=path;...") into the path.
std::string DatabasePathOf(std::string_view connect);

}  // namespace jet
