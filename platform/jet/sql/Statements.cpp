// INSERT, UPDATE and DELETE (joins included), PARAMETERS and DDL.
#include <algorithm>

#include "platform/jet/JetErrors.h"
#include "platform/jet/sql/Parser.h"

namespace jet::sql {

namespace {

// Quotes each name and joins them with ", ", with no separator before the first.
std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + QuoteName(names[i]);
    return out;
}

// Jet's type names and their synonyms, as DDL and PARAMETERS write them.
bool TypeFromName(std::string_view type, JetType& out, bool& autonumber) {
    // is returns true when type equals one of the names, without case. The lists are tried in
    // order, and the first match sets out.
    auto is = [&](std::initializer_list<std::string_view> names) {
        for (auto n : names)
            if (EqualsNoCase(type, n)) return true;
        return false;
    };
    // autonumber is cleared first, so it ends true only for COUNTER, AUTOINCREMENT and IDENTITY,
    // which become Long columns. A name in no list returns false and leaves out unchanged.
    autonumber = false;
    if (is({"text", "varchar", "char", "string", "alphanumeric", "nvarchar", "nchar", "character"}))
        out = JetType::Text;
    else if (is({"memo", "longtext", "note", "longchar", "ntext"})) out = JetType::Memo;
    else if (is({"long", "int", "integer", "integer4"})) out = JetType::Long;
    else if (is({"short", "smallint", "integer2"})) out = JetType::Integer;
    else if (is({"byte", "tinyint", "integer1"})) out = JetType::Byte;
    else if (is({"single", "real", "float4", "ieeesingle"})) out = JetType::Single;
    else if (is({"double", "float", "float8", "number", "numeric", "ieeedouble", "decimal"}))
        out = JetType::Double;
    else if (is({"currency", "money"})) out = JetType::Currency;
    else if (is({"datetime", "date", "time", "timestamp"})) out = JetType::Date;
    else if (is({"yesno", "bit", "logical", "logical1", "boolean"})) out = JetType::Boolean;
    else if (is({"guid", "uniqueidentifier"})) out = JetType::Guid;
    else if (is({"counter", "autoincrement", "identity"})) {
        out = JetType::Long;
        autonumber = true;
    } else if (is({"binary", "varbinary"})) out = JetType::Binary;
    else if (is({"longbinary", "oleobject", "image", "general"})) out = JetType::LongBinary;
    else return false;
    return true;
}

}  // namespace

// Reads PARAMETERS name [type] [(...)], ... ; and declares each name through Parameter, recording
// its type for the caller's conversions. The list must end with ";".
void Parser::ParseParameters() {
    ExpectWord("Parameters");
    do {
        std::string name = ReadName();
        // The type (Text, Long, DateTime, Currency, Text (255)...) tells the caller how to
        // convert what it binds.
        std::optional<JetType> type;
        // The type is optional: a name followed directly by "," or ";" keeps type nullopt.
        if (PeekName()) {
            const std::string name_of_type = ReadName();
            JetType t;
            bool autonumber = false;
            // Value declares a parameter of any type, so type stays nullopt. An unknown type name
            // or an autonumber type fails with Jet's invalid field data type.
            if (EqualsNoCase(name_of_type, "Value")) {
                // any value, kept as bound
            } else if (!TypeFromName(name_of_type, t, autonumber) || autonumber) {
                FailAt(jet::err::kInvalidFieldDataType);
            } else {
                type = t;
            }
        }
        // A size or other arguments in parentheses, as in Text (255), are skipped unread.
        if (AcceptSymbol("(")) {
            while (!Peek().IsSymbol(")") && !Peek().Is(TokenKind::End)) Next();
            ExpectSymbol(")");
        }
        m_declared.push_back(name);
        Parameter(name);
        // Every entry of m_result.parameters with this name, compared without case, gets the type
        // at the same index of parameter_types.
        for (std::size_t i = 0; i < m_result.parameters.size(); ++i)
            if (EqualsNoCase(m_result.parameters[i], name)) m_result.parameter_types[i] = type;
    } while (AcceptSymbol(","));
    ExpectSymbol(";");
}

