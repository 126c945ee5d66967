// Expressions: Jet's operators and functions written as SQLite expressions over
// the functions RegisterJetFunctions installs.
#include <algorithm>
#include <cstring>

#include "platform/jet/JetErrors.h"
#include "platform/jet/sql/Parser.h"
#include "platform/vb/Convert.h"
#include "platform/vb/VbError.h"

namespace jet::sql {

namespace {

// Caps how deeply DepthGuard lets ParseNot, ParseUnary and ParsePrimary nest. For example, 101
// nested parentheses make the 101st ParsePrimary call fail before it recurses further.
constexpr int kMaxDepth = 100;  // deeper than any statement the till writes; keeps the stack small

// Counts live nesting on the parser's shared counter. The constructor raises the count and calls
// fail once it passes kMaxDepth, and the destructor lowers it again, so only open calls are
// counted. fail is a plain function pointer, so callers pass captureless lambdas.
struct DepthGuard {
    explicit DepthGuard(int& depth, const Parser* p, void (*fail)(const Parser*)) : m_depth(depth) {
        if (++m_depth > kMaxDepth) fail(p);
    }
    ~DepthGuard() { --m_depth; }
    // Refers to the parser's own counter, so a guard must not outlive the parser that owns it.
    int& m_depth;
};

// Plain Jet functions: each becomes a call of the SQLite function of the same
// meaning registered on the connection.
struct FunctionInfo {
    // Matched against the name that ParseCall has lowered with LowerAscii and stripped of one
    // trailing '$', so Left$, LEFT and left all find the same entry.
    const char* jet;     // lower case, without a trailing '$'
    const char* sqlite;
    // Inclusive bounds that ParseCall's arity check enforces. For example, mid takes 2 or 3
    // arguments, and anything else fails with the written name.
    int min_args, max_args;
    // Copied into Expr::is_text. That flag makes comparisons add COLLATE JETES, makes '+' go
    // through jet_add, and makes In lists compare as text.
    bool text;           // yields text
    bool date = false;   // yields a date
    // Copied into value_type. When it is absent, ResultType falls back to the date and text flags,
    // or to an unknown type.
    std::optional<JetType> type = std::nullopt;  // of the value, when always the same
};

// Searched front to back by FindFunction. Aggregates, iif, nz, switch, choose and isnull are
// handled in ParseCall before this table is consulted. Both cdate and cvdate map to jet_cdate.
constexpr FunctionInfo kFunctions[] = {
    {"val", "jet_val", 1, 1, false, false, JetType::Double},          {"clng", "jet_clng", 1, 1, false, false, JetType::Long},
    {"cint", "jet_cint", 1, 1, false, false, JetType::Integer},        {"cdbl", "jet_cdbl", 1, 1, false, false, JetType::Double},
    {"csng", "jet_csng", 1, 1, false, false, JetType::Single},        {"ccur", "jet_ccur", 1, 1, false, false, JetType::Currency},
    {"cbyte", "jet_cbyte", 1, 1, false, false, JetType::Byte},      {"cbool", "jet_cbool", 1, 1, false, false, JetType::Boolean},
    {"cdate", "jet_cdate", 1, 1, false, true},      {"cvdate", "jet_cdate", 1, 1, false, true},
    {"datevalue", "jet_datevalue", 1, 1, false, true}, {"timevalue", "jet_timevalue", 1, 1, false, true},
    {"cstr", "jet_cstr", 1, 1, true},         {"str", "jet_str", 1, 1, true},
    {"format", "jet_format", 1, 2, true},     {"int", "jet_int", 1, 1, false},
    {"fix", "jet_fix", 1, 1, false},          {"abs", "jet_abs", 1, 1, false},
    {"sgn", "jet_sgn", 1, 1, false},          {"sqr", "jet_sqr", 1, 1, false},
    {"round", "jet_round", 1, 2, false},      {"left", "jet_left", 2, 2, true},
    {"right", "jet_right", 2, 2, true},       {"mid", "jet_mid", 2, 3, true},
    {"len", "jet_len", 1, 1, false, false, JetType::Long},          {"instr", "jet_instr", 2, 4, false},
    {"instrrev", "jet_instrrev", 2, 4, false}, {"ucase", "jet_ucase", 1, 1, true},
    {"lcase", "jet_lcase", 1, 1, true},       {"trim", "jet_trim", 1, 1, true},
    {"ltrim", "jet_ltrim", 1, 1, true},       {"rtrim", "jet_rtrim", 1, 1, true},
    {"replace", "jet_replace", 3, 6, true},   {"space", "jet_space", 1, 1, true},
    {"string", "jet_string", 2, 2, true},     {"chr", "jet_chr", 1, 1, true},
    {"asc", "jet_asc", 1, 1, false},          {"strcomp", "jet_strcomp", 2, 3, false},
    {"strreverse", "jet_strreverse", 1, 1, true},
    {"date", "jet_date", 0, 0, false, true},        {"time", "jet_time", 0, 0, false, true},
    {"now", "jet_now", 0, 0, false, true},          {"year", "jet_year", 1, 1, false, false, JetType::Integer},
    {"month", "jet_month", 1, 1, false, false, JetType::Integer},      {"day", "jet_day", 1, 1, false, false, JetType::Integer},
    {"hour", "jet_hour", 1, 1, false},        {"minute", "jet_minute", 1, 1, false},
    {"second", "jet_second", 1, 1, false},    {"weekday", "jet_weekday", 1, 2, false},
    {"dateadd", "jet_dateadd", 3, 3, false, true},  {"datediff", "jet_datediff", 3, 5, false},
    {"datepart", "jet_datepart", 2, 4, false}, {"dateserial", "jet_dateserial", 3, 3, false, true},
    {"timeserial", "jet_timeserial", 3, 3, false, true}, {"isnumeric", "jet_isnumeric", 1, 1, false, false, JetType::Boolean},
    {"isdate", "jet_isdate", 1, 1, false, false, JetType::Boolean},    {"genguid", "jet_genguid", 0, 0, true},
};

// Linear search that returns nullptr for an unknown name. ParseCall turns nullptr into error 3085,
// and ParsePrimary uses a hit to let a reserved word such as Left act as a call.
const FunctionInfo* FindFunction(std::string_view lower) {
    for (const auto& f : kFunctions)
        if (lower == f.jet) return &f;
    return nullptr;
}

// Only Word tokens can be reserved, and they are compared without regard to case. A bracketed
// token is never reserved, so [Order] can still name a column.
bool IsReservedWord(const Token& t) {
    static constexpr std::string_view kWords[] = {
        "select", "from", "where", "group", "order", "having", "union", "on", "and", "or", "xor",
        "not", "in", "is", "like", "between", "as", "set", "values", "into", "join", "inner",
        "left", "right", "pivot", "transform", "by", "distinct", "distinctrow", "top", "eqv", "imp", "mod"};
    if (t.kind != TokenKind::Word) return false;
    for (auto w : kWords)
        if (EqualsNoCase(t.text, w)) return true;
    return false;
}

// Text, Memo and Guid all compare and join as text. An empty optional counts as not text.
bool IsTextType(std::optional<JetType> t) {
    return t && (*t == JetType::Text || *t == JetType::Memo || *t == JetType::Guid);
}

// Lets a Null branch of IIf stand beside a date without making the result lose its date flag.
bool DateOrNull(const Expr& e) { return e.is_date || e.kind == Expr::Kind::Null; }

// The type of a value that is one of two (IIf, Nz): theirs when they agree, a Null aside.
std::optional<JetType> CommonType(const Expr& a, const Expr& b) {
    // A literal Null takes the other side's type, so IIf(c, Null, 5) is typed Long.
    if (a.kind == Expr::Kind::Null) return b.ResultType();
    if (b.kind == Expr::Kind::Null) return a.ResultType();
    auto ta = a.ResultType(), tb = b.ResultType();
    // Differing types give an unknown type rather than a widened one; for example, Integer with
    // Long gives nullopt.
    return ta == tb ? ta : std::nullopt;
}

// Marks an expression as a Jet truth value. ValueSql later negates it where it is used as a value,
// so SQLite's 1 becomes Jet's -1.
Expr Bool(std::string sql) {
    Expr e;
    e.sql = std::move(sql);
    e.is_bool = true;
    return e;
}

// Jet types arithmetic as VBA does. The operands' types widen along Byte < Integer <
// Long < Single < Double (a Yes/No counts as an Integer, a Single with a Long gives a
// Double); Currency stays Currency with whole numbers and gives way to Single and Double.
// '/' divides as reals (Single only when both sides fit one); '\' and Mod round their
// operands to whole numbers first; '^' is always a Double. A Null side takes the other's
// type; an operand of unknown type leaves the result unknown.
enum class Arith { AddSubMul, Divide, IntDivide, Power };

// Rank 0 marks anything that is not a number (text, dates, Guid), and ArithmeticType leaves such
// results untyped. Boolean shares rank 2 with Integer.
int NumericRank(JetType t) {
    switch (t) {
    case JetType::Byte: return 1;
    case JetType::Boolean:
    case JetType::Integer: return 2;
    case JetType::Long: return 3;
    case JetType::Currency: return 4;
    case JetType::Single: return 5;
    case JetType::Double: return 6;
    default: return 0;
    }
}

// Traces: Integer + Single widens to Single. Long * Single gives w Single and n Long, so Double.
// Currency + Double gives Double. Byte + Byte stays Byte.
std::optional<JetType> ArithmeticType(Arith op, const Expr& a, const Expr& b) {
    if (op == Arith::Power) return JetType::Double;
    // With two literal Nulls there is no type to borrow from either side.
    if (a.kind == Expr::Kind::Null && b.kind == Expr::Kind::Null) return std::nullopt;
    // Each Null side borrows the other side's type, so Null + 5 types as Long, Long.
    std::optional<JetType> ta = a.kind == Expr::Kind::Null ? b.ResultType() : a.ResultType();
    std::optional<JetType> tb = b.kind == Expr::Kind::Null ? a.ResultType() : b.ResultType();
    if (!ta || !tb) return std::nullopt;
    int ra = NumericRank(*ta), rb = NumericRank(*tb);
    if (!ra || !rb) return std::nullopt;  // text or dates: left to the callers' own rules
    // A Yes/No operand is normalised to Integer so that arithmetic never yields a Boolean type.
    if (ra == 2) ta = JetType::Integer;
    if (rb == 2) tb = JetType::Integer;
    auto wider = [](JetType x, JetType y) { return NumericRank(x) >= NumericRank(y) ? x : y; };
    switch (op) {
    case Arith::AddSubMul: {
        const JetType w = wider(*ta, *tb);
        // Picks the narrower of the two types, which decides the Single-with-Long and Currency
        // cases below. When both ranks tie, tb is taken.
        const JetType n = NumericRank(*ta) < NumericRank(*tb) ? *ta : *tb;
        if (w == JetType::Single && n == JetType::Long) return JetType::Double;
        if ((w == JetType::Single || w == JetType::Double) && n == JetType::Currency) return JetType::Double;
        return w;
    }
    // Traces: Integer / Byte gives Single. Single / Integer gives Single. Single / Long gives
    // Double because Long ranks 3. Currency / Integer gives Double.
    case Arith::Divide:
        return ra <= 2 && rb <= 2 ? JetType::Single
               : (*ta == JetType::Single && rb <= 2) || (*tb == JetType::Single && ra <= 2) ||
                         (*ta == JetType::Single && *tb == JetType::Single)
                   ? JetType::Single
                   : JetType::Double;
    case Arith::IntDivide: {
        const JetType w = wider(*ta, *tb);
        return NumericRank(w) <= 3 ? w : JetType::Long;
    }
    // Power has already returned Double at the top; this case only keeps the switch complete.
    case Arith::Power: break;
    }
    return std::nullopt;
}

}  // namespace

// Checks run in a fixed order: a column's looked-up type first, then the date and boolean flags,
// then a computed value_type, then plain text. A column with no known type but flagged text still
// reads as Text, and nothing matching gives an unknown type.
std::optional<JetType> Expr::ResultType() const {
    if (kind == Kind::Column && type) return type;
    if (is_date) return JetType::Date;
    if (is_bool || kind == Kind::Boolean) return JetType::Boolean;
    if (value_type) return value_type;
    if (is_text) return JetType::Text;
    return std::nullopt;
}

// Doubles embedded double quotes, so a"b becomes "a""b". The result is a SQLite identifier, not a
// string literal.
std::string QuoteName(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += "\"\"";
        else out.push_back(c);
    }
    out += '"';
    return out;
}

