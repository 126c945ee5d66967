// SELECT, UNION, sub-queries, FROM with joins, TOP with ties and crosstabs.
#include <algorithm>

#include "platform/jet/JetErrors.h"
#include "platform/jet/sql/Parser.h"
#include "platform/vb/VbError.h"

namespace jet::sql {

namespace {

// True for keywords that may follow a table or sub-query in a FROM or UPDATE join. ParseTableRef
// and ParseFromItem take a bare name as an alias only when this is false, so in FROM Mesas Where
// ... the word Where starts the clause instead of naming Mesas.
bool IsJoinWord(const Token& t) {
    return t.IsWord("Inner") || t.IsWord("Left") || t.IsWord("Right") || t.IsWord("On") || t.IsWord("Where") ||
           t.IsWord("Group") || t.IsWord("Order") || t.IsWord("Having") || t.IsWord("Union") || t.IsWord("Set") ||
           t.IsWord("Pivot") || t.IsWord("In") || t.IsWord("With") || t.IsWord("Join") || t.IsWord("Outer") ||
           t.IsWord("Full") || t.IsWord("Cross") || t.IsWord("Select") || t.IsWord("From") || t.IsWord("Values");
}

// Puts sep between consecutive parts, with none before the first or after the last: {"a", "b",
// "c"} with ", " gives "a, b, c", and an empty vector gives an empty string.
std::string Join(const std::vector<std::string>& parts, std::string_view sep) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += sep;
        out += parts[i];
    }
    return out;
}

}  // namespace

// Walks the select list without parsing it, so ParseSelectCore can read INTO and FROM first and
// know the sources before the items are resolved. Parentheses are counted so that keywords inside
// a sub-query or call do not end the list. It stops at the end of input, at a ")" closing an
// enclosing parenthesis, or at a top-level ";" or clause keyword, and leaves the stop position in
// m_list_end.
void Parser::SkipSelectList() {
    int depth = 0;
    while (true) {
        const Token& t = Peek();
        if (t.Is(TokenKind::End)) break;
        if (t.IsSymbol("(")) ++depth;
        if (t.IsSymbol(")")) {
            // A ")" with nothing open belongs to the statement around this select, such as the end
            // of a sub-query.
            if (depth == 0) break;
            --depth;
        }
        if (depth == 0 && (t.IsSymbol(";") || t.IsWord("From") || t.IsWord("Into") || t.IsWord("Where") ||
                           t.IsWord("Group") || t.IsWord("Order") || t.IsWord("Having") || t.IsWord("Union") ||
                           t.IsWord("Pivot")))
            break;
        Next();
    }
    m_list_end = m_pos;
}

// Gives the column names and types of a FROM source. A stored query's own list is used when the
// source has one; otherwise the context lists a plain table's columns. A source with no table
// name, one with a schema (another file or a linked table), or a context without column_names
// yields nullopt. Each type is nullopt when the context has no column_type.
std::optional<std::vector<std::pair<std::string, std::optional<JetType>>>> Parser::ColumnsOf(const Source& s) const {
    if (s.columns) return s.columns;
    if (s.table.empty() || !s.schema.empty() || !m_ctx.column_names) return std::nullopt;
    auto names = m_ctx.column_names(s.table);
    if (!names) return std::nullopt;
    std::vector<std::pair<std::string, std::optional<JetType>>> out;
    for (const auto& n : *names) out.emplace_back(n, m_ctx.column_type ? m_ctx.column_type(s.table, n) : std::nullopt);
    return out;
}