// Parses INSERT INTO target [IN file] [(columns)] followed by VALUES (...) or a query, setting the
// statement kind and target table in m_result. A target in a file of another kind is recorded in
// m_result.external, and the statement returns only the SELECT that gives the rows.
std::string Parser::ParseInsert() {
    m_error = jet::err::kSyntaxErrorInInsert;
    ExpectWord("Insert");
    ExpectWord("Into");
    FileRef file;
    std::string table = ReadTableName(file);
    if (!file.present) file = ParseInFile();
    m_result.target_table = table;
    const bool external = !file.isam.empty();
    Source into;
    into.table = table;
    // A local target may be a linked table; ResolveLink gives it the link's schema.
    into.schema = external ? std::string() : SchemaFor(file);
    if (!external) ResolveLink(into);
    std::string target = into.SqliteTable();
    std::vector<std::string> columns;
    // A "(" that opens a query rather than a column list is left for the query branch, as in
    // INSERT INTO t (SELECT ...).
    if (Peek().IsSymbol("(") && !Peek(1).IsWord("Select")) {
        Next();
        do {
            std::string c = ReadName();
            // Jet accepts Table.Column in the column list.
            if (AcceptSymbol(".")) c = ReadName();
            columns.push_back(c);
        } while (AcceptSymbol(","));
        ExpectSymbol(")");
    }
    if (external) m_result.external = ExternalTarget{file.isam, file.path, table, columns};
    std::string sql = "INSERT INTO " + target + (columns.empty() ? "" : " (" + JoinNames(columns) + ")");
    if (AcceptWord("Values")) {
        m_result.kind = StatementKind::Insert;
        // Without a column list the values go to the table's columns in order; knowing
        // them lets a date written as text go in as a date.
        std::vector<std::string> typed = columns;
        // Without a column list, the table's own columns, from the context, give each value its
        // type. With neither, the values are inserted as written.
        if (typed.empty() && m_ctx.column_names && !external)
            if (auto names = m_ctx.column_names(table)) typed = *names;
        ExpectSymbol("(");
        std::vector<std::string> values;
        // The values are parsed inside an empty scope, pushed here and popped after them.
        m_scopes.emplace_back();
        do {
            Expr v = ParseExpr();
            // The i-th value goes through CoerceToType with the type of the i-th column it fills;
            // values past the known columns are left as parsed.
            if (values.size() < typed.size() && m_ctx.column_type && !external)
                v = CoerceToType(v, m_ctx.column_type(table, typed[values.size()]));
            values.push_back(ValueSql(v));
        } while (AcceptSymbol(","));
        m_scopes.pop_back();
        ExpectSymbol(")");
        // Jet counts the values against the fields they go to, named or all of the table's.
        if (!typed.empty() && values.size() != typed.size()) FailAt(3346);
        if (external) {
            // One row for the layer to write, named as the column list names it.
            std::string select = "SELECT ";
            // Values past the column list are left without a name.
            for (std::size_t i = 0; i < values.size(); ++i)
                select += (i ? ", " : "") + values[i] +
                          (i < columns.size() ? " AS " + QuoteName(columns[i]) : std::string());
            return select;
        }
        sql += " VALUES (";
        for (std::size_t i = 0; i < values.size(); ++i) sql += (i ? ", " : "") + values[i];
        return sql + ")";
    }
    // A query, plain or parenthesised, supplies the rows; for an external target, the query alone
    // is returned.
    if (Peek().IsWord("Select") || Peek().IsSymbol("(")) {
        m_result.kind = StatementKind::InsertSelect;
        SelectParts first;
        std::string query = ParseQuery(false, &first);
        if (external) return query;
        if (columns.empty()) {
            // Without a column list Jet appends each result column to the field of the
            // same name, wherever it stands in either table.
            // A table of another file (IN 'file') is not the context's to describe.
            if (auto names = AppendTargets(into.schema.empty() ? table : std::string(), first.items))
                sql += " (" + JoinNames(*names) + ")";
        }
        return sql + " " + query;
    }
    Fail(Peek().text);
}