// O'Brien becomes 'O''Brien'. NUL characters are dropped, so the literal can be shorter than the
// source text.
std::string QuoteString(std::string_view value) {
    std::string out = "'";
    for (char c : value) {
        if (c == '\'') out += "''";
        else if (c == '\0') continue;  // SQLite text literals cannot hold NUL
        else out.push_back(c);
    }
    out += '\'';
    return out;
}

// Walks scopes innermost first, so a sub-query's own source hides an outer source with the same
// reference name. Matching ignores case.
const Source* Parser::FindSource(std::string_view ref) const {
    for (auto scope = m_scopes.rbegin(); scope != m_scopes.rend(); ++scope)
        for (const auto& s : *scope)
            if (EqualsNoCase(s.ref, ref)) return &s;
    return nullptr;
}

// Only the innermost select's aliases count; outer queries' aliases are not visible here.
bool Parser::IsSelectAlias(std::string_view name) const {
    if (m_aliases.empty()) return false;
    for (const auto& item : m_aliases.back())
        if (!item.alias.empty() && EqualsNoCase(item.alias, name)) return true;
    return false;
}

// A qualified name asks only about its own source, and a sub-query source (empty table) stays
// unknown. An unqualified name takes the first table, innermost scope first, whose context knows
// the column.
std::optional<JetType> Parser::ColumnType(const std::string& qualifier, const std::string& column) const {
    if (!m_ctx.column_type) return std::nullopt;
    if (!qualifier.empty()) {
        const Source* s = FindSource(qualifier);
        if (!s || s->table.empty()) return std::nullopt;
        return m_ctx.column_type(s->table, column);
    }
    for (auto scope = m_scopes.rbegin(); scope != m_scopes.rend(); ++scope)
        for (const auto& s : *scope)
            if (!s.table.empty())
                if (auto t = m_ctx.column_type(s.table, column)) return t;
    return std::nullopt;
}

