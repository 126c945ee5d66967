/*
 * Holds the reader's token cursor, its error raising, the top-level dispatch on a statement's
 * first keyword, the typed columns for SELECT INTO's new table, and the reading of #date# text
 * into a date serial. Run is the entry point: it reads an optional PARAMETERS block, hands the
 * statement to the parse function for its keyword, then accepts one optional ';' and requires End.
 * Fail raises the number held in m_error, which starts as the invalid-statement number and
 * switches to the expression-syntax number once a query begins. RaiseSql takes the layer's text
 * first, then this file's table, and otherwise passes the number to jet::Raise.
 */
#include "platform/jet/sql/Parser.h"

#include <cmath>
#include <cstdio>

#include "platform/jet/JetErrors.h"
#include "platform/vb/OleDate.h"
#include "platform/vb/VbError.h"

namespace jet::sql {

// Tokenizing happens here, so a lexer error raises from the constructor. m_ctx is a reference, so
// the context must outlive the parser.
Parser::Parser(std::string_view sql, const TranslateContext& ctx) : m_text(sql), m_ctx(ctx) {
    m_tokens = Tokenize(sql);
}

// Reads past the end return the last token, which Tokenize always makes End, so lookahead never
// leaves the vector.
const Token& Parser::Peek(std::size_t ahead) const {
    std::size_t i = m_pos + ahead;
    return i < m_tokens.size() ? m_tokens[i] : m_tokens.back();
}

// The cursor stops on End: calling Next there again keeps returning End without moving.
const Token& Parser::Next() {
    const Token& t = Peek();
    if (m_pos < m_tokens.size() - 1) ++m_pos;
    return t;
}

bool Parser::AcceptWord(std::string_view w) {
    if (!Peek().IsWord(w)) return false;
    Next();
    return true;
}

bool Parser::AcceptSymbol(std::string_view s) {
    if (!Peek().IsSymbol(s)) return false;
    Next();
    return true;
}

// On a mismatch the detail starts with the text of the token found, which is empty at End.
void Parser::ExpectWord(std::string_view w) {
    if (!AcceptWord(w)) Fail(Peek().text);
}

void Parser::ExpectSymbol(std::string_view s) {
    if (!AcceptSymbol(s)) Fail(Peek().text);
}

namespace {

// Texts of the numbers only the reader of statements raises; the layer's own table
// (ErrorText) answers the rest.
std::string_view SyntaxText(int number) {
    // An empty view means the number is not known here; RaiseSql then leaves it to jet::Raise.
    switch (number) {
    case 3085: return "Función no definida en la expresión.";
    case 3128: return "Especifique la tabla que contiene los registros que desea eliminar.";
    case 3129: return "Instrucción SQL no válida: se esperaba DELETE, INSERT, PROCEDURE, SELECT o UPDATE.";
    case 3131: return "Error de sintaxis en la cláusula FROM.";
    case 3134: return "Error de sintaxis en la instrucción INSERT INTO.";
    case 3138: return "Error de sintaxis en la cláusula ORDER BY.";
    case 3141: return "La instrucción SELECT incluye una palabra reservada o un nombre de argumento mal escrito o que "
                      "falta, o la puntuación es incorrecta.";
    case 3142: return "Hay caracteres después del final de la instrucción SQL.";
    case 3346: return "El número de valores de la consulta y el de campos de destino no coinciden.";
    case 3144: return "Error de sintaxis en la instrucción UPDATE.";
    case 3170: return "No se encuentra el ISAM instalable: ese tipo de archivo sólo admite escribir en él.";
    case 3259: return "Tipo de datos de campo no válido.";
    case 3264: return "No hay ningún campo definido: no se puede agregar la tabla.";
    case 3289: return "Error de sintaxis en la cláusula CONSTRAINT.";
    case 3290: return "Error de sintaxis en la instrucción CREATE TABLE.";
    case 3291: return "Error de sintaxis en la instrucción CREATE INDEX.";
    case 3292: return "Error de sintaxis en la definición de campo.";
    case 3293: return "Error de sintaxis en la instrucción ALTER TABLE.";
    case 3295: return "Error de sintaxis en la instrucción DROP TABLE o DROP INDEX.";
    default: return {};
    }
}

}  // namespace

// The detail is added in parentheses only when it is non-empty. For example, 3142 with detail "x"
// gives "Hay caracteres después del final de la instrucción SQL. (x)".
void RaiseSql(int number, std::string_view detail) {
    std::string_view own = jet::ErrorText(number);
    if (own.empty()) own = SyntaxText(number);
    if (own.empty()) jet::Raise(number, detail);
    std::string text(own);
    if (!detail.empty()) {
        text += " (";
        text += detail;
        text += ")";
    }
    throw vb::VbError(number, std::move(text), "jet");
}

// The detail is the first 200 bytes of the statement, with the offending token in front when one
// is given: "Fom — SELECT * Fom T".
void Parser::Fail(std::string_view what) const {
    std::string detail(m_text.substr(0, 200));
    if (!what.empty()) detail = std::string(what) + " — " + detail;
    RaiseSql(m_error, detail);
}

void Parser::FailAt(int number) const { RaiseSql(number, std::string(m_text.substr(0, 200))); }

bool Parser::PeekName() const { return Peek().Is(TokenKind::Word) || Peek().Is(TokenKind::Bracketed); }

// An empty "[]" passes PeekName as Bracketed but is refused here.
std::string Parser::ReadName() {
    if (!PeekName()) Fail(Peek().text);
    std::string name = Next().text;
    if (name.empty()) Fail("[]");
    return name;
}

Translation Parser::Run() {
    if (Peek().IsWord("Parameters")) ParseParameters();
    std::string sql;
    const Token& t = Peek();
    // Any number of opening parentheses is skipped to check that a Select follows. "((Select …)
    // Union …)" passes, while "(Insert …)" raises the invalid-statement error.
    if (t.IsSymbol("(")) {
        // Parentheses hold queries only (a union's members, a sub-query): Jet reads no
        // action statement inside them.
        std::size_t ahead = 0;
        while (Peek(ahead).IsSymbol("(")) ++ahead;
        if (!Peek(ahead).IsWord("Select")) FailAt(jet::err::kInvalidSqlStatement);
    }
    if (t.IsWord("Select") || t.IsSymbol("(")) {
        m_error = jet::err::kSyntaxErrorInExpression;
        StatementKind kind = StatementKind::Select;
        SelectParts single;
        sql = ParseQuery(true, &single, &kind);
        m_result.kind = kind;
        m_result.column_types = ColumnTypes(single.items);
        // The source SQL is built from a copy with into_table cleared, so it is a plain select of
        // the rows to copy. ddl stays nullopt when IntoTable cannot type every column.
        if (kind == StatementKind::SelectInto) {
            m_result.target_table = single.into_plain;
            m_result.external = single.into_external;
            SelectParts source = single;
            source.into_table.clear();
            m_result.source_sql = ComposeSelect(source, true);
            m_result.ddl = IntoTable(single);
        }
    } else if (t.IsWord("Transform")) {
        m_error = jet::err::kSyntaxErrorInExpression;
        sql = ParseTransform(&m_result.column_types);
        m_result.kind = StatementKind::Crosstab;
    } else if (t.IsWord("Insert")) {
        sql = ParseInsert();
    } else if (t.IsWord("Update")) {
        sql = ParseUpdate();
    } else if (t.IsWord("Delete")) {
        sql = ParseDelete();
    } else if (t.IsWord("Create")) {
        sql = ParseCreate();
    } else if (t.IsWord("Alter")) {
        sql = ParseAlter();
    } else if (t.IsWord("Drop")) {
        sql = ParseDrop();
    } else {
        FailAt(jet::err::kInvalidSqlStatement);
    }
    // One trailing ';' is accepted; a second is left in place and fails the End check.
    AcceptSymbol(";");
    if (!Peek().Is(TokenKind::End)) FailAt(3142);  // characters found after the end of the statement
    m_result.sql = std::move(sql);
    m_result.reads_data = m_data_dependent;
    // m_result is moved out, so the parser no longer holds its contents afterwards.
    return std::move(m_result);
}

// Each item's column is named by its alias, else by its plain column name, and a * item adds every
// column of its expansion. The result is nullopt when a name is empty, a type is unknown, a *
// cannot be expanded, two names match without regard to case, or nothing was added. For example,
// items Id and Nombre AS N give columns Id and N, with N sized 255 if its type is Text.
std::optional<DdlInfo> Parser::IntoTable(const SelectParts& parts) const {
    DdlInfo ddl;
    ddl.table = parts.into_plain;
    auto add = [&ddl](const std::string& name, std::optional<JetType> type) {
        if (name.empty() || !type) return false;
        for (const auto& c : ddl.add_columns)
            if (EqualsNoCase(c.name, name)) return false;  // Jet would refuse the copy
        ColumnDef c;
        c.name = name;
        c.type = *type;
        if (c.type == JetType::Text || c.type == JetType::Binary) c.size = 255;
        ddl.add_columns.push_back(c);
        return true;
    };
    for (const auto& item : parts.items) {
        // Matching on a trailing "*" catches both * and t.*.
        if (item.sql.ends_with("*")) {
            if (!item.expanded) return std::nullopt;
            for (const auto& [name, type] : *item.expanded)
                if (!add(name, type)) return std::nullopt;
        } else if (!add(item.alias.empty() ? item.column : item.alias, item.type)) {
            return std::nullopt;
        }
    }
    if (ddl.add_columns.empty()) return std::nullopt;
    return ddl;
}

// A whole serial below 1e15 in size prints with one decimal, so SQLite reads it as a real: 45000
// gives "45000.0". Any other value uses %.17g, so 45000.5 gives "45000.5".
std::string FormatSerial(double serial) {
    if (serial == std::floor(serial) && std::fabs(serial) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", serial);
        return buf;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", serial);
    return buf;
}

std::optional<double> ParseJetDateLiteral(std::string_view text) {
    // Numbers separated by '/', '-' or '.', then an optional time h:mm[:ss] [AM|PM].
    std::vector<int> date_parts;
    std::vector<int> date_widths;
    std::vector<int> time_parts;
    int ampm = 0;  // 1 AM, 2 PM
    std::size_t i = 0;
    auto skip_spaces = [&] {
        while (i < text.size() && text[i] == ' ') ++i;
    };
    auto read_number = [&](int& value, int& width) {
        value = 0;
        width = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            // A seventh digit makes the read fail, and the whole literal becomes nullopt; this
            // keeps the value within int range.
            if (width >= 6) return false;
            value = value * 10 + (text[i] - '0');
            ++width;
            ++i;
        }
        return width > 0;
    };
    skip_spaces();
    while (i < text.size()) {
        int value = 0, width = 0;
        std::size_t start = i;
        if (!read_number(value, width)) return std::nullopt;
        // A number followed by ':' starts the time, so the cursor rewinds and no date part is
        // kept. "10:30" is read as a time only, giving 0.4375.
        if (i < text.size() && text[i] == ':') {
            i = start;
            break;
        }
        date_parts.push_back(value);
        date_widths.push_back(width);
        // Separators may be mixed, so "1-2/2020" is read like "1/2/2020".
        if (i < text.size() && (text[i] == '/' || text[i] == '-' || text[i] == '.')) {
            ++i;
            continue;
        }
        break;
    }
    skip_spaces();
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        int value = 0, width = 0;
        if (!read_number(value, width)) return std::nullopt;
        time_parts.push_back(value);
        if (i < text.size() && text[i] == ':') {
            ++i;
            continue;
        }
        break;
    }
    skip_spaces();
    // Leftover text must be AM, PM, A.M. or P.M. in any case, with trailing spaces dropped. Any
    // other text, or AM/PM with no time, means the text is not a date.
    if (i < text.size()) {
        std::string rest(text.substr(i));
        for (char& c : rest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        while (!rest.empty() && rest.back() == ' ') rest.pop_back();
        if (rest == "AM" || rest == "A.M.") ampm = 1;
        else if (rest == "PM" || rest == "P.M.") ampm = 2;
        else return std::nullopt;
        if (time_parts.empty()) return std::nullopt;
    }
    if (date_parts.empty() && time_parts.empty()) return std::nullopt;
    double serial = 0;
    if (!date_parts.empty()) {
        // Exactly three parts are required, so "3/2020" is refused.
        if (date_parts.size() != 3) return std::nullopt;
        int y, m, d;
        // Two-digit years pivot at 30: 29 becomes 2029 and 30 becomes 1930. Three or more digits
        // are taken as written, so "0005" is year 5.
        auto year_of = [](int v, int width) { return width <= 2 ? (v < 30 ? 2000 + v : 1900 + v) : v; };
        // When the first part has three or more digits, the year leads: "2020-03-04" is 4 March
        // 2020.
        if (date_widths[0] >= 3) {
            y = date_parts[0];
            m = date_parts[1];
            d = date_parts[2];
        } else {
            // Month first, as Jet reads literals; day first only when that is impossible.
            y = year_of(date_parts[2], date_widths[2]);
            m = date_parts[0];
            d = date_parts[1];
            // "13/2/2020" has no month 13, so the swap reads it as 13 February 2020. "2/3/2020"
            // keeps month 2, day 3.
            if (!vb::IsValidDate(y, m, d)) std::swap(m, d);
        }
        if (!vb::IsValidDate(y, m, d)) return std::nullopt;
        serial = vb::DateSerial(y, m, d).Serial();
    }
    if (!time_parts.empty()) {
        if (time_parts.size() > 3) return std::nullopt;
        int h = time_parts[0], mi = time_parts.size() > 1 ? time_parts[1] : 0,
            s = time_parts.size() > 2 ? time_parts[2] : 0;
        // With AM/PM the hour must be 1–12. 12 AM becomes 0, 1 PM becomes 13, and 12 PM stays 12.
        if (ampm) {
            if (h < 1 || h > 12) return std::nullopt;
            if (ampm == 1 && h == 12) h = 0;
            if (ampm == 2 && h != 12) h += 12;
        }
        if (h > 23 || mi > 59 || s > 59) return std::nullopt;
        // For example, 6:00 gives 0.25; on serial -1 the result is -1.25.
        double fraction = (h * 3600.0 + mi * 60.0 + s) / 86400.0;
        // Negative serials keep the time as a forward fraction of the day.
        serial = serial >= 0 ? serial + fraction : serial - fraction;
    }
    return serial;
}

}  // namespace jet::sql