// Names the target field for each result column of an INSERT ... SELECT without a column list. A
// star needs its expansion, or the whole result is nullopt and the insert goes by position. Other
// items give their alias, their column or Expr1000. When the context knows the table's columns,
// each name becomes the table's spelling of it, and a name with no field raises Jet's unknown
// field in INSERT INTO.
std::optional<std::vector<std::string>> Parser::AppendTargets(const std::string& table,
                                                             const std::vector<SelectItem>& items) const {
    std::vector<std::string> names;
    for (const auto& item : items) {
        if (item.sql.ends_with("*")) {
            // A * the context cannot list (a sub-query, another file): the engine lines
            // the columns up by position, the best that can be done without their names.
            if (!item.expanded) return std::nullopt;
            for (const auto& column : *item.expanded) names.push_back(column.first);
        } else {
            // An expression without AS is Jet's ExprNNNN, which no field is called.
            names.push_back(item.alias.empty() ? (item.column.empty() ? "Expr1000" : item.column) : item.alias);
        }
    }
    // With no items there is nothing to name, so no column list is written.
    if (names.empty()) return std::nullopt;
    std::optional<std::vector<std::string>> target;
    if (m_ctx.column_names && !table.empty()) target = m_ctx.column_names(table);
    if (!target) return names;  // unknown here: the engine names what is missing
    for (auto& name : names) {
        auto it = std::find_if(target->begin(), target->end(), [&](const std::string& t) { return EqualsNoCase(t, name); });
        if (it == target->end()) RaiseSql(jet::err::kUnknownFieldInInsert, name);
        name = *it;
    }
    return names;
}

// Parses UPDATE [DISTINCTROW] from SET column = value, ... [WHERE ...]. The FROM may be a join,
// and every assignment must target the same source, which must be a table. One source gives a
// plain UPDATE; a join gives UPDATE ... FROM over a sub-select of the join.
std::string Parser::ParseUpdate() {
    m_error = jet::err::kSyntaxErrorInUpdate;
    ExpectWord("Update");
    AcceptWord("DistinctRow");
    m_result.kind = StatementKind::Update;
    m_scopes.emplace_back();
    m_aliases.emplace_back();
    const std::string from = ParseJoinChain();
    ExpectWord("Set");
    struct Assignment {
        std::string column, value;
    };
    std::vector<Assignment> sets;
    const Source* target = nullptr;
    do {
        // A qualified column names its source by ref; an unqualified one goes to the first source
        // of the FROM.
        std::string first = ReadName();
        std::string column = first;
        const Source* s = nullptr;
        if (AcceptSymbol(".")) {
            column = ReadName();
            s = FindSource(first);
            if (!s) FailAt(jet::err::kSyntaxErrorInUpdate);
        } else {
            s = &m_scopes.back().front();
        }
        // Assigning to two different sources, such as SET a.x = 1, b.y = 2, fails, because only
        // one table is updated.
        if (target && !EqualsNoCase(target->ref, s->ref)) FailAt(jet::err::kSyntaxErrorInUpdate);
        target = s;
        ExpectSymbol("=");
        // Failures inside the value report an expression error; the UPDATE code is restored after
        // it.
        int saved = m_error;
        m_error = jet::err::kSyntaxErrorInExpression;
        Expr v = ParseExpr();
        m_error = saved;
        if (m_ctx.column_type && !s->table.empty()) v = CoerceToType(v, m_ctx.column_type(s->table, column));
        sets.push_back({column, ValueSql(v)});
    } while (AcceptSymbol(","));
    // A target that is a sub-query or stored query has no table and cannot be updated.
    if (!target || target->table.empty()) FailAt(jet::err::kSyntaxErrorInUpdate);
    std::string where;
    if (AcceptWord("Where")) {
        m_error = jet::err::kSyntaxErrorInExpression;
        where = " WHERE " + ParseExpr().sql;
    }
    // The target is copied before its scope is popped, since the pointer into that scope does not
    // survive pop_back.
    const Source t = *target;
    const bool single = m_scopes.back().size() == 1;
    m_scopes.pop_back();
    m_aliases.pop_back();
    m_result.target_table = t.table;
    const std::string table = t.SqliteTable();
    std::string sql = "UPDATE " + table;
    if (single) {
        // The alias is kept when the target is referred to by a name other than its SQLite table,
        // so WHERE and SET values that qualify columns with it still resolve.
        if (!EqualsNoCase(t.ref, t.SqliteName())) sql += " AS " + QuoteName(t.ref);
        sql += " SET ";
        for (std::size_t i = 0; i < sets.size(); ++i)
            sql += (i ? ", " : "") + QuoteName(sets[i].column) + " = " + sets[i].value;
        return sql + where;
    }
    // Joined update: the rows to change and their new values come from the join,
    // matched back to the target by rowid.
    std::string values = QuoteName(t.ref) + ".rowid AS jet_rid";
    sql += " SET ";
    for (std::size_t i = 0; i < sets.size(); ++i) {
        values += ", " + sets[i].value + " AS jet_v" + std::to_string(i);
        sql += (i ? ", " : "") + QuoteName(sets[i].column) + " = jet_q.jet_v" + std::to_string(i);
    }
    // The outer WHERE names the table by its SQLite name, as the UPDATE line does, while the
    // sub-select keeps the FROM's refs.
    sql += " FROM (SELECT " + values + " FROM " + from + where + ") AS jet_q WHERE " + QuoteName(t.SqliteName()) +
           ".rowid = jet_q.jet_rid";
    return sql;
}