// Names become 1-based numbered SQLite parameters. A repeated name, compared without case, reuses
// its slot, so [Desde] and [desde] both become ?1. parameter_types gets an empty entry for each
// new name so both lists stay the same length.
Expr Parser::Parameter(const std::string& name) {
    auto& params = m_result.parameters;
    std::size_t index = params.size();
    for (std::size_t i = 0; i < params.size(); ++i)
        if (EqualsNoCase(params[i], name)) { index = i; break; }
    if (index == params.size()) {
        params.push_back(name);
        m_result.parameter_types.emplace_back();
    }
    Expr e;
    e.sql = "?" + std::to_string(index + 1);
    return e;
}

// An unqualified name is tried in order as a declared parameter, a select alias, a parameter when
// there are no sources, a parameter when every source can list its columns and none has it, and
// otherwise a column. A qualified name is a column only when the qualifier is a source.
Expr Parser::ResolveName(std::string qualifier, std::string column) {
    if (qualifier.empty()) {
        for (const auto& d : m_declared)
            if (EqualsNoCase(d, column)) return Parameter(d);
        bool any_source = false, opaque_source = false, found = false;
        std::optional<JetType> type;
        for (const auto& scope : m_scopes)
            for (const auto& s : scope) {
                any_source = true;
                // Sub-queries and tables of other files: the context cannot list their columns.
                if (s.table.empty() || !s.schema.empty()) opaque_source = true;
            }
        // Aliases are tried before table columns, so an alias hides a column of the same name.
        if (!m_aliases.empty()) {
            for (const auto& item : m_aliases.back()) {
                if (!item.alias.empty() && EqualsNoCase(item.alias, column)) {
                    Expr e;
                    e.kind = Expr::Kind::Column;
                    e.column = column;
                    // Inside the select list an earlier alias stands for its expression;
                    // elsewhere SQLite resolves the alias itself.
                    e.sql = m_in_select_list ? "(" + item.sql + ")" : QuoteName(column);
                    return e;
                }
            }
        }
        // A statement without sources has no columns, so every bare name there is asked for as a
        // parameter.
        if (!any_source) return Parameter(column);
        // One opaque source could hold any column, so the name then stays a column of unknown type
        // instead of turning into a parameter.
        if (m_ctx.column_type && !opaque_source) {
            type = ColumnType({}, column);
            found = type.has_value();
            if (!found) return Parameter(column);
        }
        Expr e;
        e.kind = Expr::Kind::Column;
        e.column = column;
        e.type = type;
        e.is_text = IsTextType(type);
        e.is_date = type == JetType::Date;
        e.sql = QuoteName(column);
        return e;
    }
    // An unknown qualifier makes the whole dotted name, such as x.y, a single parameter.
    const Source* s = FindSource(qualifier);
    if (!s) {
        std::string full = qualifier + "." + column;
        return Parameter(full);
    }
    Expr e;
    e.kind = Expr::Kind::Column;
    e.qualifier = qualifier;
    e.column = column;
    e.type = ColumnType(qualifier, column);
    e.is_text = IsTextType(e.type);
    e.is_date = e.type == JetType::Date;
    // Writes the source's own ref, which FindSource matched without regard to case, rather than
    // the qualifier as it was typed.
    e.sql = QuoteName(s->ref) + "." + QuoteName(column);
    return e;
}

