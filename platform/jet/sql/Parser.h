#pragma once
// The recursive-descent reader of Jet SQL. It writes SQLite text as it reads:
// every parse function returns the SQLite form of what it consumed. Names are
// resolved as they are met (FROM is read before the select list), so a name that
// is neither a column of the statement's tables nor a select alias becomes a
// parameter, as Jet prompts for it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/jet/JetSql.h"
#include "platform/jet/sql/Lexer.h"

namespace jet::sql {

// A translated expression and what is known of its value.
struct Expr {
    enum class Kind { Other, Column, String, Number, Null, Boolean, Date, Aggregate };
    std::string sql;
    Kind kind = Kind::Other;
    bool is_text = false;        // yields text (literal, &, text functions, Text/Memo column)
    bool is_bool = false;        // a comparison or logical result: SQLite's 1 where Jet has -1
    bool is_date = false;        // a date held as its serial (Date column, #literal#, Max of dates, date + n)
    std::string qualifier;       // Column: table or alias as written ("" when unqualified)
    std::string column;          // Column: the name
    std::string value;           // String: the literal's value
    std::optional<JetType> type; // Column: declared type when the context knows it
    std::optional<JetType> value_type;  // other kinds: the type of the value when it is known

    // What a recordset field holding this value is: Jet's type of the result column.
    std::optional<JetType> ResultType() const;
};

// A table, stored query or sub-query in FROM (or the target of UPDATE/DELETE).
struct Source {
    std::string ref;     // the name columns are qualified with: alias, else table name
    std::string table;   // real table name; empty for a sub-query or stored query
    std::string schema;  // attached schema for IN 'file' and linked tables
    std::string source;  // the table's name in schema when it differs (a linked table's source)
    // A stored query's result columns and their Jet types, when every one is known.
    std::optional<std::vector<std::pair<std::string, std::optional<JetType>>>> columns;

    const std::string& SqliteName() const { return source.empty() ? table : source; }
    // schema.table as SQLite names it.
    std::string SqliteTable() const;
};

struct OrderTerm {
    std::string sql;       // as written in the main ORDER BY
    std::string rank_sql;  // select aliases replaced by their expressions
    std::string bare;      // the name alone, for the ORDER BY of a UNION
    std::string value;     // the expression's value, as a select item writes it
    bool descending = false;
};

struct SelectItem {
    std::string sql;
    std::string value;            // the expression alone, without its name; empty for * and t.*
    std::optional<JetType> type;  // of the result column; nullopt when unknown or for *
    std::string alias;  // empty when the item is *, t.* or a plain column
    std::string column;  // a plain column's name (the name of its result column)
    // * and t.*: the columns they stand for, when the context could list them all.
    std::optional<std::vector<std::pair<std::string, std::optional<JetType>>>> expanded;
};

// Where IN 'file' or a [connect]. prefix sends a table.
struct FileRef {
    bool present = false;
    std::string path;  // the file named
    std::string isam;  // the connect string's kind ("Excel 8.0"); empty for a Jet database
};

struct SelectParts {
    bool distinct = false;
    std::string top;  // the number after TOP, empty when none
    bool top_percent = false;
    std::vector<SelectItem> items;
    std::string into_table;  // SELECT ... INTO (already quoted, schema included)
    std::string into_plain;  // its plain name
    std::optional<ExternalTarget> into_external;  // INTO a file SQLite cannot hold
    std::string from;        // "FROM ..." or empty
    std::string where, having;
    std::vector<std::string> group;
    std::vector<OrderTerm> order;
};

class Parser {
public:
    Parser(std::string_view sql, const TranslateContext& ctx);
    Translation Run();
    // False when the statement attached a file while it was read: the attachment is the
    // connection's state, so the text is read again next time rather than cached.
    // False as well when the translation holds what the data said at the time (the
    // headings of a crosstab read as a source): the next run must ask the data again.
    bool Cacheable() const { return !m_attached && !m_data_dependent; }

private:
    friend class StatementWriter;
    // --- tokens
    const Token& Peek(std::size_t ahead = 0) const;
    const Token& Next();
    bool AcceptWord(std::string_view w);
    bool AcceptSymbol(std::string_view s);
    void ExpectWord(std::string_view w);
    void ExpectSymbol(std::string_view s);
    [[noreturn]] void Fail(std::string_view what = {}) const;
    [[noreturn]] void FailAt(int number) const;
    // A bare name or [bracketed] name.
    bool PeekName() const;
    std::string ReadName();

    // --- expressions (Expression.cpp)
    Expr ParseExpr();
    Expr ParseXor();
    Expr ParseAnd();
    Expr ParseNot();
    Expr ParseComparison();
    Expr ParseConcat();
    Expr ParseAdditive();
    Expr ParseMod();
    Expr ParseIntDiv();
    Expr ParseMultiplicative();
    Expr ParseUnary();
    Expr ParsePower();
    Expr ParsePrimary();
    Expr ParseNameOrCall();
    Expr ParseCall(const std::string& name);
    Expr ParseSubqueryExpr();
    Expr ResolveName(std::string qualifier, std::string column);
    Expr Parameter(const std::string& name);
    std::string ArgSql(const Expr& e) const;  // Date columns tagged for the Jet functions
    static std::string ValueSql(const Expr& e);  // truth values as Jet's -1/0
    Expr Coerce(const Expr& value, const Expr& against) const;
    Expr CoerceToType(const Expr& value, std::optional<JetType> type) const;
    std::optional<JetType> ColumnType(const std::string& qualifier, const std::string& column) const;
    const Source* FindSource(std::string_view ref) const;
    bool IsSelectAlias(std::string_view name) const;