// Parses DELETE [DISTINCTROW] [* | ref[.*], ...] FROM ... [WHERE ...]. Rows are deleted from the
// named source, or from the first source of the FROM when none is named, and that source must be a
// table.
std::string Parser::ParseDelete() {
    m_error = 3128;  // specify the table containing the records to delete
    ExpectWord("Delete");
    AcceptWord("DistinctRow");  // as Access writes joined deletes; rows are deleted once anyway
    m_result.kind = StatementKind::Delete;
    std::string target_ref;
    if (!AcceptSymbol("*")) {
        if (!Peek().IsWord("From")) {
            // The first name is the target; its .* is optional.
            target_ref = ReadName();
            if (AcceptSymbol(".")) ExpectSymbol("*");
            while (AcceptSymbol(",")) {  // DELETE a.*, b.* FROM: Jet deletes from the first
                ReadName();
                if (AcceptSymbol(".")) ExpectSymbol("*");
            }
        }
    }
    ExpectWord("From");
    m_scopes.emplace_back();
    m_aliases.emplace_back();
    const std::string from = ParseFrom();
    std::string where;
    if (AcceptWord("Where")) {
        m_error = jet::err::kSyntaxErrorInExpression;
        where = " WHERE " + ParseExpr().sql;
    }
    // The target is looked up after WHERE, while the FROM's scope is still on the stack.
    const Source* target = target_ref.empty() ? &m_scopes.back().front() : FindSource(target_ref);
    if (!target || target->table.empty()) FailAt(3128);
    // Copied before the scope holding it is popped.
    const Source t = *target;
    // A plain DELETE is only written for a single source not renamed by an alias. Otherwise the
    // rows are picked by rowid from the whole FROM: DELETE x.* FROM Mesas AS x WHERE x.n = 1
    // deletes the rows of Mesas whose rowid the sub-select returns as x.rowid.
    const bool single = m_scopes.back().size() == 1 && EqualsNoCase(t.ref, t.SqliteName());
    m_scopes.pop_back();
    m_aliases.pop_back();
    m_result.target_table = t.table;
    const std::string table = t.SqliteTable();
    if (single) return "DELETE FROM " + table + where;
    return "DELETE FROM " + table + " WHERE rowid IN (SELECT " + QuoteName(t.ref) + ".rowid FROM " + from + where + ")";
}