// SQLite comparisons give 1 or 0, and negating a boolean turns True into Jet's -1. Conditions such
// as WHERE and CASE WHEN use the raw SQL instead.
std::string Parser::ValueSql(const Expr& e) { return e.is_bool ? "(-" + e.sql + ")" : e.sql; }

std::string Parser::ArgSql(const Expr& e) const {
    // A serial that stands for a date is handed to the Jet functions as a date, so that
    // 'x' & Fecha, CStr(Max(Fecha)) and Like read it as Jet shows it.
    if (e.is_date) return "jet_asdate(" + e.sql + ")";
    return ValueSql(e);
}

// Only string literals change, and only toward Date. Text that vb::CDate reads becomes a serial
// literal, while text it rejects with a VbError stays the original string.
Expr Parser::CoerceToType(const Expr& value, std::optional<JetType> type) const {
    if (value.kind != Expr::Kind::String || !type) return value;
    if (*type == JetType::Date) {
        // A date written as text by a builder (in the till's own date format).
        try {
            vb::OleDate d = vb::CDate(vb::Variant(value.value));
            Expr e;
            e.kind = Expr::Kind::Date;
            e.sql = FormatSerial(d.Serial());
            return e;
        } catch (const vb::VbError&) {
            return value;
        }
    }
    return value;
}

// The target type comes from a date expression on the other side, or from a column of known type.
// For example, comparing a date column with a text literal compares serial with serial.
Expr Parser::Coerce(const Expr& value, const Expr& against) const {
    if (against.is_date) return CoerceToType(value, JetType::Date);
    if (against.kind != Expr::Kind::Column) return value;
    return CoerceToType(value, against.type);
}

// Precedence runs lowest first: Or, Xor, And, Not, comparisons, &, + and -, Mod, \, * and /, unary
// signs, ^, then primaries.
Expr Parser::ParseExpr() {
    Expr left = ParseXor();
    while (AcceptWord("Or")) {
        Expr right = ParseXor();
        left = Bool("(" + left.sql + " OR " + right.sql + ")");
    }
    // Eqv and Imp are reserved but not translated, so they fail here instead of being left as
    // trailing tokens.
    if (Peek().IsWord("Eqv") || Peek().IsWord("Imp")) Fail(Peek().text);
    return left;
}

Expr Parser::ParseXor() {
    Expr left = ParseAnd();
    while (AcceptWord("Xor")) {
        Expr right = ParseAnd();
        // Each side is turned into a truth value with <> 0, so both -1 and 1 count as true, and a
        // Null side gives Null.
        left = Bool("(((" + left.sql + ") <> 0) <> ((" + right.sql + ") <> 0))");
    }
    return left;
}

Expr Parser::ParseAnd() {
    Expr left = ParseNot();
    while (AcceptWord("And")) {
        Expr right = ParseNot();
        left = Bool("(" + left.sql + " AND " + right.sql + ")");
    }
    return left;
}