// Parses the comma-separated items into parts.items in one of three forms: *, source.* or an
// expression. Each expression item is also appended to the innermost alias list without its AS, so
// ParseOrderBy can rank by the expression an alias stands for; star items are not appended. The
// FROM must already be parsed, since star expansion and FindSource read the innermost scope.
void Parser::ParseSelectList(SelectParts& parts) {
    m_in_select_list = true;
    // Counts expressions that get a generated name, so they are numbered from 1000 in the order
    // they appear in this list.
    int unnamed = 0;
    do {
        SelectItem item;
        if (AcceptSymbol("*")) {
            item.sql = "*";
            item.expanded.emplace();
            // The star stands for the columns of every source in the innermost scope, in FROM
            // order. If any one of them cannot be listed, the whole expansion is dropped and the
            // star's columns stay unknown.
            for (const auto& source : m_scopes.back()) {
                auto columns = ColumnsOf(source);
                if (!columns) {
                    item.expanded.reset();
                    break;
                }
                item.expanded->insert(item.expanded->end(), columns->begin(), columns->end());
            }
        } else if (PeekName() && Peek(1).IsSymbol(".") && Peek(2).IsSymbol("*")) {
            std::string ref = ReadName();
            Next();
            Next();
            // The reference is matched among the sources of the FROM. The SQL is written with the
            // source's ref, so an aliased table is named by its alias.
            const Source* s = FindSource(ref);
            if (!s) Fail(ref + ".*");
            item.sql = QuoteName(s->ref) + ".*";
            item.expanded = ColumnsOf(*s);
        } else {
            Expr e = ParseExpr();
            item.sql = ValueSql(e);
            // A text result compares as Jet's Spanish text wherever SQLite compares it:
            // DISTINCT, UNION, ORDER BY its name and TOP's ties.
            if (e.is_text && e.kind != Expr::Kind::Column) item.sql = "(" + item.sql + ") COLLATE JETES";
            // value_sql is the expression without any AS. item.value lets ResultOrder find an
            // ORDER BY term that repeats the expression, and the copy pushed to the alias list
            // below uses value_sql as its sql.
            const std::string value_sql = item.sql;
            item.value = value_sql;
            item.type = e.ResultType();
            if (AcceptWord("As")) {
                // Jet also takes a quoted text as the name: AS 'ICO'.
                item.alias = Peek().Is(TokenKind::String) ? Next().text : ReadName();
                if (item.alias.empty()) Fail("AS");
            } else if (e.kind != Expr::Kind::Column) {
                // Jet's own names for unnamed expressions.
                item.alias = "Expr" + std::to_string(1000 + unnamed++);
            }
            // Only an item with an alias gets AS. A plain column without AS keeps its name in
            // item.column instead, which is how ResultColumns, ResultOrder and a union's ORDER BY
            // name it. For SELECT Precio, Precio * 2, Nombre AS N, the second item becomes
            // Expr1000 and the third N.
            if (!item.alias.empty()) item.sql += " AS " + QuoteName(item.alias);
            else if (e.kind == Expr::Kind::Column) item.column = e.column;
            // The copy keeps the alias but its sql has no AS, so an ORDER BY N can use the
            // underlying expression in a window where the alias is not visible.
            SelectItem named = item;
            named.sql = value_sql;
            m_aliases.back().push_back(named);
        }
        parts.items.push_back(item);
    } while (AcceptSymbol(","));
    m_in_select_list = false;
}

namespace {

// Reads a connect string ("Excel 8.0;DATABASE=c:\x.xls;HDR=YES", ";DATABASE=x.mdb") into file.
void ReadConnect(std::string_view connect, FileRef& file) {
    // The text before the first ';', trimmed of spaces, names the kind of file. Any kind other
    // than MS Access or Jet, compared without case, is kept as the installable ISAM. An empty
    // kind, as in ";DATABASE=x.mdb", leaves isam empty.
    std::string_view kind = connect.substr(0, connect.find(';'));
    while (!kind.empty() && kind.front() == ' ') kind.remove_prefix(1);
    while (!kind.empty() && kind.back() == ' ') kind.remove_suffix(1);
    if (!EqualsNoCase(kind, "MS Access") && !EqualsNoCase(kind, "Jet")) file.isam = std::string(kind);
    std::size_t start = 0;
    // Each ';'-separated item is checked, including the first one and an empty last one; the loop
    // ends once start passes the end. The first DATABASE= item sets the path, but only while the
    // path is still empty, so a path quoted after IN wins over the connect string.
    while (start <= connect.size()) {
        std::size_t end = connect.find(';', start);
        if (end == std::string_view::npos) end = connect.size();
        std::string_view item = connect.substr(start, end - start);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        if (item.size() >= 9 && EqualsNoCase(item.substr(0, 9), "database=") && file.path.empty())
            file.path = std::string(item.substr(9));
        start = end + 1;
    }
}

}  // namespace

// Reads IN 'path' ['connect'] after a table name and returns a FileRef with present set. Unless IN
// is followed by a string, it consumes nothing and returns a FileRef with present false.
FileRef Parser::ParseInFile() {
    FileRef file;
    if (!(Peek().IsWord("In") && Peek(1).Is(TokenKind::String))) return file;
    Next();
    file.present = true;
    file.path = Next().text;
    // IN '' [;DATABASE=c:\x.mdb], IN 'c:\x.xls' 'Excel 8.0;': the connect string names the kind
    // of file, and the file itself when the path is empty.
    if (Peek().Is(TokenKind::String) || Peek().Is(TokenKind::Bracketed)) ReadConnect(Next().text, file);
    // An empty quoted path needs a DATABASE= item in the connect string; without one, no file is
    // named.
    if (file.path.empty()) FailAt(jet::err::kFileNotFound);
    return file;
}

// Reads a table name, or a connect string followed by a dot and the table's name. In the second
// case, file is filled from the connect string and the name after the dot is returned. A name
// without ';' is returned as read.
std::string Parser::ReadTableName(FileRef& file) {
    std::string name = ReadName();
    // [Excel 8.0;DATABASE=c:\x.xls].[Hoja1] and [;DATABASE=c:\x.mdb].Mesas
    if (name.find(';') != std::string::npos && Peek().IsSymbol(".") &&
        (Peek(1).Is(TokenKind::Word) || Peek(1).Is(TokenKind::Bracketed))) {
        Next();
        file.present = true;
        ReadConnect(name, file);
        if (file.path.empty()) FailAt(jet::err::kFileNotFound);
        name = ReadName();
    }
    return name;
}

// Quoted SQLite name of the source, prefixed with its quoted schema when it has one (an attached
// file or a linked table).
std::string Source::SqliteTable() const {
    return schema.empty() ? QuoteName(SqliteName()) : QuoteName(schema) + "." + QuoteName(SqliteName());
}