// Parses name type [(size[, n...])], then any of NOT NULL, NULL, PRIMARY KEY, UNIQUE, CONSTRAINT
// name PRIMARY KEY|UNIQUE, DEFAULT ... and WITH COMP[RESSION], in any order, until another token.
// A UNIQUE here is appended to m_unique_columns, which ParseCreate clears before the columns.
ColumnDef Parser::ParseColumnDef() {
    ColumnDef c;
    c.name = ReadName();
    if (!Peek().Is(TokenKind::Word)) FailAt(jet::err::kSyntaxErrorInFieldDefinition);
    std::string type = LowerAscii(Next().text);
    int size = 0;
    if (AcceptSymbol("(")) {
        if (!Peek().Is(TokenKind::Number)) FailAt(jet::err::kSyntaxErrorInFieldDefinition);
        // A size that stoi cannot read, such as one past int's range, becomes a field definition
        // error instead of an escaping exception.
        try {
            size = std::stoi(Next().text);
        } catch (const std::exception&) {
            FailAt(jet::err::kSyntaxErrorInFieldDefinition);
        }
        while (AcceptSymbol(",")) {  // COUNTER(seed, increment), NUMERIC(p, s)
            if (!Peek().Is(TokenKind::Number)) FailAt(jet::err::kSyntaxErrorInFieldDefinition);
            Next();
        }
        ExpectSymbol(")");
    }
    bool autonumber = false;
    if (!TypeFromName(type, c.type, autonumber)) FailAt(jet::err::kInvalidFieldDataType);
    c.autonumber = autonumber;
    // Text takes the given size, or 255 when none or zero is given, and fails above 255: TEXT(50)
    // is 50, TEXT is 255, and TEXT(300) fails. Binary uses the same default with no upper limit;
    // other types drop the size.
    if (c.type == JetType::Text) {
        c.size = size > 0 ? size : 255;
        if (c.size > 255) FailAt(jet::err::kSyntaxErrorInFieldDefinition);
    } else if (c.type == JetType::Binary) {
        c.size = size > 0 ? size : 255;
    }
    while (true) {
        if (AcceptWord("Not")) {
            ExpectWord("Null");
            c.not_null = true;
        } else if (AcceptWord("Null")) {
        } else if (AcceptWord("Primary")) {
            ExpectWord("Key");
            c.primary_key = true;
        } else if (AcceptWord("Unique")) {
            m_unique_columns.push_back({c.name});
        } else if (AcceptWord("Constraint")) {
            // The constraint's own name is read and not kept.
            ReadName();
            if (AcceptWord("Primary")) {
                ExpectWord("Key");
                c.primary_key = true;
            } else {
                ExpectWord("Unique");
                m_unique_columns.push_back({c.name});
            }
        } else if (AcceptWord("Default")) {
            // Kept as written; only constants become SQLite defaults, the layer fills the rest.
            const std::size_t start = Peek().offset;
            // The default runs to the first top-level "," or unmatched ")" of the column list, or
            // to NOT, PRIMARY, CONSTRAINT or UNIQUE. Its text is cut from the statement by token
            // offsets, so DEFAULT 0 NOT NULL keeps "0" once the trailing space is trimmed.
            int depth = 0;
            while (!Peek().Is(TokenKind::End)) {
                if (Peek().IsSymbol("(")) ++depth;
                if (Peek().IsSymbol(")")) {
                    if (depth == 0) break;
                    --depth;
                }
                if (depth == 0 && (Peek().IsSymbol(",") || Peek().IsWord("Not") || Peek().IsWord("Primary") ||
                                   Peek().IsWord("Constraint") || Peek().IsWord("Unique")))
                    break;
                Next();
            }
            std::size_t end = Peek().Is(TokenKind::End) ? m_text.size() : Peek().offset;
            std::string text(m_text.substr(start, end - start));
            while (!text.empty() && text.back() == ' ') text.pop_back();
            // An empty default, as in DEFAULT followed by ",", fails.
            if (text.empty()) FailAt(jet::err::kSyntaxErrorInFieldDefinition);
            c.default_text = text;
        } else if (AcceptWord("With")) {
            // WITH COMPRESSION or WITH COMP is accepted and has no effect on the column.
            if (!AcceptWord("Compression")) ExpectWord("Comp");
        } else {
            break;
        }
    }
    return c;
}

namespace {

// Gives the SQLite DEFAULT for a column whose default is a single constant. It gives an empty
// string when there is no default, when the text does not tokenize, or when the constant is not
// one SQLite can take as written.
std::string SqliteDefault(const ColumnDef& c) {
    if (c.default_text.empty()) return {};
    std::vector<Token> tokens;
    try {
        tokens = Tokenize(c.default_text);
    } catch (const std::exception&) {
        return {};
    }
    std::size_t i = 0;
    bool negative = false;
    // The check accepts exactly two tokens, or three when the first is "-"; the constant is the
    // first token after any minus.
    if (tokens.size() == 3 && tokens[0].IsSymbol("-")) {
        negative = true;
        i = 1;
    }
    if (tokens.size() != i + 2) return {};
    const Token& t = tokens[i];
    switch (t.kind) {
    // A default of -5 is returned as "-5", and SqliteColumnDecl puts it in parentheses.
    case TokenKind::Number: return (negative ? "-" : "") + t.text;
    case TokenKind::String:
        if (negative) return {};
        if (c.type == JetType::Date) {
            return {};  // a date written as text is read with the till's locale, by the layer
        }
        return QuoteString(t.text);
    case TokenKind::Date:
        if (auto serial = ParseJetDateLiteral(t.text); serial && !negative) return FormatSerial(*serial);
        return {};
    case TokenKind::Word:
        if (negative) return {};
        // Yes and True become Jet's -1; No and False become 0.
        if (t.IsWord("True") || t.IsWord("Yes")) return "-1";
        if (t.IsWord("False") || t.IsWord("No")) return "0";
        if (t.IsWord("Null")) return "NULL";
        return {};
    default: return {};
    }
}

}  // namespace

