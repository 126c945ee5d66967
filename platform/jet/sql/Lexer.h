#pragma once
// Tokens of Jet SQL. The lexer never fails silently: an unterminated string,
// bracket or date literal raises VbError 3075 with the offending text.
#include <string>
#include <string_view>
#include <vector>

namespace jet::sql {

enum class TokenKind {
    End,
    Word,        // bare identifier or keyword: Select, Mesas, Id_Articulo
    Bracketed,   // [any name]; text holds what is between the brackets
    String,      // 'x' or "x"; text holds the value, doubled quotes undone
    Number,      // 12, 1.5, .5, 1e3
    Date,        // #...#; text holds what is between the hashes
    Guid,        // {guid {...}}; text holds "{...}"
    Symbol,      // operators and punctuation: ( ) , ; . ! = <> <= >= < > + - * / \ ^ & ?
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    std::size_t offset = 0;  // byte offset in the statement, for error texts

    bool Is(TokenKind k) const { return kind == k; }
    bool IsSymbol(std::string_view s) const { return kind == TokenKind::Symbol && text == s; }
    // Case-insensitive match of a bare word (never of a [bracketed] name).
    bool IsWord(std::string_view w) const;
};

// Splits a statement into tokens; the last one is always End.
std::vector<Token> Tokenize(std::string_view sql);

// ASCII case-insensitive equality, for keywords and function names.
bool EqualsNoCase(std::string_view a, std::string_view b);
std::string LowerAscii(std::string_view s);

}  // namespace jet::sql