// Leaves a source that already has a schema alone. Otherwise, when the context reports a link for
// the table's name, the source takes the link's schema and source.
void Parser::ResolveLink(Source& s) const {
    if (!s.schema.empty() || !m_ctx.linked_table) return;
    if (auto link = m_ctx.linked_table(s.table)) {
        s.schema = link->schema;
        s.source = link->source;
    }
}

// Turns a FileRef into the schema that tables are qualified with. The result is empty when no file
// was named; otherwise it is the name the context's attach returns for the path. m_attached
// records that this statement reaches into another file.
std::string Parser::SchemaFor(const FileRef& file) const {
    if (!file.present) return {};
    if (!file.isam.empty()) FailAt(3170);  // could not find installable ISAM: only writing is offered
    if (!m_ctx.attach) FailAt(jet::err::kFileNotFound);
    m_attached = true;
    return m_ctx.attach(file.path);
}

// Parses one table reference: the name (with an optional connect-string prefix), IN 'file' before
// or after the alias, and the alias. A local name the context knows as a stored query is parsed in
// place and becomes a sub-query; anything else becomes a table source. Either way the source joins
// the innermost scope, and its SQL is returned.
std::string Parser::ParseTableRef() {
    if (!PeekName()) Fail(Peek().text);
    FileRef file;
    std::string name = ReadTableName(file);
    if (!file.present) file = ParseInFile();
    std::string alias;
    if (AcceptWord("As")) alias = ReadName();
    else if (PeekName() && !IsJoinWord(Peek())) alias = ReadName();
    // IN after an alias is only looked for when there was none before it.
    if (!file.present && !alias.empty()) file = ParseInFile();  // FROM t AS x IN 'file'
    const std::string schema = SchemaFor(file);
    if (m_scopes.empty()) m_scopes.emplace_back();

    // Only names in this database are looked up as stored queries; a table of another file never
    // is.
    if (schema.empty() && m_ctx.stored_query) {
        if (auto text = m_ctx.stored_query(name)) {
            // A query already being expanded, directly or through others, would expand forever: Q1
            // reading Q2 that reads Q1 fails at the second Q1. The depth limit stops long chains
            // as well.
            for (const auto& e : m_expanding)
                if (EqualsNoCase(e, name)) FailAt(jet::err::kInvalidSqlStatement);
            if (m_depth > 50) FailAt(jet::err::kInvalidSqlStatement);
            m_expanding.push_back(name);
            // The stored text is parsed by this same parser. The outer statement's tokens,
            // position and error code are saved first, because Tokenize below replaces them, and
            // everything saved is restored once the stored query has been read.
            auto saved_tokens = std::move(m_tokens);
            auto saved_pos = m_pos;
            auto saved_error = m_error;
            // A stored query is a statement of its own: it sees none of the names of the
            // statement that reads it, nor the union that statement may be a member of.
            auto saved_scopes = std::move(m_scopes);
            auto saved_aliases = std::move(m_aliases);
            const bool saved_union_order = m_union_order;
            m_scopes.clear();
            m_aliases.clear();
            m_union_order = false;
            m_tokens = Tokenize(*text);
            m_pos = 0;
            ++m_depth;
            // A PARAMETERS clause at the head of the stored text is read as usual, so its
            // parameters go into the same result as the outer statement's.
            if (Peek().IsWord("Parameters")) ParseParameters();
            // A crosstab read as a source gives the columns it would give opened alone.
            std::vector<SelectItem> items;
            bool is_union = false;
            std::string sub;
            if (Peek().IsWord("Transform")) {
                sub = ParseTransform(nullptr, &items);
            } else {
                SelectParts first;
                // Any other stored query is parsed as a query or union; is_union tells whether its
                // columns can be described.
                sub = ParseQuery(false, &first, nullptr, &is_union);
                items = std::move(first.items);
            }
            // The stored text may end in ";" and must end there: anything after it makes the
            // statement invalid.
            AcceptSymbol(";");
            if (!Peek().Is(TokenKind::End)) FailAt(jet::err::kInvalidSqlStatement);
            --m_depth;
            m_tokens = std::move(saved_tokens);
            m_pos = saved_pos;
            m_error = saved_error;
            m_scopes = std::move(saved_scopes);
            m_aliases = std::move(saved_aliases);
            m_union_order = saved_union_order;
            m_expanding.pop_back();
            // The source has a ref but no table name, so UPDATE and DELETE refuse it as a target,
            // and ColumnsOf knows its columns only through s.columns.
            Source s;
            s.ref = alias.empty() ? name : alias;
            // Its columns, for q.* (a union's members may type them differently: left unknown).
            if (!is_union && !items.empty()) s.columns = ResultColumns(items);
            m_scopes.back().push_back(s);
            return "(" + sub + ") AS " + QuoteName(s.ref);
        }
    }
    Source s;
    s.ref = alias.empty() ? name : alias;
    s.table = name;
    s.schema = schema;
    ResolveLink(s);
    m_scopes.back().push_back(s);
    std::string sql = s.SqliteTable();
    // A linked table keeps its name here even though its source may be called otherwise.
    if (!alias.empty() || !EqualsNoCase(s.ref, s.SqliteName())) sql += " AS " + QuoteName(s.ref);
    return sql;
}