// Declares a column for CREATE TABLE or ADD COLUMN. Jet types map to INTEGER, REAL, TEXT with the
// JETES collation, or BLOB, followed by PRIMARY KEY, NOT NULL and DEFAULT as the definition asks.
// inline_key marks the autonumber that ParseCreate makes the table's rowid; AUTOINCREMENT keeps
// SQLite from reusing its numbers.
std::string SqliteColumnDecl(const ColumnDef& c, bool inline_key) {
    std::string sql = QuoteName(c.name) + " ";
    switch (c.type) {
    case JetType::Boolean:
    case JetType::Byte:
    case JetType::Integer:
    case JetType::Long: sql += "INTEGER"; break;
    case JetType::Currency:
    case JetType::Single:
    case JetType::Double:
    case JetType::Date: sql += "REAL"; break;
    case JetType::Text:
    case JetType::Memo:
    case JetType::Guid: sql += "TEXT COLLATE JETES"; break;
    case JetType::Binary:
    case JetType::LongBinary: sql += "BLOB"; break;
    }
    if (inline_key) sql += c.autonumber ? " PRIMARY KEY AUTOINCREMENT" : " PRIMARY KEY";
    if (c.not_null) sql += " NOT NULL";
    std::string def = SqliteDefault(c);
    // A negative default is written in parentheses, as DEFAULT (-5).
    if (!def.empty()) sql += " DEFAULT " + (def[0] == '-' ? "(" + def + ")" : def);
    return sql;
}

// SQLite index names are shared by the whole database, while Jet's belong to a table, so the index
// is named table.index. PrimaryKey on Mesas becomes Mesas.PrimaryKey, apart from PrimaryKey on any
// other table.
std::string SqliteIndexName(std::string_view table, std::string_view index) {
    return std::string(table) + "." + std::string(index);
}