Expr Parser::ParseNot() {
    if (AcceptWord("Not")) {
        // Counts each chained Not, so a long Not Not Not … run is bounded by kMaxDepth.
        DepthGuard guard(m_depth, this, [](const Parser* p) { p->Fail(); });
        Expr inner = ParseNot();
        return Bool("(NOT " + inner.sql + ")");
    }
    return ParseComparison();
}

Expr Parser::ParseComparison() {
    Expr left = ParseConcat();
    while (true) {
        const Token& t = Peek();
        if (t.kind == TokenKind::Symbol &&
            (t.text == "=" || t.text == "<>" || t.text == "<" || t.text == ">" || t.text == "<=" || t.text == ">=")) {
            std::string op = Next().text;
            Expr right = ParseConcat();
            // Each side is coerced against the other, so a text date compared with a date column,
            // in either order, becomes a serial.
            Expr l = Coerce(left, right), r = Coerce(right, left);
            // JETES collation applies when either side is text. Column against column gets no
            // COLLATE clause at all.
            bool text = (l.is_text || r.is_text) && !(l.kind == Expr::Kind::Column && r.kind == Expr::Kind::Column);
            left = Bool("(" + l.sql + " " + op + " " + r.sql + (text ? " COLLATE JETES)" : ")"));
            continue;
        }
        bool negate = false;
        // Not is taken here only when Like, In or Between follows it. Otherwise it is left for the
        // caller and ends the comparison loop.
        if (t.IsWord("Not") && (Peek(1).IsWord("Like") || Peek(1).IsWord("In") || Peek(1).IsWord("Between"))) {
            Next();
            negate = true;
        }
        const std::string neg = negate ? "NOT " : "";
        if (AcceptWord("Like")) {
            Expr pattern = ParseConcat();
            // The left side goes through ArgSql so that dates and booleans match against their
            // shown text. The pattern's SQL is used as written.
            left = Bool("(" + ArgSql(left) + " " + neg + "LIKE " + pattern.sql + ")");
            continue;
        }
        if (AcceptWord("Between")) {
            // Both bounds are coerced against the tested value, so a date column Between two text
            // dates compares serials.
            Expr lo = Coerce(ParseConcat(), left);
            ExpectWord("And");
            Expr hi = Coerce(ParseConcat(), left);
            bool text = left.is_text || lo.is_text || hi.is_text;
            left = Bool("(" + left.sql + (text ? " COLLATE JETES" : "") + " " + neg + "BETWEEN " + lo.sql + " AND " +
                        hi.sql + ")");
            continue;
        }
        if (AcceptWord("In")) {
            ExpectSymbol("(");
            if (Peek().IsWord("Select")) {
                // The sub-select's SQL is placed inside IN (…) as it is; text collation follows
                // the left side only.
                std::string sub = ParseQuery(false);
                ExpectSymbol(")");
                left = Bool("(" + left.sql + (left.is_text ? " COLLATE JETES" : "") + " " + neg + "IN (" + sub + "))");
                continue;
            }
            std::string list;
            bool text = left.is_text;
            do {
                // Each item is a full expression coerced against the left side, and any text item
                // makes the whole test use JETES.
                Expr item = Coerce(ParseExpr(), left);
                text = text || item.is_text;
                if (!list.empty()) list += ", ";
                list += item.sql;
            } while (AcceptSymbol(","));
            ExpectSymbol(")");
            left = Bool("(" + left.sql + (text ? " COLLATE JETES" : "") + " " + neg + "IN (" + list + "))");
            continue;
        }
        if (negate) Fail();
        if (AcceptWord("Is")) {
            bool is_not = AcceptWord("Not");
            ExpectWord("Null");
            // Is Null and Is Not Null come out as boolean values.
            left = Bool("(" + left.sql + (is_not ? " IS NOT NULL)" : " IS NULL)"));
            continue;
        }
        return left;
    }
}

// Collects a whole chain into one variadic call, so a & b & c becomes jet_concat(a, b, c). The
// result is always flagged text.
Expr Parser::ParseConcat() {
    Expr first = ParseAdditive();
    if (!Peek().IsSymbol("&")) return first;
    // ArgSql lets a date reach jet_concat as a date and a boolean as -1.
    std::string args = ArgSql(first);
    while (AcceptSymbol("&")) args += ", " + ArgSql(ParseAdditive());
    Expr e;
    e.sql = "jet_concat(" + args + ")";
    e.is_text = true;
    return e;
}

Expr Parser::ParseAdditive() {
    Expr left = ParseMod();
    while (Peek().IsSymbol("+") || Peek().IsSymbol("-")) {
        bool plus = Next().text == "+";
        Expr right = ParseMod();
        Expr e;
        // With a text side, '+' goes to jet_add. The result is flagged text only when both sides
        // are text, and otherwise stays untyped.
        if (plus && (left.is_text || right.is_text)) {
            // '+' joins texts in Jet (and still propagates Null).
            e.sql = "jet_add(" + ArgSql(left) + ", " + ArgSql(right) + ")";
            e.is_text = left.is_text && right.is_text;
        } else {
            e.sql = "(" + left.sql + (plus ? " + " : " - ") + right.sql + ")";
            // date ± days is a date; date - date is a number of days.
            e.is_date = plus ? left.is_date != right.is_date : left.is_date && !right.is_date;
            if (left.is_date && right.is_date && !plus) e.value_type = JetType::Double;
            else if (!e.is_date) e.value_type = ArithmeticType(Arith::AddSubMul, left, right);
        }
        left = e;
    }
    return left;
}