// Parses one FROM item. A parenthesised SELECT becomes a derived table, other parentheses hold a
// nested join chain, and anything else is a table reference.
std::string Parser::ParseFromItem() {
    if (AcceptSymbol("(")) {
        if (Peek().IsWord("Select")) {
            std::string sub = ParseQuery(false);
            ExpectSymbol(")");
            std::string alias;
            if (AcceptWord("As")) alias = ReadName();
            else if (PeekName() && !IsJoinWord(Peek())) alias = ReadName();
            else alias = "Consulta" + std::to_string(++m_subquery_count);
            // A sub-query without an alias gets Consulta plus a count kept for the whole parse, so
            // two unnamed sub-queries become Consulta1 and Consulta2. Its source has only a ref,
            // so a star over it is unknown.
            Source s;
            s.ref = alias;
            if (m_scopes.empty()) m_scopes.emplace_back();
            m_scopes.back().push_back(s);
            return "(" + sub + ") AS " + QuoteName(alias);
        }
        // Nested parentheses share the depth count with ParseQuery, so nesting past 200 levels
        // fails instead of recursing further.
        if (++m_depth > 200) Fail();
        std::string inner = ParseJoinChain();
        --m_depth;
        ExpectSymbol(")");
        return "(" + inner + ")";
    }
    return ParseTableRef();
}

// Reads a FROM item followed by any number of INNER, LEFT or RIGHT [OUTER] JOIN item ON condition,
// folding them left to right into one string such as a INNER JOIN b ON c1 LEFT JOIN d ON c2. A
// missing JOIN or ON fails in ExpectWord.
std::string Parser::ParseJoinChain() {
    std::string left = ParseFromItem();
    while (true) {
        std::string join;
        if (AcceptWord("Inner")) join = "INNER JOIN";
        else if (AcceptWord("Left")) join = "LEFT JOIN";
        else if (AcceptWord("Right")) join = "RIGHT JOIN";
        else break;
        // OUTER is optional after LEFT and RIGHT only; after INNER it reaches ExpectWord("Join")
        // and fails.
        if (join != "INNER JOIN") AcceptWord("Outer");
        ExpectWord("Join");
        std::string right = ParseFromItem();
        ExpectWord("On");
        // The error code in force is put back after the ON condition, so a later failure in the
        // chain reports the clause's code and not whatever the expression left.
        int saved = m_error;
        Expr cond = ParseExpr();
        m_error = saved;
        left += " " + join + " " + right + " ON " + cond.sql;
    }
    return left;
}

// While the FROM is read, failures report Jet's syntax error in FROM, and the previous code is
// restored afterwards. Comma-separated join chains keep their commas, which SQLite reads as a
// cross join.
std::string Parser::ParseFrom() {
    int saved = m_error;
    m_error = jet::err::kSyntaxErrorInFrom;
    std::string from = ParseJoinChain();
    while (AcceptSymbol(",")) from += ", " + ParseJoinChain();
    m_error = saved;
    return from;
}

// Appends one OrderTerm per comma-separated term. Each term keeps sql for the ORDER BY, rank_sql
// for the RANK() window that TOP uses for ties, value for matching select items, and bare, the
// column name when the term is a plain column.
void Parser::ParseOrderBy(SelectParts& parts) {
    // True when the token at that offset ends a term: the end of input, a separator, a closing
    // parenthesis or a direction word.
    auto ends_term = [this](std::size_t at) {
        const Token& t = Peek(at);
        return t.Is(TokenKind::End) || t.IsSymbol(",") || t.IsSymbol(";") || t.IsSymbol(")") || t.IsWord("Asc") ||
               t.IsWord("Desc");
    };
    do {
        if (m_union_order && PeekName()) {
            // A name here belongs to the union's result, not to this member's tables.
            std::size_t name_at = 0;
            // name_at is the offset of the token that ends the term: 1 for Numero and 3 for
            // Mesas.Numero. The qualifier and dot are skipped, and only the last name is kept,
            // quoted as the union's column.
            if (ends_term(1)) name_at = 1;
            else if (Peek(1).IsSymbol(".") && (Peek(2).Is(TokenKind::Word) || Peek(2).Is(TokenKind::Bracketed)) &&
                     ends_term(3))
                name_at = 3;
            if (name_at) {
                OrderTerm term;
                for (std::size_t i = 1; i < name_at; ++i) Next();
                term.bare = ReadName();
                term.sql = term.rank_sql = QuoteName(term.bare);
                if (AcceptWord("Desc")) term.descending = true;
                else AcceptWord("Asc");
                parts.order.push_back(term);
                continue;
            }
        }
        // Any other term is parsed as an expression. A text expression that is not a plain column
        // gets the JETES collation in both sql and value.
        Expr e = ParseExpr();
        OrderTerm term;
        bool text = e.is_text && e.kind != Expr::Kind::Column;
        term.sql = e.sql + (text ? " COLLATE JETES" : "");
        term.value = ValueSql(e);
        if (text) term.value = "(" + term.value + ") COLLATE JETES";
        term.rank_sql = term.sql;
        // An unqualified column that matches an alias of this select list ranks by that item's
        // expression, because the window that counts TOP's ties selects no aliases. For example,
        // ORDER BY N over Nombre AS N ranks by Nombre.
        if (e.kind == Expr::Kind::Column) {
            term.bare = e.column;
            if (e.qualifier.empty() && !m_aliases.empty())
                for (const auto& item : m_aliases.back())
                    if (!item.alias.empty() && EqualsNoCase(item.alias, e.column)) term.rank_sql = item.sql;
        }
        if (AcceptWord("Desc")) term.descending = true;
        else AcceptWord("Asc");
        parts.order.push_back(term);
    } while (AcceptSymbol(","));
}

