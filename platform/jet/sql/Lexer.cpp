/*
 * Splits a Jet SQL statement into tokens in one left-to-right pass, skipping whitespace and
 * recording each token's byte offset. The first character of each token picks the branch:
 * identifier start, digit or dot-digit, quote, bracket, hash, brace, or else a symbol. Quoted
 * strings undo doubled quotes, while bracketed names, dates and guids keep their inner text as
 * written. Bad input raises the syntax-error-in-expression error with up to 40 bytes of text from
 * where the token began, and a full run ends with exactly one End token.
 */
#include "platform/jet/sql/Lexer.h"

#include "platform/jet/JetErrors.h"

namespace jet::sql {

namespace {

// Any byte 0x80 or above counts as a letter, so UTF-8 names such as "Descripción" lex as one Word
// without decoding. Digits and '$' may follow the first character but cannot start a name.
bool IsIdentStart(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80; }
bool IsIdentChar(unsigned char c) { return IsIdentStart(c) || (c >= '0' && c <= '9') || c == '$'; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// substr clamps at the end of the text, so near the end the detail is shorter than 40 bytes.
[[noreturn]] void Unterminated(std::string_view sql, std::size_t at) {
    jet::Raise(jet::err::kSyntaxErrorInExpression, std::string(sql.substr(at, 40)));
}

}  // namespace

// Only A–Z are folded; bytes 0x80 and above must match exactly, so "CAFÉ" and "café" differ.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = x - 'A' + 'a';
        if (y >= 'A' && y <= 'Z') y = y - 'A' + 'a';
        if (x != y) return false;
    }
    return true;
}

std::string LowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Because kind must be Word, a [Select] token never matches the keyword Select.
bool Token::IsWord(std::string_view w) const { return kind == TokenKind::Word && EqualsNoCase(text, w); }

std::vector<Token> Tokenize(std::string_view sql) {
    std::vector<Token> out;
    std::size_t i = 0;
    const std::size_t n = sql.size();
    while (true) {
        while (i < n && IsSpace(static_cast<unsigned char>(sql[i]))) ++i;
        Token t;
        // The offset is set before the end test, so the End token's offset is n, after any
        // trailing whitespace.
        t.offset = i;
        if (i >= n) {
            t.kind = TokenKind::End;
            out.push_back(std::move(t));
            return out;
        }
        const unsigned char c = static_cast<unsigned char>(sql[i]);
        if (IsIdentStart(c)) {
            std::size_t j = i;
            while (j < n && IsIdentChar(static_cast<unsigned char>(sql[j]))) ++j;
            t.kind = TokenKind::Word;
            t.text = std::string(sql.substr(i, j - i));
            i = j;
        } else if (IsDigit(c) || (c == '.' && i + 1 < n && IsDigit(static_cast<unsigned char>(sql[i + 1])))) {
            std::size_t j = i;
            while (j < n && IsDigit(static_cast<unsigned char>(sql[j]))) ++j;
            // Only one fraction is taken: "1.2.3" gives Number "1.2" and then Number ".3".
            if (j < n && sql[j] == '.') {
                ++j;
                while (j < n && IsDigit(static_cast<unsigned char>(sql[j]))) ++j;
            }
            // The exponent is kept only when a digit follows the optional sign. In "1e" or "1e+x"
            // the 'e' is left behind and starts the next Word.
            if (j < n && (sql[j] == 'e' || sql[j] == 'E')) {
                std::size_t k = j + 1;
                if (k < n && (sql[k] == '+' || sql[k] == '-')) ++k;
                if (k < n && IsDigit(static_cast<unsigned char>(sql[k]))) {
                    while (k < n && IsDigit(static_cast<unsigned char>(sql[k]))) ++k;
                    j = k;
                }
            }
            t.kind = TokenKind::Number;
            t.text = std::string(sql.substr(i, j - i));
            i = j;
        } else if (c == '\'' || c == '"') {
            std::size_t j = i + 1;
            std::string value;
            while (true) {
                if (j >= n) Unterminated(sql, i);
                // A string closes only on its own quote character, and a doubled one inside yields
                // a single one: 'it''s' gives it's. The other quote kind passes through unchanged.
                if (sql[j] == static_cast<char>(c)) {
                    if (j + 1 < n && sql[j + 1] == static_cast<char>(c)) {
                        value.push_back(static_cast<char>(c));
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                value.push_back(sql[j++]);
            }
            t.kind = TokenKind::String;
            t.text = std::move(value);
            i = j;
        } else if (c == '[') {
            // The first ']' closes the name, so brackets cannot nest. "[]" yields an empty text,
            // which ReadName refuses later.
            std::size_t close = sql.find(']', i + 1);
            if (close == std::string_view::npos) Unterminated(sql, i);
            t.kind = TokenKind::Bracketed;
            t.text = std::string(sql.substr(i + 1, close - i - 1));
            i = close + 1;
        } else if (c == '#') {
            // The date text is kept raw here; ParseJetDateLiteral reads it later.
            std::size_t close = sql.find('#', i + 1);
            if (close == std::string_view::npos) Unterminated(sql, i);
            t.kind = TokenKind::Date;
            t.text = std::string(sql.substr(i + 1, close - i - 1));
            i = close + 1;
        } else if (c == '{') {
            // {guid {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}}
            std::size_t j = i + 1;
            while (j < n && IsSpace(static_cast<unsigned char>(sql[j]))) ++j;
            // The keyword is matched without regard to case, and spaces are allowed around it. The
            // text keeps the inner braces: "{guid {A-B}}" gives "{A-B}".
            if (j + 4 > n || !EqualsNoCase(sql.substr(j, 4), "guid")) Unterminated(sql, i);
            j += 4;
            while (j < n && IsSpace(static_cast<unsigned char>(sql[j]))) ++j;
            if (j >= n || sql[j] != '{') Unterminated(sql, i);
            std::size_t close = sql.find('}', j);
            if (close == std::string_view::npos) Unterminated(sql, i);
            t.kind = TokenKind::Guid;
            t.text = std::string(sql.substr(j, close - j + 1));
            j = close + 1;
            while (j < n && IsSpace(static_cast<unsigned char>(sql[j]))) ++j;
            if (j >= n || sql[j] != '}') Unterminated(sql, i);
            i = j + 1;
        } else {
            // Two-character operators are tried first so that "<=" is not split. "!=", "=<" and
            // "=>" are rewritten to "<>", "<=" and ">=", so callers test only those forms.
            static constexpr std::string_view kTwo[] = {"<>", "<=", ">=", "!=", "=<", "=>"};
            t.kind = TokenKind::Symbol;
            // At the last character substr returns one byte, which matches no two-character entry.
            std::string_view two = sql.substr(i, 2);
            bool matched = false;
            for (auto op : kTwo) {
                if (two == op) {
                    t.text = std::string(op == "!=" ? "<>" : op == "=<" ? "<=" : op == "=>" ? ">=" : op);
                    i += 2;
                    matched = true;
                    break;
                }
            }
            if (!matched) {
                // Any character outside this set, such as '@' or '%', raises instead of becoming a
                // symbol.
                static constexpr std::string_view kOne = "(),;.!=<>+-*/\\^&?";
                if (kOne.find(static_cast<char>(c)) == std::string_view::npos)
                    jet::Raise(jet::err::kSyntaxErrorInExpression, std::string(sql.substr(i, 40)));
                t.text = std::string(1, static_cast<char>(c));
                ++i;
            }
        }
        out.push_back(std::move(t));
    }
}

}  // namespace jet::sql