Expr Parser::ParseMod() {
    Expr left = ParseIntDiv();
    while (AcceptWord("Mod")) {
        Expr right = ParseIntDiv();
        Expr e;
        // Mod goes through jet_mod and is typed like '\', following the whole-number rule.
        e.sql = "jet_mod(" + left.sql + ", " + right.sql + ")";
        e.value_type = ArithmeticType(Arith::IntDivide, left, right);
        left = e;
    }
    return left;
}

Expr Parser::ParseIntDiv() {
    Expr left = ParseMultiplicative();
    while (AcceptSymbol("\\")) {
        Expr right = ParseMultiplicative();
        Expr e;
        e.sql = "jet_intdiv(" + left.sql + ", " + right.sql + ")";
        e.value_type = ArithmeticType(Arith::IntDivide, left, right);
        left = e;
    }
    return left;
}

Expr Parser::ParseMultiplicative() {
    Expr left = ParseUnary();
    while (Peek().IsSymbol("*") || Peek().IsSymbol("/")) {
        bool times = Next().text == "*";
        Expr right = ParseUnary();
        Expr e;
        // '/' is always a division of reals in Jet (SQLite would truncate integers).
        e.sql = times ? "(" + left.sql + " * " + right.sql + ")" : "jet_div(" + left.sql + ", " + right.sql + ")";
        e.value_type = ArithmeticType(times ? Arith::AddSubMul : Arith::Divide, left, right);
        left = e;
    }
    return left;
}

Expr Parser::ParseUnary() {
    if (AcceptSymbol("-")) {
        DepthGuard guard(m_depth, this, [](const Parser* p) { p->Fail(); });
        Expr inner = ParseUnary();
        Expr e;
        // A negated numeric literal stays Kind::Number. Anything else becomes Other, so column and
        // string coercions no longer apply to -x.
        e.kind = inner.kind == Expr::Kind::Number ? Expr::Kind::Number : Expr::Kind::Other;
        e.sql = "(- " + inner.sql + ")";
        // Negating a Yes/No gives an Integer, so -True types as Integer. A non-numeric operand
        // leaves the type unknown.
        if (auto t = inner.ResultType(); t && NumericRank(*t))
            e.value_type = *t == JetType::Boolean ? JetType::Integer : *t;
        return e;
    }
    // A leading plus adds no SQL; the operand comes back unchanged, flags included.
    if (AcceptSymbol("+")) {
        DepthGuard guard(m_depth, this, [](const Parser* p) { p->Fail(); });
        return ParseUnary();
    }
    return ParsePower();
}

Expr Parser::ParsePower() {
    Expr left = ParsePrimary();
    while (AcceptSymbol("^")) {
        Expr right;
        // An exponent may carry its own sign, as in 2 ^ -1. The loop groups a ^ b ^ c from the
        // left, and -2 ^ 2 parses as -(2 ^ 2) because unary minus sits above ParsePower.
        if (Peek().IsSymbol("-") || Peek().IsSymbol("+")) right = ParseUnary();
        else right = ParsePrimary();
        Expr e;
        e.sql = "jet_pow(" + left.sql + ", " + right.sql + ")";
        e.value_type = ArithmeticType(Arith::Power, left, right);
        left = e;
    }
    return left;
}

Expr Parser::ParseSubqueryExpr() {
    std::string sub = ParseQuery(false);
    ExpectSymbol(")");
    Expr e;
    e.sql = "(" + sub + ")";
    return e;
}

Expr Parser::ParsePrimary() {
    // Every primary counts toward the depth limit, which bounds nested parentheses and
    // sub-expressions.
    DepthGuard guard(m_depth, this, [](const Parser* p) { p->Fail(); });
    const Token& t = Peek();
    Expr e;
    switch (t.kind) {
    case TokenKind::Number:
        e.kind = Expr::Kind::Number;
        e.sql = Next().text;
        // A number of digits only is typed Long, and anything with a point or exponent is typed
        // Double: 12 gives Long, 1.5 gives Double.
        e.value_type = e.sql.find_first_not_of("0123456789") == std::string::npos ? JetType::Long : JetType::Double;
        return e;
    case TokenKind::String:
        e.kind = Expr::Kind::String;
        e.is_text = true;
        e.value = Next().text;
        e.sql = QuoteString(e.value);
        return e;
    // A Guid literal is treated as a text string literal.
    case TokenKind::Guid:
        e.kind = Expr::Kind::String;
        e.is_text = true;
        e.value = Next().text;
        e.sql = QuoteString(e.value);
        return e;
    case TokenKind::Date: {
        // The text between the # signs is read as a serial. When it cannot be read, the failure
        // reports it with its # signs.
        auto serial = ParseJetDateLiteral(t.text);
        if (!serial) Fail("#" + t.text + "#");
        Next();
        e.kind = Expr::Kind::Date;
        e.is_date = true;
        e.sql = FormatSerial(*serial);
        return e;
    }
    case TokenKind::Symbol:
        // Grouping parentheses keep the inner expression's kind and flags and only wrap its SQL; a
        // Select inside them becomes a sub-query.
        if (AcceptSymbol("(")) {
            if (Peek().IsWord("Select")) return ParseSubqueryExpr();
            Expr inner = ParseExpr();
            ExpectSymbol(")");
            inner.sql = "(" + inner.sql + ")";
            return inner;
        }
        Fail(t.text);
    case TokenKind::Word:
        if (t.IsWord("True") || t.IsWord("False")) {
            e.kind = Expr::Kind::Boolean;
            // True is written as -1, Jet's truth value, and Kind::Boolean makes ResultType report
            // Boolean.
            e.sql = Next().IsWord("True") ? "-1" : "0";
            return e;
        }
        if (t.IsWord("Null")) {
            Next();
            e.kind = Expr::Kind::Null;
            e.sql = "NULL";
            return e;
        }
        if (t.IsWord("Exists")) {
            Next();
            ExpectSymbol("(");
            if (!Peek().IsWord("Select")) Fail();
            Expr sub = ParseSubqueryExpr();
            // Exists must enclose a Select; the sub-query's parenthesised SQL follows EXISTS.
            return Bool("(EXISTS " + sub.sql + ")");
        }
        // Left( and Right( are functions, not joins.
        if (IsReservedWord(t) && !(Peek(1).IsSymbol("(") && FindFunction(LowerAscii(t.text))))
            Fail(t.text);
        return ParseNameOrCall();
    case TokenKind::Bracketed:
        return ParseNameOrCall();
    case TokenKind::End:
        break;
    }
    Fail();
}

