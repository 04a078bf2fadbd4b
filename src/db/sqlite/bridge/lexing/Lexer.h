#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace norva::db::sqlite::bridge {

enum class TokenKind {
    Identifier,  // text: upper case unless quoted
    String,      // text: the value, quotes undone
    Number,      // text: as written
    Bind,        // text: the name in upper case, no colon
    Symbol,      // text: ( ) , . ; + - * / || = <> != ^= ~= < <= > >=
    OuterJoin,   // (+)
    End,
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    bool quoted = false;  // identifiers only
    size_t begin = 0;     // byte offsets in the statement
    size_t end = 0;

    bool is(TokenKind k, std::string_view t) const { return kind == k && text == t; }
    bool isSymbol(std::string_view t) const { return is(TokenKind::Symbol, t); }
    // An unquoted identifier spelled so (keywords are not reserved by the
    // lexer; the parser decides).
    bool isWord(std::string_view t) const { return kind == TokenKind::Identifier && !quoted && text == t; }
};

// Splits an Oracle statement into tokens; comments and blanks are dropped.
// Throws DbError (ORA-00911, ORA-01756, ORA-00972, ORA-01740) on text no
// Oracle statement can hold. The list always ends with an End token.
std::vector<Token> tokenize(std::string_view sql);

// Oracle's longest identifier, in bytes.
constexpr size_t kMaxIdentifierBytes = 128;

// Every later stage holds a few hundred bytes for each token's part of the
// statement (a 25,000-term OR about 60 MB), so a statement past this many is
// refused as it is read, before anything is built for it. The module's
// largest statement has a few thousand.
constexpr size_t kMaxTokens = 100000;

}  // namespace norva::db::sqlite::bridge