// Reads one SELECT, through its last clause, into SelectParts without composing SQL. The list is
// skipped first and parsed after INTO and FROM, so its names resolve against this select's
// sources. A new scope and alias list are pushed and popped at the end, unless keep_scope leaves
// them for a caller that pops them itself.
SelectParts Parser::ParseSelectCore(bool allow_into, bool keep_scope) {
    ExpectWord("Select");
    SelectParts p;
    if (AcceptWord("Distinct")) p.distinct = true;
    else if (!AcceptWord("DistinctRow")) AcceptWord("All");
    if (AcceptWord("Top")) {
        if (!Peek().Is(TokenKind::Number)) Fail("TOP");
        p.top = Next().text;
        // A fractional count is only allowed with PERCENT: TOP 12.5 PERCENT passes and TOP 1.5
        // fails. TOP keeps the number as text.
        if (p.top.find_first_not_of("0123456789") != std::string::npos && !Peek().IsWord("Percent")) Fail("TOP");
        p.top_percent = AcceptWord("Percent");
    }
    const std::size_t list_start = m_pos;
    SkipSelectList();
    const std::size_t list_end = m_list_end;
    if (list_end == list_start) FailAt(3141);  // nothing between SELECT and FROM
    // The scope is pushed before INTO and FROM, so every source the FROM reads lands in it.
    m_scopes.emplace_back();
    m_aliases.emplace_back();
    if (AcceptWord("Into")) {
        if (!allow_into) Fail("INTO");
        FileRef file;
        p.into_plain = ReadTableName(file);
        if (!file.present) file = ParseInFile();
        // A file of another kind is not written here. Its kind, path and table go to
        // into_external, and into_table stays empty, so ComposeSelect emits no CREATE TABLE.
        // Otherwise the new table is qualified by the file's schema when a file was named.
        if (!file.isam.empty()) {
            p.into_external = ExternalTarget{file.isam, file.path, p.into_plain, {}};
        } else {
            std::string schema = SchemaFor(file);
            p.into_table =
                schema.empty() ? QuoteName(p.into_plain) : QuoteName(schema) + "." + QuoteName(p.into_plain);
        }
    }
    if (AcceptWord("From")) p.from = "FROM " + ParseFrom();
    // The position after FROM is kept while the list is parsed from its start. The list must end
    // exactly where SkipSelectList stopped, or the token left over is reported.
    const std::size_t after_from = m_pos;
    m_pos = list_start;
    ParseSelectList(p);
    if (m_pos != list_end) Fail(Peek().text);
    m_pos = after_from;
    if (AcceptWord("Where")) p.where = ParseExpr().sql;
    if (AcceptWord("Group")) {
        ExpectWord("By");
        do {
            Expr g = ParseExpr();
            // A grouped text expression gets the JETES collation, so its groups merge the way the
            // select list compares it.
            p.group.push_back(g.sql + (g.is_text && g.kind != Expr::Kind::Column ? " COLLATE JETES" : ""));
        } while (AcceptSymbol(","));
    }
    if (AcceptWord("Having")) p.having = ParseExpr().sql;
    if (AcceptWord("Order")) {
        // A clause without its terms is Jet's error in ORDER BY; a bad term is one in an expression.
        if (!AcceptWord("By") || Peek().Is(TokenKind::End) || Peek().IsSymbol(";") || Peek().IsSymbol(")"))
            FailAt(3138);
        ParseOrderBy(p);
    }
    if (AcceptWord("With")) {  // WITH OWNERACCESS OPTION changes nothing here
        ExpectWord("OwnerAccess");
        ExpectWord("Option");
    }
    if (!keep_scope) {
        m_scopes.pop_back();
        m_aliases.pop_back();
    }
    return p;
}