// Parses CREATE [UNIQUE] INDEX and CREATE TABLE, returning the SQLite statement and filling
// m_result with its kind, target table and DdlInfo.
std::string Parser::ParseCreate() {
    m_error = 3290;  // syntax error in CREATE TABLE
    ExpectWord("Create");
    const bool unique = AcceptWord("Unique");
    if (AcceptWord("Index")) {
        m_error = 3291;
        IndexDef idx;
        idx.name = ReadName();
        ExpectWord("On");
        idx.table = ReadName();
        idx.unique = unique;
        ExpectSymbol("(");
        do {
            std::string col = ReadName();
            bool desc = AcceptWord("Desc");
            if (!desc) AcceptWord("Asc");
            idx.columns.emplace_back(col, desc);
        } while (AcceptSymbol(","));
        ExpectSymbol(")");
        // WITH takes one or more of PRIMARY, DISALLOW NULL and IGNORE NULL; PRIMARY also makes the
        // index unique and disallowing Null. Only uniqueness reaches the SQL; the rest is recorded
        // in ddl.index.
        if (AcceptWord("With")) {
            do {
                if (AcceptWord("Primary")) {
                    idx.primary = idx.unique = idx.disallow_null = true;
                } else if (AcceptWord("Disallow")) {
                    ExpectWord("Null");
                    idx.disallow_null = true;
                } else if (AcceptWord("Ignore")) {
                    ExpectWord("Null");
                    idx.ignore_nulls = true;
                } else {
                    Fail(Peek().text);
                }
            } while (Peek().IsWord("Primary") || Peek().IsWord("Disallow") || Peek().IsWord("Ignore"));
            // IGNORE NULL cannot be combined with DISALLOW NULL, nor with PRIMARY, which implies
            // it.
            if (idx.ignore_nulls && idx.disallow_null) Fail("IGNORE NULL");
        }
        m_result.kind = StatementKind::CreateIndex;
        m_result.target_table = idx.table;
        std::string sql = std::string("CREATE ") + (idx.unique ? "UNIQUE " : "") + "INDEX " +
                          QuoteName(SqliteIndexName(idx.table, idx.name)) + " ON " + QuoteName(idx.table) + " (";
        for (std::size_t i = 0; i < idx.columns.size(); ++i)
            sql += (i ? ", " : "") + QuoteName(idx.columns[i].first) + (idx.columns[i].second ? " DESC" : "");
        sql += ")";
        DdlInfo ddl;
        ddl.table = idx.table;
        ddl.index = idx;
        m_result.ddl = ddl;
        return sql;
    }
    // UNIQUE is only valid before INDEX.
    if (unique) Fail("UNIQUE");
    ExpectWord("Table");
    DdlInfo ddl;
    ddl.table = ReadName();
    m_result.kind = StatementKind::CreateTable;
    m_result.target_table = ddl.table;
    ExpectSymbol("(");
    // key collects the primary key's columns from either form, a column's PRIMARY KEY or a table
    // constraint. m_unique_columns is cleared because ParseColumnDef appends to it.
    std::vector<std::string> key;
    std::string key_name = "PrimaryKey";
    m_unique_columns.clear();
    do {
        // In a table-level constraint, its CONSTRAINT name, if any, replaces key_name. A second
        // primary key fails.
        if (Peek().IsWord("Constraint") || Peek().IsWord("Primary") || Peek().IsWord("Unique")) {
            if (AcceptWord("Constraint")) key_name = ReadName();
            bool primary = AcceptWord("Primary");
            if (primary) ExpectWord("Key");
            else ExpectWord("Unique");
            ExpectSymbol("(");
            std::vector<std::string> cols;
            do cols.push_back(ReadName());
            while (AcceptSymbol(","));
            ExpectSymbol(")");
            if (primary) {
                if (!key.empty()) Fail("PRIMARY KEY");
                key = cols;
            } else {
                m_unique_columns.push_back(cols);
            }
            continue;
        }
        ColumnDef c = ParseColumnDef();
        // Column names must differ without regard to case.
        for (const auto& other : ddl.add_columns)
            if (EqualsNoCase(other.name, c.name)) FailAt(jet::err::kFieldExists);
        if (c.primary_key) {
            if (!key.empty()) Fail("PRIMARY KEY");
            key.push_back(c.name);
        }
        ddl.add_columns.push_back(c);
    } while (AcceptSymbol(","));
    ExpectSymbol(")");
    if (ddl.add_columns.empty()) FailAt(jet::err::kNoFieldsInTable);
    // Every column named in the key is flagged primary_key, and a key column that is not a column
    // of the table fails with its name.
    for (auto& c : ddl.add_columns)
        for (const auto& k : key)
            if (EqualsNoCase(k, c.name)) c.primary_key = true;
    for (const auto& k : key) {
        bool found = false;
        for (const auto& c : ddl.add_columns) found = found || EqualsNoCase(k, c.name);
        if (!found) Fail(k);
    }
    // An autonumber that is the table's only key is SQLite's own rowid counter.
    const ColumnDef* counter = nullptr;
    int counters = 0;
    for (const auto& c : ddl.add_columns)
        if (c.autonumber) {
            counter = &c;
            ++counters;
        }
    // For Id COUNTER, Nombre TEXT, with or without PRIMARY KEY (Id), Id is declared INTEGER
    // PRIMARY KEY AUTOINCREMENT. Two counters, or a key over other columns, leave every counter a
    // plain INTEGER and the key as a table constraint.
    const bool inline_counter =
        counters == 1 && (key.empty() || (key.size() == 1 && EqualsNoCase(key[0], counter->name)));
    std::string sql = "CREATE TABLE " + QuoteName(ddl.table) + " (";
    for (std::size_t i = 0; i < ddl.add_columns.size(); ++i) {
        const ColumnDef& c = ddl.add_columns[i];
        const bool inline_key = inline_counter && &c == counter;
        sql += (i ? ", " : "") + SqliteColumnDecl(c, inline_key);
    }
    if (!key.empty() && !inline_counter) sql += ", PRIMARY KEY (" + JoinNames(key) + ")";
    // Each UNIQUE, whether from a column or a table constraint, becomes a table constraint.
    for (const auto& u : m_unique_columns) sql += ", UNIQUE (" + JoinNames(u) + ")";
    sql += ")";
    // The primary key is also described as a unique primary index named key_name.
    if (!key.empty()) {
        IndexDef idx;
        idx.name = key_name;
        idx.table = ddl.table;
        idx.primary = idx.unique = true;
        for (const auto& k : key) idx.columns.emplace_back(k, false);
        ddl.index = idx;
    }
    m_result.ddl = ddl;
    return sql;
}