// Only a bare word directly followed by "(" is a call; [Name](…) is read as a name.
Expr Parser::ParseNameOrCall() {
    const bool bare = Peek().kind == TokenKind::Word;
    std::string first = ReadName();
    if (bare && Peek().IsSymbol("(")) return ParseCall(first);
    std::vector<std::string> parts{first};
    bool bang = false;
    // A '.' or '!' continues the path only when a name follows, so t.* stops before the '*'.
    while ((Peek().IsSymbol(".") || Peek().IsSymbol("!")) &&
           (Peek(1).kind == TokenKind::Word || Peek(1).kind == TokenKind::Bracketed)) {
        if (Next().text == "!") bang = true;
        parts.push_back(ReadName());
    }
    if (parts.size() == 1) return ResolveName({}, parts[0]);
    // Jet reads [Tabla]![Campo] as a column when Tabla is one of the statement's tables.
    if (parts.size() == 2 && (!bang || FindSource(parts[0]))) return ResolveName(parts[0], parts[1]);
    // Forms!Pedido!Mesa and the like: Jet asks for them as parameters.
    std::string full;
    // Parts are joined with '!' whatever separators were written, so Forms.Pedido!Mesa becomes
    // Forms!Pedido!Mesa.
    for (std::size_t i = 0; i < parts.size(); ++i) full += (i ? "!" : "") + parts[i];
    return Parameter(full);
}