// Builds the SQLite SELECT from the parts. The FROM/WHERE/GROUP BY/HAVING body is built once and
// reused by the queries that size TOP. Passing with_order false leaves the ORDER BY out, for a
// union that sorts as a whole.
std::string Parser::ComposeSelect(const SelectParts& p, bool with_order) const {
    std::string body;  // FROM ... WHERE ... GROUP BY ... HAVING ...
    if (!p.from.empty()) body += " " + p.from;
    if (!p.where.empty()) body += " WHERE " + p.where;
    if (!p.group.empty()) body += " GROUP BY " + Join(p.group, ", ");
    if (!p.having.empty()) body += " HAVING " + p.having;

    std::vector<std::string> items;
    for (const auto& i : p.items) items.push_back(i.sql);
    std::string sql = "SELECT " + std::string(p.distinct ? "DISTINCT " : "") + Join(items, ", ") + body;
    std::vector<std::string> order, rank;
    for (const auto& o : p.order) {
        order.push_back(o.sql + (o.descending ? " DESC" : ""));
        rank.push_back(o.rank_sql + (o.descending ? " DESC" : ""));
    }
    if (with_order && !order.empty()) sql += " ORDER BY " + Join(order, ", ");
    // With PERCENT, n is computed from the row count. For 7 rows at TOP 50 PERCENT, (350 +
    // 99.999999) / 100 is 4.49..., cast to 4, which is 3.5 rounded up.
    if (!p.top.empty()) {
        // TOP counts the rows the query gives: with DISTINCT, the distinct ones.
        const std::string rows = p.distinct ? "SELECT DISTINCT " + Join(items, ", ") + body : "SELECT 1" + body;
        // Jet rounds a percentage of rows up.
        const std::string n =
            p.top_percent ? "(SELECT CAST((COUNT(*) * " + p.top + " + 99.999999) / 100 AS INTEGER) FROM (" + rows + "))"
                          : p.top;
        // Jet's TOP n keeps the rows that tie with the n-th one on the ORDER BY: the limit
        // is the number of rows whose rank is at most n.
        std::optional<std::vector<std::string>> result_order;
        // For values 10, 20, 20, 30 ordered ascending with TOP 2, the ranks are 1, 2, 2, 4. Three
        // rows rank at most 2, so LIMIT 3 keeps both 20s. With DISTINCT, ranking needs the ORDER
        // BY as result column names. When ResultOrder cannot give them, or there is no ORDER BY,
        // the limit is plain n and ties are not kept.
        if (!order.empty() && p.distinct) result_order = ResultOrder(p);
        if (!order.empty() && !p.distinct) {
            sql += " LIMIT (SELECT COUNT(*) FROM (SELECT RANK() OVER (ORDER BY " + Join(rank, ", ") + ") AS jet_rank" +
                   body + ") WHERE jet_rank <= " + n + ")";
        } else if (result_order) {
            // Distinct rows are ranked after DISTINCT has merged them, by their result columns.
            sql += " LIMIT (SELECT COUNT(*) FROM (SELECT RANK() OVER (ORDER BY " + Join(*result_order, ", ") +
                   ") AS jet_rank FROM (" + rows + ")) WHERE jet_rank <= " + n + ")";
        } else {
            sql += " LIMIT " + n;
        }
    }
    // SELECT INTO becomes CREATE TABLE ... AS the whole select, with TOP's limit included.
    if (!p.into_table.empty()) sql = "CREATE TABLE " + p.into_table + " AS " + sql;
    return sql;
}

// Maps each ORDER BY term to a result column name, for ranking the rows of SELECT DISTINCT, where
// only result columns exist. A term matches an item by alias (when ParseOrderBy replaced the
// alias, so rank_sql differs from sql) or by equal value text; star items are skipped. Any term
// left without a name makes the result nullopt.
std::optional<std::vector<std::string>> Parser::ResultOrder(const SelectParts& p) const {
    const bool star =
        std::any_of(p.items.begin(), p.items.end(), [](const SelectItem& i) { return i.sql.ends_with("*"); });
    std::vector<std::string> out;
    for (const auto& o : p.order) {
        std::string name;
        for (const auto& item : p.items) {
            if (item.sql.ends_with("*")) continue;
            // The term names the item (ORDER BY its alias) or repeats its expression.
            const bool by_alias = o.rank_sql != o.sql && !item.alias.empty() && EqualsNoCase(item.alias, o.bare);
            if (by_alias || o.value == item.value) {
                name = item.alias.empty() ? item.column : item.alias;
                break;
            }
        }
        // A column a star stands for is named as its table names it.
        if (name.empty() && star && !o.bare.empty()) name = o.bare;
        if (name.empty()) return std::nullopt;
        out.push_back(QuoteName(name) + (o.descending ? " DESC" : ""));
    }
    return out;
}