    // --- queries (Select.cpp)
    // single receives the first member's parts; is_union whether there were more.
    std::string ParseQuery(bool allow_into, SelectParts* single = nullptr, StatementKind* kind = nullptr,
                           bool* is_union = nullptr);
    SelectParts ParseSelectCore(bool allow_into, bool keep_scope = false);
    void ParseSelectList(SelectParts& parts);
    void SkipSelectList();
    // The columns of a source for * and t.*; nullopt when the context cannot list them.
    std::optional<std::vector<std::pair<std::string, std::optional<JetType>>>> ColumnsOf(const Source& s) const;
    std::string ParseFrom();
    std::string ParseJoinChain();
    std::string ParseFromItem();
    std::string ParseTableRef();
    void ParseOrderBy(SelectParts& parts);
    FileRef ParseInFile();
    // A table name, with the [connect]. prefix Jet allows before it ([;DATABASE=x.mdb].Mesas).
    std::string ReadTableName(FileRef& file);
    // The attached schema for a Jet file; raises 3170 for a file kind it cannot read.
    std::string SchemaFor(const FileRef& file) const;
    // Fills schema and source when name is a linked table and no file was named.
    void ResolveLink(Source& s) const;
    std::string ComposeSelect(const SelectParts& parts, bool with_order) const;
    // The typed columns of SELECT INTO's new table; nullopt when any is unknown.
    std::optional<DdlInfo> IntoTable(const SelectParts& parts) const;
    // A crosstab; column_types receives the Jet type of each of its columns.
    std::string ParseTransform(std::vector<std::optional<JetType>>* column_types = nullptr,
                               std::vector<SelectItem>* items = nullptr);
    // The names of the result columns the ORDER BY of a SELECT DISTINCT sorts on, in
    // its order; nullopt when a term is not one of the select list's columns.
    std::optional<std::vector<std::string>> ResultOrder(const SelectParts& parts) const;

    // --- other statements (Statements.cpp)
    std::string ParseInsert();
    // INSERT INTO table SELECT without a column list: the target fields, by the names of
    // the result columns (3127 for a name the table lacks; table empty: not checked);
    // nullopt when they cannot be told.
    std::optional<std::vector<std::string>> AppendTargets(const std::string& table,
                                                          const std::vector<SelectItem>& items) const;
    std::string ParseUpdate();
    std::string ParseDelete();
    std::string ParseCreate();
    std::string ParseAlter();
    std::string ParseDrop();
    ColumnDef ParseColumnDef();
    void ParseParameters();

    std::vector<Token> m_tokens;
    std::size_t m_pos = 0;
    std::string_view m_text;
    const TranslateContext& m_ctx;
    int m_error = 3129;  // Jet's number for a fault in the clause being read
    Translation m_result;
    std::vector<std::string> m_declared;          // PARAMETERS names
    std::vector<std::vector<Source>> m_scopes;    // innermost last
    std::vector<std::vector<SelectItem>> m_aliases;  // select items of the queries being read
    std::string m_pivot_filter;                   // set while writing a crosstab cell
    int m_depth = 0;                              // nesting guard (sub-queries, stored queries)
    bool m_in_select_list = false;
    std::size_t m_list_end = 0;                   // where the select list being skipped ends
    int m_subquery_count = 0;
    std::vector<std::vector<std::string>> m_unique_columns;  // UNIQUE constraints of CREATE TABLE
    std::vector<std::string> m_expanding;         // stored queries being expanded
    mutable bool m_attached = false;              // IN 'file' asked the context to attach
    bool m_data_dependent = false;                // crosstab headings were read from the data
    bool m_union_order = false;                   // reading a later member of a UNION
};

// The result types of a select list; empty when it holds a * whose columns are unknown.
std::vector<std::optional<JetType>> ColumnTypes(const std::vector<SelectItem>& items);
// The names and types of a select list's result columns; nullopt when any is unknown.
std::optional<std::vector<std::pair<std::string, std::optional<JetType>>>> ResultColumns(
    const std::vector<SelectItem>& items);

// Throws vb::VbError with Jet's number and its Spanish text, then detail in brackets.
[[noreturn]] void RaiseSql(int number, std::string_view detail);

std::string QuoteName(std::string_view name);
std::string QuoteString(std::string_view value);
// Reads the text of a #date# literal the way Jet does (month first unless the year
// leads or the month-first reading is impossible). nullopt when it is not a date.
std::optional<double> ParseJetDateLiteral(std::string_view text);
std::string FormatSerial(double serial);

}  // namespace jet::sql