// The name is lowered and one trailing '$' is dropped. Aggregates are handled first, then IIf, Nz,
// Switch, Choose and IsNull, then the function table.
Expr Parser::ParseCall(const std::string& name) {
    std::string lower = LowerAscii(name);
    if (!lower.empty() && lower.back() == '$') lower.pop_back();
    ExpectSymbol("(");
    const bool aggregate = lower == "sum" || lower == "avg" || lower == "count" || lower == "min" ||
                           lower == "max" || lower == "first" || lower == "last";
    Expr e;
    if (aggregate) {
        std::string arg;
        bool text = false, date = false;
        std::optional<JetType> arg_type;
        if (lower == "count" && AcceptSymbol("*")) {
            // In a crosstab, Count(*) counts only rows passing the pivot filter. CASE gives NULL
            // for the other rows, and count skips NULLs.
            arg = m_pivot_filter.empty() ? "*" : "CASE WHEN " + m_pivot_filter + " THEN 1 END";
        } else {
            // Count(t.*) counts rows, as Count(*).
            if (lower == "count" && PeekName() && Peek(1).IsSymbol(".") && Peek(2).IsSymbol("*")) {
                Next(); Next(); Next();
                arg = m_pivot_filter.empty() ? "*" : "CASE WHEN " + m_pivot_filter + " THEN 1 END";
            } else {
                Expr a = ParseExpr();
                text = a.is_text;
                date = a.is_date;
                arg_type = a.ResultType();
                // Small whole-number arguments are typed as Long before the result type is chosen
                // below.
                if (arg_type == JetType::Boolean || arg_type == JetType::Byte || arg_type == JetType::Integer)
                    arg_type = JetType::Long;  // sums and the like of small numbers widen
                arg = ValueSql(a);
                // The pivot filter makes rows of other pivot columns give NULL, which every
                // aggregate skips.
                if (!m_pivot_filter.empty()) arg = "CASE WHEN " + m_pivot_filter + " THEN " + arg + " END";
            }
        }
        ExpectSymbol(")");
        // First and Last map to jet_first and jet_last; sum, avg, count, min and max keep their
        // SQLite names.
        std::string fn = lower == "first" ? "jet_first" : lower == "last" ? "jet_last" : lower;
        e.kind = Expr::Kind::Aggregate;
        // Min, Max, First and Last of text stay text. Dates stay dates for everything but Count
        // and Sum, so Avg of dates is a date.
        e.is_text = text && lower != "count" && lower != "sum" && lower != "avg";
        e.is_date = date && lower != "count" && lower != "sum";
        // Traces: Count gives Long. Avg of Currency gives Currency, and any other Avg gives
        // Double. Sum of Long gives Long, of Currency gives Currency, and of Single or Double
        // gives Double. Min, Max, First and Last keep the argument's type.
        if (lower == "count") e.value_type = JetType::Long;
        else if (lower == "avg") e.value_type = arg_type == JetType::Currency ? JetType::Currency : JetType::Double;
        else if (lower == "sum")
            e.value_type = arg_type == JetType::Currency ? JetType::Currency
                           : arg_type == JetType::Single || arg_type == JetType::Double ? JetType::Double
                           : arg_type ? JetType::Long : std::optional<JetType>{};
        else e.value_type = arg_type;
        e.sql = fn + "(" + arg + ")";
        // A crosstab cell without rows is empty in Jet, counts included.
        if (!m_pivot_filter.empty() && lower == "count") e.sql = "NULLIF(" + e.sql + ", 0)";
        return e;
    }
    std::vector<Expr> args;
    if (!AcceptSymbol(")")) {
        do args.push_back(ParseExpr());
        while (AcceptSymbol(","));
        ExpectSymbol(")");
    }
    // Fails with the name as written when the argument count is outside the inclusive range.
    auto arity = [&](std::size_t lo, std::size_t hi) {
        if (args.size() < lo || args.size() > hi) Fail(name);
    };
    if (lower == "iif") {
        arity(3, 3);
        e.is_text = args[1].is_text || args[2].is_text;
        // The result is a date only when both branches are dates or Null and at least one is a
        // date. IIf(c, Fecha, Null) is a date, while IIf(c, Null, Null) is not.
        e.is_date = DateOrNull(args[1]) && DateOrNull(args[2]) && (args[1].is_date || args[2].is_date);
        e.value_type = CommonType(args[1], args[2]);
        // The branches go through ValueSql so that a boolean branch yields -1; the condition is
        // used raw.
        e.sql = "(CASE WHEN " + args[0].sql + " THEN " + ValueSql(args[1]) + " ELSE " + ValueSql(args[2]) + " END)";
        return e;
    }
    if (lower == "nz") {
        arity(1, 2);
        // With one argument the replacement is '', so the result is flagged text.
        e.is_text = args[0].is_text || args.size() == 1 || args[1].is_text;
        e.is_date = args[0].is_date && args.size() == 2 && args[1].is_date;
        if (args.size() == 2) e.value_type = CommonType(args[0], args[1]);
        // Nz(x) becomes COALESCE(x, ''), and Nz(x, 0) becomes COALESCE(x, 0).
        e.sql = "COALESCE(" + ValueSql(args[0]) + ", " + (args.size() == 2 ? ValueSql(args[1]) : std::string("''")) + ")";
        return e;
    }
    if (lower == "switch") {
        // Switch(condition, value, ...): the value of the first true condition, else Null.
        if (args.empty() || args.size() % 2 != 0) Fail(name);
        e.sql = "(CASE";
        // Pairs are read as condition then value. No ELSE is written, so no true condition gives
        // Null, and the result carries no value type.
        for (std::size_t i = 0; i < args.size(); i += 2) {
            e.sql += " WHEN " + args[i].sql + " THEN " + ValueSql(args[i + 1]);
            e.is_text = e.is_text || args[i + 1].is_text;
        }
        e.sql += " END)";
        return e;
    }
    if (lower == "choose") {
        // Choose(index, value1, value2, ...): the index is cut to a whole number; out of range gives Null.
        if (args.size() < 2) Fail(name);
        // The index is cut by jet_fix and compared with 1 to n, so Choose(2.7, a, b, c) picks b.
        e.sql = "(CASE jet_fix(" + ValueSql(args[0]) + ")";
        for (std::size_t i = 1; i < args.size(); ++i) {
            e.sql += " WHEN " + std::to_string(i) + " THEN " + ValueSql(args[i]);
            e.is_text = e.is_text || args[i].is_text;
        }
        e.sql += " END)";
        return e;
    }
    if (lower == "isnull") {
        arity(1, 1);
        // Gives -1 or 0 directly, already as a Jet value, so it is not flagged boolean.
        e.sql = "(-(" + args[0].sql + " IS NULL))";
        e.value_type = JetType::Boolean;
        return e;
    }
    const FunctionInfo* f = FindFunction(lower);
    // An unknown function name raises Jet error 3085, naming the function as written.
    if (!f) RaiseSql(3085, name);
    arity(static_cast<std::size_t>(f->min_args), static_cast<std::size_t>(f->max_args));
    e.is_text = f->text;
    e.is_date = f->date;
    e.value_type = f->type;
    e.sql = std::string(f->sqlite) + "(";
    // Arguments go through ArgSql, so functions receive dates as dates and booleans as -1.
    for (std::size_t i = 0; i < args.size(); ++i) e.sql += (i ? ", " : "") + ArgSql(args[i]);
    e.sql += ")";
    return e;
}

}  // namespace jet::sql