// Parses a query that may be a union of members joined by UNION [ALL], each a SELECT or a
// parenthesised query, and returns its SQLite text. Only the first member may have INTO, and only
// when allow_into is set. single receives the first member's parts unless it is parenthesised,
// is_union whether the result is a union or parenthesised, and kind whether it is a plain select
// or SELECT INTO.
std::string Parser::ParseQuery(bool allow_into, SelectParts* single, StatementKind* kind, bool* is_union) {
    if (++m_depth > 200) Fail();
    struct Member {
        std::string sql;       // already complete, for parenthesised members
        SelectParts parts;
        bool composed = false;
    };
    std::vector<Member> members;
    std::vector<bool> all_flags;
    while (true) {
        Member m;
        if (AcceptSymbol("(")) {
            // A parenthesised member is composed at once and wrapped as SELECT * FROM (...), so
            // its own ORDER BY and limit stay inside it.
            m.sql = "SELECT * FROM (" + ParseQuery(false) + ")";
            m.composed = true;
            ExpectSymbol(")");
        } else {
            if (!Peek().IsWord("Select")) Fail(Peek().text);
            // The ORDER BY of a later member sorts the whole union by the first member's names.
            const bool saved = m_union_order;
            m_union_order = !members.empty();
            m.parts = ParseSelectCore(allow_into && members.empty());
            m_union_order = saved;
        }
        members.push_back(std::move(m));
        if (!AcceptWord("Union")) break;
        // all_flags[k] records whether the k-th UNION was followed by ALL; it is read when the
        // member after it is appended.
        all_flags.push_back(AcceptWord("All"));
    }
    --m_depth;
    if (single && !members[0].composed) *single = members[0].parts;
    if (is_union) *is_union = members.size() > 1 || members[0].composed;
    // A single member is returned with its own ORDER BY; a lone parenthesised query is already
    // complete.
    if (members.size() == 1) {
        if (members[0].composed) return members[0].sql;
        if (kind) *kind = members[0].parts.into_plain.empty() ? StatementKind::Select : StatementKind::SelectInto;
        return ComposeSelect(members[0].parts, true);
    }
    if (kind) *kind = StatementKind::Select;
    std::string sql;
    std::vector<OrderTerm> order;
    for (std::size_t i = 0; i < members.size(); ++i) {
        Member& m = members[i];
        if (i) sql += all_flags[i - 1] ? " UNION ALL " : " UNION ";
        if (m.composed) {
            sql += m.sql;
            continue;
        }
        // INTO is only allowed in a statement with one member.
        if (!m.parts.into_plain.empty()) Fail("INTO");
        const bool last = i + 1 == members.size();
        // The last member's ORDER BY is held back to sort the whole union when that member has no
        // TOP. Any other member with TOP or ORDER BY is wrapped in SELECT * FROM (...), so its
        // ordering and limit apply to it alone. A last member with TOP keeps its ORDER BY inside
        // the wrapper, and the union stays unsorted.
        if (last && m.parts.top.empty()) {
            // The last ORDER BY sorts the whole union, by the names of its columns.
            order = m.parts.order;
            sql += ComposeSelect(m.parts, false);
        } else if (!m.parts.top.empty() || !m.parts.order.empty()) {
            sql += "SELECT * FROM (" + ComposeSelect(m.parts, true) + ")";
        } else {
            sql += ComposeSelect(m.parts, false);
        }
    }
    if (!order.empty()) {
        // A union is sorted by the columns of its first member, named as that member names
        // them (Mesas.Numero sorts the column Numero): written as their positions, which
        // SQLite matches whether or not the column was qualified.
        const std::vector<SelectItem>* first = members[0].composed ? nullptr : &members[0].parts.items;
        // position gives the 1-based place of a name among the first member's items, matched
        // without case by alias or else by column: for SELECT Mesas.Numero, Nombre AS N ... ORDER
        // BY N, the term becomes 2. It returns 0 for a parenthesised first member, an empty name,
        // or a star met before the match. The term is then the quoted name, or its SQL when it is
        // not a plain column.
        auto position = [first](const std::string& name) -> std::size_t {
            if (!first || name.empty()) return 0;
            for (std::size_t i = 0; i < first->size(); ++i) {
                const SelectItem& item = (*first)[i];
                if (item.sql.ends_with("*")) return 0;  // positions after a star are unknown
                if (EqualsNoCase(item.alias.empty() ? item.column : item.alias, name)) return i + 1;
            }
            return 0;
        };
        std::vector<std::string> terms;
        for (const auto& o : order) {
            const std::size_t at = position(o.bare);
            std::string term = at ? std::to_string(at) : o.bare.empty() ? o.sql : QuoteName(o.bare);
            terms.push_back(term + (o.descending ? " DESC" : ""));
        }
        sql += " ORDER BY " + Join(terms, ", ");
    }
    return sql;
}

