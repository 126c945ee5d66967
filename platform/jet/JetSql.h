// Jet SQL → SQLite SQL translator, and the SQLite functions and collation that
// make the translated statements give Jet's results.
//
// The translator is pure text work: it asks the database only through the
// callbacks of TranslateContext, so the same front end can later feed a writer
// for another engine. Translations are cached by statement text.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;

namespace jet {

// DAO's dbXxx numbers.
enum class JetType {
    Boolean = 1, Byte = 2, Integer = 3, Long = 4, Currency = 5, Single = 6, Double = 7,
    Date = 8, Binary = 9, Text = 10, LongBinary = 11, Memo = 12, Guid = 15
};

namespace sql {

enum class StatementKind {
    Select, Insert, Update, Delete, SelectInto, InsertSelect,
    CreateTable, AlterTable, DropTable, CreateIndex, DropIndex, Crosstab, Other
};

struct ColumnDef {
    std::string name;
    JetType type = JetType::Text;
    int size = 0;
    bool not_null = false;
    bool autonumber = false;
    bool primary_key = false;
    std::string default_text;
};

struct IndexDef {
    std::string name, table;
    std::vector<std::pair<std::string, bool /*descending*/>> columns;
    bool unique = false, primary = false;
    bool ignore_nulls = false;   // WITH IGNORE NULL: rows with a Null key stay out of the index
    bool disallow_null = false;  // WITH DISALLOW NULL (and PRIMARY): a Null key is refused
};

// A file SQLite cannot write as a table (IN 'x.xls' 'Excel 8.0;', [dBase III;DATABASE=c:\x].[t]):
// the statement's rows are handed to the layer, which writes them there.
struct ExternalTarget {
    std::string isam;     // the connect string's kind: "Excel 8.0", "Excel 5.0", "dBase III", "Text"...
    std::string path;     // the file (or folder, for dBase and Text) as written, '\' kept
    std::string table;    // sheet or table name
    std::vector<std::string> columns;  // INSERT INTO's column list; empty: the rows' own names
};

struct DdlInfo {
    std::string table;
    std::vector<ColumnDef> add_columns;
    std::vector<std::string> drop_columns;
    std::vector<std::pair<std::string, ColumnDef>> alter_columns;
    std::optional<IndexDef> index;
    std::string drop_index;
};

// Where a linked table's rows live: the attached schema and the table's name there.
struct LinkedTable {
    std::string schema;
    std::string source;
};

// What the translator may ask of the database; any member may be empty.
struct TranslateContext {
    // Jet text of a stored query referenced by name in FROM.
    std::function<std::optional<std::string>(std::string_view name)> stored_query;
    // Declared type of a column, to coerce '2024/01/05' against a Date column, True against Yes/No...
    std::function<std::optional<JetType>(std::string_view table, std::string_view column)> column_type;
    // A linked table (connect ";DATABASE=...") by its name here; nullopt for any other name.
    // Statements then read and write the source table itself, in its attached file.
    std::function<std::optional<LinkedTable>(std::string_view name)> linked_table;
    // IN 'file' → schema alias the caller has ATTACHed.
    std::function<std::string(std::string_view file_path)> attach;
    // Run a query, return its first column (crosstab headings). The query may hold the
    // statement's parameters (?1, ?2... as Translation::parameters numbers them); a caller
    // that knows their values binds them, so that the headings are those of the rows the
    // values choose.
    std::function<std::vector<std::string>(const std::string& sqlite_sql)> first_column;
    // The columns of a table in their order, for INSERT INTO t VALUES (...) without a column
    // list; nullopt when the table is unknown.
    std::function<std::optional<std::vector<std::string>>(std::string_view table)> column_names;

    // Translations are cached by statement text together with these two: the owner of
    // the callbacks (the database) sets identity, and bumps generation whenever what the
    // callbacks answer may have changed (a table or stored query created, altered, dropped).
    // A context with callbacks and no identity is never cached. An owner that goes away
    // calls ForgetTranslations(identity), so that another one born at the same address
    // does not inherit its answers.
    const void* identity = nullptr;
    std::uint64_t generation = 0;
};

struct Translation {
    StatementKind kind = StatementKind::Other;
    std::string sql;
    // PARAMETERS names and [unknown] references, in order; parameters[i] is bound as ?(i+1).
    std::vector<std::string> parameters;
    // The type PARAMETERS declares for each of them (nullopt: not declared), so that the
    // caller can convert what it binds as Jet would ('05/01/2024' for a DateTime).
    std::vector<std::optional<JetType>> parameter_types;
    std::optional<DdlInfo> ddl;  // DDL statements, and SELECT INTO (see source_sql)
    // SELECT and crosstab: Jet's type of each result column (Date for Fecha + 1, Currency
    // for Sum of a Currency column, Boolean for a comparison...), nullopt where unknown.
    // Empty when the select list holds a * or t.* whose columns the context cannot list
    // (a sub-query, a stored query, a table of another file).
    std::vector<std::optional<JetType>> column_types;
    // INSERT/UPDATE/DELETE/SELECT INTO target (and the table of DDL statements).
    std::string target_table;
    // SELECT INTO / INSERT INTO a file of another kind: sql is then only the SELECT whose
    // rows go there (kind stays SelectInto or InsertSelect).
    std::optional<ExternalTarget> external;
    // Crosstab headings were read from the data (a crosstab without IN, or one read as a
    // source): the translation holds what the data said then, and is never cached.
    bool reads_data = false;
    // SELECT INTO: the SELECT alone. sql makes the new table with SQLite's column types
    // (CREATE TABLE AS); when every column's Jet type is known, ddl lists them too, so that
    // the layer can make the table as Jet does (dates, currency, Spanish text) and fill it
    // with INSERT INTO target source_sql.
    std::string source_sql;
};

// Throws vb::VbError with Jet's number (3075 syntax error in expression, 3131 FROM
// clause, 3134 INSERT INTO, 3144 UPDATE, 3129 invalid SQL statement, 3170 a file kind
// that can only be written, 3024 IN without a file, ...).
// Crosstabs are never cached: their columns come from the data.
Translation Translate(std::string_view jet_sql, const TranslateContext& ctx);

// The SQLite declaration of a column ("Nombre" TEXT COLLATE JETES NOT NULL DEFAULT 'x'),
// the same one CREATE TABLE and ALTER TABLE write. inline_key makes it the table's
// INTEGER PRIMARY KEY (AUTOINCREMENT for an autonumber). Only constant defaults are
// written; Date(), Now(), GenGUID() and the like stay in default_text for the layer.
std::string SqliteColumnDecl(const ColumnDef& column, bool inline_key = false);

// Jet index names are per table, SQLite's per database: the SQLite name of index
// `index` of `table` ("Mesas.PrimaryKey").
std::string SqliteIndexName(std::string_view table, std::string_view index);

// Forgets every cached translation (tests, or after the schema changed wholesale).
void ClearTranslationCache();

// Forgets the cached translations made for one context owner (see TranslateContext::identity).
void ForgetTranslations(const void* identity);

}  // namespace sql

// Registers every Jet function, the JETES collation and Jet LIKE on a connection.
// Throws vb::VbError when SQLite refuses a registration.
void RegisterJetFunctions(sqlite3* db);

// A Jet function that fails inside a statement (CLng(Null), a division by zero...)
// makes the statement fail with a message "vb:<number>:<description>". This reads
// such a message back; false when the message is SQLite's own.
bool DecodeFunctionError(std::string_view sqlite_message, int& number, std::string& description);

}  // namespace jet