// Parses ALTER TABLE with ADD CONSTRAINT, ADD [COLUMN], DROP CONSTRAINT, DROP [COLUMN] or ALTER
// [COLUMN], returning SQL and filling m_result and its DdlInfo. ALTER COLUMN returns empty SQL and
// is described only by ddl.alter_columns.
std::string Parser::ParseAlter() {
    m_error = 3293;  // syntax error in ALTER TABLE
    ExpectWord("Alter");
    ExpectWord("Table");
    DdlInfo ddl;
    ddl.table = ReadName();
    m_result.kind = StatementKind::AlterTable;
    m_result.target_table = ddl.table;
    std::string sql;
    if (AcceptWord("Add")) {
        if (AcceptWord("Constraint")) {
            // ADD CONSTRAINT name PRIMARY KEY (a, b) | UNIQUE (a): an index of the table.
            IndexDef idx;
            idx.name = ReadName();
            idx.table = ddl.table;
            if (AcceptWord("Primary")) {
                ExpectWord("Key");
                idx.primary = idx.unique = idx.disallow_null = true;
            } else {
                ExpectWord("Unique");
                idx.unique = true;
            }
            ExpectSymbol("(");
            std::vector<std::string> names;
            do names.push_back(ReadName());
            while (AcceptSymbol(","));
            ExpectSymbol(")");
            for (const auto& n : names) idx.columns.emplace_back(n, false);
            // A primary constraint and a unique one alike become a unique SQLite index named by
            // SqliteIndexName. Whether it is primary and disallows Null appears only in ddl.index.
            sql = "CREATE UNIQUE INDEX " + QuoteName(SqliteIndexName(ddl.table, idx.name)) + " ON " +
                  QuoteName(ddl.table) + " (" + JoinNames(names) + ")";
            ddl.index = idx;
            m_result.ddl = ddl;
            return sql;
        }
        // ADD PRIMARY KEY without CONSTRAINT fails.
        if (Peek().IsWord("Primary")) Fail(Peek().text);
        AcceptWord("Column");
        do {
            ColumnDef c = ParseColumnDef();
            // SQLite cannot add a key or a NOT NULL column without a default to a
            // filled table: the layer checks those from its own catalogue.
            ColumnDef stored = c;
            stored.primary_key = false;
            // NOT NULL stays in the SQL only with a constant default; the full definition stays in
            // ddl.add_columns.
            if (SqliteDefault(c).empty()) stored.not_null = false;
            // Several added columns give several ALTER TABLE statements joined by "; ".
            if (!sql.empty()) sql += "; ";
            sql += "ALTER TABLE " + QuoteName(ddl.table) + " ADD COLUMN " + SqliteColumnDecl(stored, false);
            ddl.add_columns.push_back(c);
        } while (AcceptSymbol(","));
    } else if (AcceptWord("Drop")) {
        if (Peek().IsWord("Constraint")) {
            Next();
            ddl.drop_index = ReadName();
            // DROP CONSTRAINT drops the index by the same table-qualified name it was created
            // with.
            sql = "DROP INDEX " + QuoteName(SqliteIndexName(ddl.table, ddl.drop_index));
        } else {
            AcceptWord("Column");
            std::string c = ReadName();
            ddl.drop_columns.push_back(c);
            sql = "ALTER TABLE " + QuoteName(ddl.table) + " DROP COLUMN " + QuoteName(c);
        }
    } else if (AcceptWord("Alter")) {
        AcceptWord("Column");
        ColumnDef c = ParseColumnDef();
        ddl.alter_columns.emplace_back(c.name, c);
        // SQLite cannot change a column's type in place: the layer rebuilds the table.
    } else {
        Fail(Peek().text);
    }
    m_result.ddl = ddl;
    return sql;
}

// Parses DROP TABLE name or DROP INDEX name ON table, filling m_result with the kind, target table
// and DdlInfo. An index is dropped by its table-qualified SQLite name.
std::string Parser::ParseDrop() {
    m_error = 3295;  // syntax error in DROP TABLE or DROP INDEX
    ExpectWord("Drop");
    DdlInfo ddl;
    if (AcceptWord("Table")) {
        ddl.table = ReadName();
        m_result.kind = StatementKind::DropTable;
        m_result.target_table = ddl.table;
        m_result.ddl = ddl;
        return "DROP TABLE " + QuoteName(ddl.table);
    }
    ExpectWord("Index");
    ddl.drop_index = ReadName();
    ExpectWord("On");
    ddl.table = ReadName();
    m_result.kind = StatementKind::DropIndex;
    m_result.target_table = ddl.table;
    m_result.ddl = ddl;
    return "DROP INDEX " + QuoteName(SqliteIndexName(ddl.table, ddl.drop_index));
}

}  // namespace jet::sql