// Turns TRANSFORM value SELECT ... PIVOT expr [IN (...)] into a grouped SELECT with one column per
// heading. The value is skipped at first and the select is parsed keeping its scope; then the
// pivot and headings are read. The value is then parsed again from value_start once per heading,
// with m_pivot_filter set to that heading's filter. column_types and items, when given, receive
// the result's types and items.
std::string Parser::ParseTransform(std::vector<std::optional<JetType>>* column_types, std::vector<SelectItem>* items) {
    ExpectWord("Transform");
    const std::size_t value_start = m_pos;
    int depth = 0;
    // The value ends at the first SELECT outside parentheses; an empty value or a missing SELECT
    // fails.
    while (!Peek().Is(TokenKind::End)) {
        if (Peek().IsSymbol("(")) ++depth;
        if (Peek().IsSymbol(")")) --depth;
        if (depth == 0 && Peek().IsWord("Select")) break;
        Next();
    }
    if (m_pos == value_start || !Peek().IsWord("Select")) Fail("TRANSFORM");
    SelectParts p = ParseSelectCore(false, true);
    ExpectWord("Pivot");
    // Read below the comparisons: a following IN lists the column headings.
    Expr pivot = ParseConcat();
    const std::string collate = pivot.is_text ? " COLLATE JETES" : "";

    std::vector<std::pair<std::string, std::string>> headings;  // column name, cell filter
    if (AcceptWord("In")) {
        ExpectSymbol("(");
        do {
            Expr v = ParseExpr();
            // A string heading is named by its text and any other by its SQL. IN ('Ene', 'Feb')
            // gives columns Ene and Feb, each filtered by (pivot) = that value.
            std::string name = v.kind == Expr::Kind::String ? v.value : v.sql;
            headings.emplace_back(name, "(" + pivot.sql + ") = " + v.sql + (v.is_text ? " COLLATE JETES" : collate));
        } while (AcceptSymbol(","));
        ExpectSymbol(")");
    } else {
        // Without IN, the headings are the pivot's values in the data, read now through the
        // context's first_column; m_data_dependent records that the statement depends on the data.
        if (!m_ctx.first_column) FailAt(jet::err::kInvalidSqlStatement);
        // Headings are the values as text (10 and not 10.0, dates as dates), in the order
        // of the values themselves; rows whose value is Null go to a first column "<>".
        const std::string as_text = "jet_cstr(" + ArgSql(pivot) + ")";
        const bool date = pivot.kind == Expr::Kind::Column && pivot.type == JetType::Date;
        // The query lists each distinct pivot value within the select's FROM and WHERE. Null sorts
        // first, since jet_p IS NOT NULL is 0 for it, and the others follow in JETES order. A Null
        // becomes the text '<>', and a date column is formatted as a date.
        std::string query = std::string("SELECT CASE WHEN jet_p IS NULL THEN '<>' ELSE jet_cstr(") +
                            (date ? "jet_asdate(jet_p)" : "jet_p") + ") END FROM (SELECT DISTINCT " + pivot.sql +
                            collate + " AS jet_p";
        if (!p.from.empty()) query += " " + p.from;
        if (!p.where.empty()) query += " WHERE " + p.where;
        query += ") ORDER BY jet_p IS NOT NULL, jet_p COLLATE JETES";
        m_data_dependent = true;
        std::vector<std::string> values;
        try {
            values = m_ctx.first_column(query);
        } catch (const vb::VbError& e) {
            // A crosstab over a table or query that does not exist yet is stored as Jet
            // stores it; it has no headings now and fails when it is opened.
            if (e.Number() != jet::err::kNoSuchTableOrQuery) throw;
        }
        // Only a first value of '<>' becomes the Null column, filtered on the pivot being Null.
        // Every other heading compares the pivot's text with the heading; the CASE gives 0 for a
        // Null pivot, so it matches none of them.
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i == 0 && values[i] == "<>") headings.emplace_back(values[i], "(" + pivot.sql + ") IS NULL");
            else
                headings.emplace_back(values[i], "CASE WHEN (" + pivot.sql + ") IS NULL THEN 0 ELSE " + as_text +
                                                     " = " + QuoteString(values[i]) + collate + " END");
        }
    }
    // end_pos lies after PIVOT and its headings. Each heading reparses the value from value_start,
    // which must stop at the same SELECT, and the position is put back afterwards.
    const std::size_t end_pos = m_pos;
    for (const auto& [name, filter] : headings) {
        m_pos = value_start;
        m_pivot_filter = filter;
        Expr cell = ParseExpr();
        m_pivot_filter.clear();
        // An AS name after the value is read and dropped; each column is named by its heading.
        if (AcceptWord("As")) ReadName();
        if (!Peek().IsWord("Select")) Fail("TRANSFORM");
        SelectItem item;
        item.alias = name;
        item.sql = cell.sql + " AS " + QuoteName(name);
        item.type = cell.ResultType();
        // The heading columns follow the select list's own items, which are the row headings.
        p.items.push_back(item);
    }
    m_pos = end_pos;
    // The scope kept by ParseSelectCore is popped here, after the last parse that needs it.
    m_scopes.pop_back();
    m_aliases.pop_back();
    // Without an ORDER BY, the rows are sorted by the GROUP BY terms.
    if (p.order.empty())
        for (const auto& g : p.group) {
            OrderTerm t;
            t.sql = t.rank_sql = g;
            p.order.push_back(t);
        }
    if (column_types) *column_types = ColumnTypes(p.items);
    if (items) *items = p.items;
    return ComposeSelect(p, true);
}

// Lists the name and type of each result column, expanding stars. It returns nullopt when a star's
// columns are unknown or an item has neither an alias nor a column name.
std::optional<std::vector<std::pair<std::string, std::optional<JetType>>>> ResultColumns(
    const std::vector<SelectItem>& items) {
    std::vector<std::pair<std::string, std::optional<JetType>>> out;
    for (const auto& item : items) {
        if (item.sql.ends_with("*")) {
            if (!item.expanded) return std::nullopt;
            out.insert(out.end(), item.expanded->begin(), item.expanded->end());
        } else {
            const std::string& name = item.alias.empty() ? item.column : item.alias;
            if (name.empty()) return std::nullopt;
            out.emplace_back(name, item.type);
        }
    }
    return out;
}

// Lists the type of each result column, expanding stars. A star that cannot be expanded makes the
// result an empty vector, the same value an empty item list gives.
std::vector<std::optional<JetType>> ColumnTypes(const std::vector<SelectItem>& items) {
    std::vector<std::optional<JetType>> types;
    for (const auto& item : items) {
        if (!item.sql.ends_with("*")) {
            types.push_back(item.type);
        } else if (item.expanded) {
            for (const auto& c : *item.expanded) types.push_back(c.second);
        } else {
            return {};
        }
    }
    return types;
}

}  // namespace jet::sql
